/*
 * Checks what prepare sets up for a sample rate and what it leaves alone. The frequency
 * multiplier's ramp length and the high-pass coefficients must follow the rate, queued corrections
 * and their tails must go, and both phases must survive.
 */
#include "dsp/oscillators/LFO_Generator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    /** How many samples the multiplier takes to glide from where it stands to a new target. */
    int rampLength (const LFO_Generator& lfo)
    {
        // Works on a copy, so measuring does not disturb the oscillator's own multiplier. The
        // target is moved by 1 because setting an unchanged target would start no ramp.
        auto ramp = lfo.getFrequencyMultiplier();
        ramp.setTargetValue (ramp.getTargetValue() + 1.0f);

        int samples = 0;

        while (ramp.isSmoothing() && samples < 1000000)
        {
            ramp.getNextValue();
            ++samples;
        }

        return samples;
    }
}

TEST (LfoPrepare, FrequencyMultiplierStartsAtOneAndRampsOverATenthOfASecond)
{
    struct Case { float sampleRate; int ramp; };

    LFO_Generator lfo;
    EXPECT_EQ (lfo.getFrequencyMultiplier().getCurrentValue(), 1.0f);
    EXPECT_EQ (lfo.getFrequencyMultiplier().getTargetValue(), 1.0f);
    EXPECT_EQ (rampLength (lfo), 2205);

    // The same oscillator is prepared again for each rate, so every case also shows that the
    // previous ramp length was replaced.
    for (const auto c : { Case { 48000.0f, 4800 }, Case { 1000.0f, 100 }, Case { 44100.0f, 4410 } })
    {
        lfo.prepare (c.sampleRate, 512);
        EXPECT_EQ (rampLength (lfo), c.ramp) << c.sampleRate;
        EXPECT_FALSE (lfo.getFrequencyMultiplier().isSmoothing());
        EXPECT_EQ (lfo.getFrequencyMultiplier().getCurrentValue(), 1.0f);
    }
}

TEST (LfoPrepare, OutputHighPassStartsAtFiveHertzWithAQualityOfTwo)
{
    for (const auto rate : { 44100.0, 48000.0, 1000.0 })
    {
        LFO_Generator lfo;
        lfo.prepare ((float) rate, 512);

        // The usual bilinear second-order high-pass, where k / 2 is k divided by the quality. At
        // 1000 Hz, k is about 0.0157 and n about 0.992.
        const auto k = std::tan (juce::MathConstants<double>::pi * 5.0 / rate);
        const auto n = 1.0 / (1.0 + k / 2.0 + k * k);
        const auto* c = lfo.getHighPassCoefficients().coefficients;

        // IIRCoefficients keeps b0, b1, b2, a1, a2, each divided by a0 = 1.
        EXPECT_NEAR (c[0], n, 1.0e-6) << rate;
        EXPECT_NEAR (c[1], -2.0 * n, 1.0e-6);
        EXPECT_NEAR (c[2], n, 1.0e-6);
        EXPECT_NEAR (c[3], 2.0 * (k * k - 1.0) * n, 1.0e-6);
        EXPECT_NEAR (c[4], (1.0 - k / 2.0 + k * k) * n, 1.0e-6);
    }
}

TEST (LfoPrepare, DropsQueuedCorrectionsAndTailsButKeepsThePhases)
{
    LFO_Generator lfo;
    lfo.prepare (44100.0f, 512);
    lfo.stepMode = LfoStepMode::BandLimited;
    lfo.setBaseIncrement (0.05f);

    juce::AudioBuffer<float> out (2, 300);
    lfo.renderBlock (out, 300);
    // Queued by hand so that there is certainly an event to drop, whatever the rendered block left
    // behind.
    lfo.addEvent ({ 0.5f, 0.0f, 1.0f, 0.0f });
    ASSERT_GT (lfo.getNumEvents(), 0);

    const auto phase = lfo.phase;
    const auto masterPhase = lfo.masterPhase;

    lfo.prepare (48000.0f, 512);

    EXPECT_EQ (lfo.getNumEvents(), 0);
    EXPECT_EQ (lfo.getTailValue(), 0.0f);
    EXPECT_EQ (lfo.getTailSlope(), 0.0f);
    EXPECT_EQ (lfo.phase, phase);
    EXPECT_EQ (lfo.masterPhase, masterPhase);
}
