#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What the test plug-ins share: one stereo bus in and out, the generic editor, a single
    program, and a state that holds every parameter's value so a reloaded instance comes back
    exactly as it was saved.

    Each plug-in declares its own "Bypass" parameter and returns it from getBypassParameter(),
    so the VST3 wrapper adds none and a host sees exactly the parameters the plug-in made.
*/
class TestPluginProcessor : public juce::AudioProcessor
{
public:
    TestPluginProcessor();

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorParameter* getBypassParameter() const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

protected:
    /** Adds the plug-in's bypass switch; call it where the bypass belongs in the parameter order. */
    void addBypassParameter();

    bool isBypassed() const;

private:
    juce::AudioParameterBool* bypass = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestPluginProcessor)
};
