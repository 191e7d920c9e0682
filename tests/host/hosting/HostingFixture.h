#pragma once

#include "appdata/MySharedData.h"
#include "effects/base/InternalEffect.h"
#include "support/MessagePump.h"
#include "support/hosting/TestPluginFolder.h"

#include <gtest/gtest.h>

/** Scans the VST3 test plug-ins into the shared known plug-in list (dropping the VST3 entries of
    earlier tests, whose folders are gone) and sets a 48 kHz / 512 device set-up.
*/
class HostingFixture  : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        shared->deviceSetup.sampleRate = sampleRate;
        shared->deviceSetup.bufferSize = blockSize;

        for (const auto& type : shared->knownPluginList.getTypes())
            if (type.pluginFormatName == "VST3")
                shared->knownPluginList.removeType (type);

        ASSERT_TRUE (folder.scanInto (shared->knownPluginList).isEmpty());
    }

    juce::PluginDescription typeOf (const char* name) const
    {
        auto type = TestPluginFolder::findType (shared->knownPluginList, name);
        return type != nullptr ? *type : juce::PluginDescription();
    }

    juce::String idOf (const char* name) const    { return typeOf (name).createIdentifierString(); }

    /** A block of a 1 kHz sine at half scale on every channel, starting at sample first. */
    static juce::AudioBuffer<float> sine (int numChannels, int numSamples, int first = 0)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (first + i) / sampleRate));

        return buffer;
    }

    juce::SharedResourcePointer<MySharedData> shared;
    TestPluginFolder folder;
};

/** An internal effect for the hosting tests: it can add a note to its output, counts the notes it
    receives, and keeps the last state handed to it.
*/
class ProbeEffect  : public InternalEffect
{
public:
    explicit ProbeEffect (int numParameters = 2, int noteToAdd = -1)
        : InternalEffect ("Probe", 998), note (noteToAdd)
    {
        for (int i = 0; i < numParameters; ++i)
            addParameter (std::make_unique<MidiParam> ("probe" + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f)));
    }

    void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override
    {
        notesReceived += midi.getNumEvents();

        if (note >= 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    }

    void setStateInformation (const void* data, int sizeInBytes) override
    {
        lastState.replaceAll (data, (size_t) sizeInBytes);
    }

    int note;
    int notesReceived = 0;
    juce::MemoryBlock lastState;
};
