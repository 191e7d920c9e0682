#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A process-wide object that the test processor's editor makes and registers for deletion at the
    framework's shut-down, standing for the program's shut-down singletons.
*/
class TestShutdownSingleton final : private juce::DeletedAtShutdown
{
public:
    TestShutdownSingleton()     { ++numCreated; }
    ~TestShutdownSingleton()    { clearSingletonInstance(); }

    /** How many were made in this process (in this module) so far. */
    static inline int numCreated = 0;

    JUCE_DECLARE_SINGLETON (TestShutdownSingleton, false)
};

/** A small stereo processor for testing plug-in wrappers: one gain parameter, a state made of a
    marker, its wrapper type, the number of shut-down singletons made so far, the gain and free
    bytes, and counters for what the wrapper called.
    Each block it scales the audio and adds one system-exclusive message too long for a short
    MIDI packet.
*/
class TestGainProcessor final : public juce::AudioProcessor
{
public:
    static constexpr const char* gainId = "gain";
    static constexpr float defaultGain = 0.5f;
    static constexpr juce::uint8 sysEx[] { 0xf0, 0x7d, 0x01, 0x02, 0x03, 0xf7 };

    TestGainProcessor();

    const juce::String getName() const override                { return "Test Gain"; }
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override                            { ++releaseCount; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    bool acceptsMidi() const override                           { return true; }
    bool producesMidi() const override                          { return false; }
    double getTailLengthSeconds() const override                { return 1.0; }

    bool hasEditor() const override                             { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override                               { return 1; }
    int getCurrentProgram() override                            { return 0; }
    void setCurrentProgram (int) override                       {}
    const juce::String getProgramName (int) override            { return {}; }
    void changeProgramName (int, const juce::String&) override  {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Reads the wrapper type a state was saved under; -1 when the bytes are no state. */
    static int wrapperTypeOfState (const void* data, size_t sizeInBytes);
    /** Reads the number of shut-down singletons made when a state was saved; -1 when the bytes are no state. */
    static int singletonsMadeInState (const void* data, size_t sizeInBytes);

    juce::AudioParameterFloat& gain;
    juce::MemoryBlock extraState;

    int prepareCount = 0;
    int releaseCount = 0;
    int processCount = 0;
    int editorCount = 0;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
    int lastNumSamples = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestGainProcessor)
};
