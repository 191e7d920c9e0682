/*
 * Supplies what the test plug-ins have in common: a stereo-only layout, a single nameless program,
 * a generic editor, an optional bypass and the state. The state is a bare run of floats in
 * parameter order, so saving and loading agree only while that order stays the same.
 */
#include "common/TestPluginProcessor.h"

TestPluginProcessor::TestPluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

const juce::String TestPluginProcessor::getName() const    { return JucePlugin_Name; }

void TestPluginProcessor::prepareToPlay (double, int)       {}
void TestPluginProcessor::releaseResources()               {}

bool TestPluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorParameter* TestPluginProcessor::getBypassParameter() const    { return bypass; }

double TestPluginProcessor::getTailLengthSeconds() const   { return 0.0; }
bool TestPluginProcessor::acceptsMidi() const              { return false; }
bool TestPluginProcessor::producesMidi() const             { return false; }

bool TestPluginProcessor::hasEditor() const                { return true; }

juce::AudioProcessorEditor* TestPluginProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

int TestPluginProcessor::getNumPrograms()                               { return 1; }
int TestPluginProcessor::getCurrentProgram()                            { return 0; }
void TestPluginProcessor::setCurrentProgram (int)                       {}
const juce::String TestPluginProcessor::getProgramName (int)            { return {}; }
void TestPluginProcessor::changeProgramName (int, const juce::String&)  {}

// Writes normalised values without a header or count: twelve parameters make 48 bytes. The false
// makes the stream replace the block's content instead of appending to it.
void TestPluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream stream (destData, false);

    for (auto* parameter : getParameters())
        stream.writeFloat (parameter->getValue());
}

void TestPluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A negative size would turn into a huge size_t, so it is raised to 0 and nothing is read.
    juce::MemoryInputStream stream (data, (size_t) juce::jmax (0, sizeInBytes), false);

    for (auto* parameter : getParameters())
    {
        // A short state sets what it covers and leaves the rest: 10 bytes hold two floats, and the
        // later parameters keep their values.
        if (stream.getNumBytesRemaining() < (juce::int64) sizeof (float))
            break;

        // Notifies as well as sets, so that a host hears about the restored values.
        parameter->setValueNotifyingHost (stream.readFloat());
    }
}

void TestPluginProcessor::addBypassParameter()
{
    bypass = new juce::AudioParameterBool ({ "bypass", 1 }, "Bypass", false);
    // The processor takes ownership here; the member is only a borrowed pointer.
    addParameter (bypass);
}

bool TestPluginProcessor::isBypassed() const
{
    return bypass != nullptr && bypass->get();
}
