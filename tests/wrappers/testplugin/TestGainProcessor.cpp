/*
 * Implements a stereo gain processor whose saved state carries facts about its own module, so that
 * a test can read them from the bytes alone. Saving writes three ints, the gain and then free
 * bytes; loading checks that header through the same reader as the two static queries before it
 * restores the gain and the free bytes. Opening an editor makes the shut-down singleton if there
 * is none, and states saved later carry the new count.
 */
#include "wrappers/testplugin/TestGainProcessor.h"

namespace
{
    constexpr int stateMarker = 0x54475053;                       // "TGPS"
    constexpr size_t stateHeaderBytes = 3 * sizeof (int) + sizeof (float);

    // Counts fields after the marker: index 0 is the wrapper type, index 1 the singleton count, so
    // index 1 skips 4 bytes and reads bytes 8 to 11. As -1 means failure, a stored field must not
    // be negative.
    int readStateField (const void* data, size_t sizeInBytes, int fieldIndex)
    {
        if (data == nullptr || sizeInBytes < stateHeaderBytes)
            return -1;

        juce::MemoryInputStream in (data, sizeInBytes, false);

        if (in.readInt() != stateMarker)
            return -1;

        in.skipNextBytes ((juce::int64) ((size_t) fieldIndex * sizeof (int)));
        return in.readInt();
    }

    juce::AudioParameterFloat& addGain (juce::AudioProcessor& processor)
    {
        auto gain = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { TestGainProcessor::gainId, 1 }, "Gain",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f),
                                                                 TestGainProcessor::defaultGain);
        // Taken before release() empties the pointer; the processor then owns the parameter, so
        // the reference lasts as long as the processor.
        auto& result = *gain;
        processor.addParameter (gain.release());
        return result;
    }
}

JUCE_IMPLEMENT_SINGLETON (TestShutdownSingleton)

TestGainProcessor::TestGainProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      gain (addGain (*this))
{
}

bool TestGainProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return layout.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layout.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void TestGainProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    ++prepareCount;
    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
}

void TestGainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    ++processCount;
    lastNumSamples = buffer.getNumSamples();
    buffer.applyGain (gain.get());
    midi.addEvent (sysEx, (int) sizeof (sysEx), 0);
}

juce::AudioProcessorEditor* TestGainProcessor::createEditor()
{
    ++editorCount;
    TestShutdownSingleton::getInstance();
    return new juce::GenericAudioProcessorEditor (*this);
}

void TestGainProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    // Replaces the block's old contents instead of appending. The order of the writes fixes the
    // offsets that both readers use.
    juce::MemoryOutputStream out (destination, false);
    out.writeInt (stateMarker);
    out.writeInt ((int) wrapperType);
    out.writeInt (TestShutdownSingleton::numCreated);
    out.writeFloat (gain.get());
    out.write (extraState.getData(), extraState.getSize());
}

void TestGainProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A negative size becomes 0 before the cast could turn it into a huge one. Refused bytes leave
    // the gain and extraState as they were.
    if (wrapperTypeOfState (data, (size_t) juce::jmax (0, sizeInBytes)) < 0)
        return;

    juce::MemoryInputStream in (data, (size_t) sizeInBytes, false);
    in.skipNextBytes (3 * sizeof (int));
    gain.setValueNotifyingHost (gain.convertTo0to1 (in.readFloat()));
    // Reading into the block appends, so bytes of an earlier state must go first.
    extraState.setSize (0);
    in.readIntoMemoryBlock (extraState);
}

int TestGainProcessor::wrapperTypeOfState (const void* data, size_t sizeInBytes)
{
    return readStateField (data, sizeInBytes, 0);
}

int TestGainProcessor::singletonsMadeInState (const void* data, size_t sizeInBytes)
{
    return readStateField (data, sizeInBytes, 1);
}
