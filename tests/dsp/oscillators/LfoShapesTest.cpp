/*
 * Checks the waveforms as functions of phase, apart from gain and output. Fixed shapes are probed
 * at single phases through shapeValue, the skew through warpPhase, and the random walk, which has
 * no fixed values, by bounds on its steps and range over many blocks.
 */
#include "dsp/oscillators/LFO_Generator.h"
#include "dsp/oscillators/SineTable.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (LfoShapes, ValuesAtTheirCharacteristicPhases)
{
    struct Case { LfoShape shape; float phase, value; };

    constexpr float pi = LfoPhase::pi;
    // At a jump, the value at π itself already belongs to the new side, so the old side is probed
    // 0.001 earlier. There the rising saw is at 0.9997, inside the tolerance of 0.002. For the
    // sine at 4.0 that tolerance is tight: the nearest of 100 evenly spaced entries would be off
    // by about 0.014.
    const Case cases[] = {
        { LfoShape::Sine,     0.0f,              0.0f },
        { LfoShape::Sine,     LfoPhase::halfPi,  1.0f },
        { LfoShape::Sine,     4.0f,              std::sin (4.0f) },
        { LfoShape::SawUp,    0.0f,              0.0f },
        { LfoShape::SawUp,    pi - 0.001f,       1.0f },
        { LfoShape::SawUp,    pi,               -1.0f },
        { LfoShape::SawDown,  pi - 0.001f,      -1.0f },
        { LfoShape::SawDown,  pi,                1.0f },
        { LfoShape::Triangle, 0.0f,              0.0f },
        { LfoShape::Triangle, LfoPhase::halfPi,  1.0f },
        { LfoShape::Triangle, LfoPhase::threeHalfPi, -1.0f },
        { LfoShape::Square,   pi - 0.001f,       1.0f },
        { LfoShape::Square,   pi,               -1.0f },
    };

    LFO_Generator lfo;

    for (const auto& c : cases)
    {
        lfo.setShape ((int) c.shape);
        EXPECT_NEAR (lfo.shapeValue (c.phase), c.value, 0.002f) << "shape " << (int) c.shape << " at " << c.phase;
    }

    // An index outside the known shapes gives silence.
    lfo.setShape (17);
    EXPECT_EQ (lfo.shapeValue (1.0f), 0.0f);
}

TEST (LfoShapes, SineTableHasOneHundredEntriesOfOneCycle)
{
    const auto& table = SineTable::getShared();

    ASSERT_EQ (table.size(), 100u);
    EXPECT_EQ (table[0], 0.0f);
    // Entry 25 is exactly a quarter cycle only if the spacing is 2π / 100. A table that repeated
    // the cycle's start as its last entry would hold 0.99987 here.
    EXPECT_NEAR (table[25], 1.0f, 1.0e-6f);
}

TEST (LfoShapes, RandomWalkMovesAtMostTenToneIncrementsPerSampleWithinRange)
{
    LFO_Generator lfo;
    lfo.prepare (48000.0f, 512);
    lfo.setShape ((int) LfoShape::Random);

    constexpr float increment = 0.01f;
    lfo.toneIncrement = increment;
    lfo.masterIncrement = increment;

    juce::AudioBuffer<float> out (2, 512);
    // Carried across blocks, so the step over each block boundary is measured too, and the very
    // first value is measured from 0.
    float previous = 0.0f, largestStep = 0.0f, lowest = 0.0f, highest = 0.0f;

    for (int block = 0; block < 200; ++block)
    {
        lfo.renderBlock (out, 512);

        for (auto value : lfo.getBlockBuffer())
        {
            largestStep = juce::jmax (largestStep, std::abs (value - previous));
            lowest = juce::jmin (lowest, value);
            highest = juce::jmax (highest, value);
            previous = value;
        }
    }

    EXPECT_LE (largestStep, 10.0f * increment + 1.0e-6f);
    // A walk stuck at 0 would pass all the other bounds.
    EXPECT_GT (largestStep, 0.0f);
    EXPECT_GE (lowest, -1.0f);
    EXPECT_LE (highest, 1.0f);
}

TEST (LfoShapes, SkewBendsThePhase)
{
    struct Case { float skew, phase, warped; };

    // The cases fit phase + skew * cos (phase), wrapped into 0 .. 2π. With skew -1 at phase 0 that
    // is -1, which comes out as 2π - 1, and at π/2 the cosine is 0, so skew has no effect.
    const Case cases[] = {
        { 0.0f,  0.0f, 0.0f },
        { 0.0f,  2.5f, 2.5f },
        { 0.0f,  7.0f, 7.0f - LfoPhase::twoPi },
        { 1.0f,  0.0f, 1.0f },
        { -1.0f, 0.0f, LfoPhase::twoPi - 1.0f },
        { 0.5f,  LfoPhase::halfPi, LfoPhase::halfPi },
    };

    LFO_Generator lfo;

    for (const auto& c : cases)
    {
        lfo.skew = c.skew;
        EXPECT_NEAR (lfo.warpPhase (c.phase), c.warped, 1.0e-6f) << "skew " << c.skew << " at " << c.phase;
    }
}
