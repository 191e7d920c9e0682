#pragma once

#include "support/LoopbackOnlyNetwork.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <vector>

/** A fixture for a VST3 bundle hosted through the framework's VST3 host: its one description,
    fresh instances of it, and what the tests read from and build for them (parameters by name,
    saved states, the processing component's bytes in them and damaged versions of those).
*/
class Vst3BundleTest  : public testing::Test
{
protected:
    explicit Vst3BundleTest (const char* bundlePathToUse) : bundlePath (bundlePathToUse) {}

    void SetUp() override
    {
        // The module carries its own copy of the program, whose service is at its built-in
        // address: its look-up of that host is refused without failing the test.
        LoopbackOnlyNetwork::expectAnnouncementsOfLoadedModules();
        format.findAllTypesForFile (descriptions, bundlePath);
        ASSERT_EQ (descriptions.size(), 1);
    }

    /** A new instance, prepared unless asked not to (an active instance takes no new layout). */
    std::unique_ptr<juce::AudioPluginInstance> newInstance (double sampleRate = 48000.0, int blockSize = 512,
                                                            bool prepare = true)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;

        if (instance != nullptr && prepare)
            instance->prepareToPlay (sampleRate, blockSize);

        return instance;
    }

    /** Every bundle built by the project's VST3 function scans as this one effect. */
    void expectProductDescription() const
    {
        const auto& d = *descriptions[0];
        EXPECT_EQ (d.name, "VL Quorlane");
        EXPECT_EQ (d.manufacturerName, "Velmora Software");
        EXPECT_EQ (d.version, "8.0.9");
        EXPECT_EQ (d.category, "Fx");
        EXPECT_EQ (d.numInputChannels, 2);
        EXPECT_EQ (d.numOutputChannels, 2);
        EXPECT_FALSE (d.isInstrument);
    }

    /** What both bundles' instances show: one named stereo bus each way (mono and 5.1 are
        refused), single precision only, and a tail of one second.
    */
    static void expectStereoBusesAndTail (juce::AudioProcessor& instance, const juce::String& inputName,
                                          const juce::String& outputName)
    {
        EXPECT_EQ (instance.getBus (true, 0)->getName(), inputName);
        EXPECT_EQ (instance.getBus (false, 0)->getName(), outputName);
        EXPECT_FALSE (instance.supportsDoublePrecisionProcessing());
        EXPECT_DOUBLE_EQ (instance.getTailLengthSeconds(), 1.0);

        for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::create5point1() })
        {
            auto layout = instance.getBusesLayout();
            layout.inputBuses.getReference (0) = set;
            layout.outputBuses.getReference (0) = set;
            EXPECT_FALSE (instance.checkBusesLayoutSupported (layout)) << set.getDescription();
        }
    }

    static juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
    {
        for (auto* parameter : processor.getParameters())
            if (parameter->getName (100) == name)
                return parameter;

        return nullptr;
    }

    /** Two different, steady signals on the two channels, continuing from a sample offset. */
    static void fillWithSignal (juce::AudioBuffer<float>& buffer, int offset)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, std::sin (0.013f * (float) (offset + i)) * (ch == 0 ? 0.9f : -0.4f));
    }

    /** Blocks of 1, 64, 512, 1544 and 4096 samples of the signal through the instance; each must
        come out as its input times the gain, sample for sample.
    */
    static void expectBlocksScaledBy (juce::AudioProcessor& instance, float gain, int& offset, const juce::String& what)
    {
        juce::MidiBuffer midi;

        for (const auto size : { 1, 64, 512, 1544, 4096 })
        {
            juce::AudioBuffer<float> buffer (2, size), input (2, size);
            fillWithSignal (input, offset);
            buffer.makeCopyOf (input);
            instance.processBlock (buffer, midi);
            offset += size;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i) * gain) << what << ", block " << size;
        }
    }

    //==============================================================================
    static juce::MemoryBlock saveState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    /** The processing component's own bytes inside a host state. */
    static juce::MemoryBlock componentBytes (const juce::MemoryBlock& hostState)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        juce::MemoryBlock bytes;

        if (xml != nullptr)
            if (auto* component = xml->getChildByName ("IComponent"))
                bytes.fromBase64Encoding (component->getAllSubText());

        return bytes;
    }

    /** A host state holding the given component bytes and nothing for the controller. */
    static juce::MemoryBlock hostStateWith (const juce::MemoryBlock& component)
    {
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (xml, state);
        return state;
    }

    /** States that hold no processor state: random blobs, alone and as a host state, and the
        component's bytes cut short at every truncation step.
    */
    static std::vector<juce::MemoryBlock> junkStates (const juce::MemoryBlock& component, size_t truncationStep,
                                                      juce::Random& random)
    {
        constexpr int numBlobs = 20, longestBlob = 200;
        std::vector<juce::MemoryBlock> junk;

        for (int i = 0; i < numBlobs; ++i)
        {
            juce::MemoryBlock blob ((size_t) random.nextInt (longestBlob));
            random.fillBitsRandomly (blob.getData(), blob.getSize());
            junk.push_back (blob);
            junk.push_back (hostStateWith (blob));
        }

        for (size_t length = 0; length < component.getSize(); length += truncationStep)
            junk.push_back (hostStateWith (juce::MemoryBlock (component.getData(), length)));

        return junk;
    }

    /** The component's bytes with one random bit flipped, as a host state. */
    static juce::MemoryBlock withFlippedBit (juce::MemoryBlock component, juce::Random& random)
    {
        const auto bit = random.nextInt ((int) component.getSize() * 8);
        component[(size_t) bit / 8] ^= (char) (1 << (bit % 8));
        return hostStateWith (component);
    }

    /** The framework's private block ends the component's bytes: its stored length sits in the 8
        bytes before the 15-character marker at the end. This sets it far beyond the bytes.
    */
    static juce::MemoryBlock withPrivateBlockLengthBeyondTheBytes (juce::MemoryBlock component)
    {
        constexpr size_t markerBytes = 15, lengthBytes = 8;
        const juce::int64 hugeLength = 0x7fffffffffffll;
        component.copyFrom (&hugeLength, component.getSize() - markerBytes - lengthBytes, sizeof (hugeLength));
        return component;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;

private:
    const char* bundlePath;
};
