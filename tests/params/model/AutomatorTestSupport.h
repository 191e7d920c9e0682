#pragma once

#include "ParameterTestSupport.h"

#include <gtest/gtest.h>

/** A transport whose rate, tempo and bar the test sets; read lock-free from any thread. */
struct AutomatorTransport  : public TransportSource
{
    double getCurrentSampleRate() const noexcept override   { return sampleRate.load(); }

    juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept override
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setBpm (bpm.load());
        position.setTimeSignature (juce::AudioPlayHead::TimeSignature { beatsPerBar.load(), 4 });
        return position;
    }

    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<double> bpm { 120.0 };
    std::atomic<int> beatsPerBar { 4 };
};

/** The processor's play head as the automator sees it: only a tempo. */
struct AutomatorPlayHead  : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setBpm (bpm.load());
        return position;
    }

    std::atomic<double> bpm { 120.0 };
};

/** A 0..1 parameter at 48 kHz, 120 bpm in 4/4, with its automator. */
class AutomatorFixture  : public ::testing::Test
{
protected:
    static constexpr int blockSize = 480;
    static constexpr int blocksPerSecond = 100;

    AutomatorFixture()
    {
        parameter->setTransportSource (&transport);
    }

    ParameterAutomator& automator()     { return parameter->getOrCreateAutomator(); }

    /** Runs blocks and returns the parameter's value after each. */
    std::vector<float> run (int numBlocks)
    {
        std::vector<float> values;
        values.reserve ((size_t) numBlocks);

        for (int i = 0; i < numBlocks; ++i)
        {
            automator().process (blockSize, &playHead);
            values.push_back (parameter->getUnitValue());
        }

        return values;
    }

    /** Sets both the shared tempo and the processor's. */
    void setTempo (double bpm)
    {
        transport.bpm = bpm;
        playHead.bpm = bpm;
    }

    AutomatorTransport transport;
    AutomatorPlayHead playHead;
    std::unique_ptr<MidiParam> parameter = makeParameter ("Cutoff", 0.0f, 1.0f);
};
