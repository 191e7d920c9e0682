#pragma once

#include "plugin/frame/InternalPlugin.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <functional>

/** A processor whose audio work the test supplies, recording the preset calls it receives. */
class TestProcessor  : public InternalPlugin
{
public:
    explicit TestProcessor (const BusesProperties& buses = stereoBuses())
        : InternalPlugin (buses) {}

    static BusesProperties stereoBuses()
    {
        return BusesProperties().withInput ("In", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Out", juce::AudioChannelSet::stereo(), true);
    }

    static BusesProperties outputOnlyBuses()
    {
        return BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true);
    }

    const juce::String getName() const override                 { return "TestProcessor"; }

    void prepareInternal (double, int) override                 { ++preparations; }

    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        if (onProcess)
            onProcess (buffer, midi);
    }

    juce::Component* createPanel() override                     { return nullptr; }

    void loadPreset (const juce::String& name) override         { presetCalls.add ("load " + name); }
    void loadNextPreset() override                              { presetCalls.add ("next"); }
    void loadPreviousPreset() override                          { presetCalls.add ("previous"); }

    MidiParam* addTestParameter (const juce::String& name)
    {
        return addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f)));
    }

    std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)> onProcess;
    int preparations = 0;
    juce::StringArray presetCalls;
};

/** A host transport the test sets field by field. */
struct TestPlayHead  : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override   { return position; }

    juce::Optional<PositionInfo> position { PositionInfo() };
};

/** A fresh app-data root and a stereo processor at 48 kHz / 512 samples with a play head. */
class ProcessorFixture  : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override
    {
        processor = std::make_unique<TestProcessor>();
        processor->setPlayHead (&hostPlayHead);
    }

    void TearDown() override    { processor.reset(); }

    void prepare (bool asRoot)
    {
        if (asRoot)
        {
            // The root loads its settings first, and is busy until they are in.
            processor->setRootProcessor();
            EXPECT_TRUE (pumpMessagesUntil ([this] { return ! processor->isBusyLoading(); }));
        }

        processor->shared->deviceSetup.sampleRate = sampleRate;
        processor->shared->deviceSetup.bufferSize = blockSize;
        processor->prepareToPlay (sampleRate, blockSize);
    }

    static juce::AudioBuffer<float> constantBlock (float value, int numSamples = blockSize, int numChannels = 2)
    {
        juce::AudioBuffer<float> block (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), value, numSamples);

        return block;
    }

    /** Runs one block of value through the processor and returns it. */
    juce::AudioBuffer<float> run (float value = 0.0f)
    {
        auto block = constantBlock (value);
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
        return block;
    }

    TemporaryAppData appData;
    TestPlayHead hostPlayHead;
    std::unique_ptr<TestProcessor> processor;
};
