/*
 * Pins down the numeric rules of the quantisers and of the measure length. A table of kind, input
 * and result drives quantiseValue, while separate tests cover scale snapping, powers of two and
 * non-finite input. The last table feeds getSamplesPerMeasure a rate, tempo and time signature,
 * including the fallbacks for missing or unusable ones.
 */
#include "params/model/MeasureLength.h"
#include "params/model/ValueQuantisation.h"

#include <gtest/gtest.h>

namespace
{
    struct QuantiseCase
    {
        int kind;
        double input;
        double expected;
    };

    // GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
    // QuantiseCase; without it a failing case prints as raw bytes.
    void PrintTo (const QuantiseCase& c, std::ostream* os)
    {
        *os << "kind " << c.kind << ": " << c.input << " -> " << c.expected;
    }

    class QuantiseValueTest  : public testing::TestWithParam<QuantiseCase> {};

    TEST_P (QuantiseValueTest, SnapsToTheGridOfItsKind)
    {
        const auto& c = GetParam();
        // The tolerance covers the rounded table entries: 0.6667 is about 0.00003 away from 2/3.
        EXPECT_NEAR (quantiseValue (c.input, c.kind), c.expected, 1.0e-4) << "kind " << c.kind << ", x " << c.input;
    }

    // Ties count too: for kind 4, 1.0 is equally far from 2/3 and 4/3 and goes down.
    INSTANTIATE_TEST_SUITE_P (Kinds, QuantiseValueTest, testing::Values (
        QuantiseCase { 3, 0.3, 0.25 },        // straight: nearest power of two
        QuantiseCase { 3, 0.4, 0.5 },
        QuantiseCase { 3, -3.0, -4.0 },       // sign kept
        QuantiseCase { 3, 0.003, 0.0 },       // below 1/256 counts as 0
        QuantiseCase { 5, -0.001, 0.0 },
        QuantiseCase { 4, 1.0, 0.6667 },      // triplet
        QuantiseCase { 4, 1.2, 1.3333 },
        QuantiseCase { 2, 1.0, 0.75 },        // dotted
        QuantiseCase { 6, 2.5, 3.0 },
        QuantiseCase { 7, 3.0, 4.0 },         // next even number
        QuantiseCase { 7, 0.0, 2.0 },
        QuantiseCase { 8, 3.0, 4.0 },
        QuantiseCase { 8, 2.0, 2.0 },
        QuantiseCase { 8, 0.5, 1.0 },
        QuantiseCase { 9, -2.0, 0.0 },        // negatives give 0
        QuantiseCase { 10, 0.3, 0.3333 },     // unit fraction
        QuantiseCase { 10, 2.6, 3.0 },
        QuantiseCase { 11, 7.9, 6.0 },        // 1, 6, 11, ...
        QuantiseCase { 1, 0.37, 0.37 },       // not a grid
        QuantiseCase { 99, -5.5, -5.5 }));

    TEST (SnapToScale, MovesUpToTheNextNoteOfTheScale)
    {
        // Bit n stands for n semitones above the root: 2741 has bits 0, 2, 4, 5, 7, 9 and 11 set.
        constexpr int major = 2741;

        EXPECT_EQ (snapToScale (60, major, 61.5), 62.0);
        // 11.2 semitones above the root gives 11, not 12: a small excess over a scale note does
        // not carry on to the next.
        EXPECT_EQ (snapToScale (60, major, 71.2), 71.0);
        EXPECT_EQ (snapToScale (60, major, 72.0), 72.0);
        // A scale holding just the root leaves the value alone.
        EXPECT_EQ (snapToScale (60, 1, 61.5), 61.5);
        EXPECT_EQ (snapToScale (0, 1 | (1 << 7), 8.0), 12.0);   // past the last degree: next octave
        // -13 is 73 below the root, which is seven octaves down (-84) plus degree 11.
        EXPECT_EQ (snapToScale (60, major, -13.5), -13.0);       // far below the root
    }

    TEST (NearestPowerOfTwo, KeepsMagnitudeOnly)
    {
        // 3 is midway between 2 and 4 and goes up.
        EXPECT_EQ (nearestPowerOfTwo (3.0), 4.0);
        EXPECT_EQ (nearestPowerOfTwo (2.8), 2.0);
        EXPECT_EQ (nearestPowerOfTwo (-0.3), 0.25);
        EXPECT_EQ (nearestPowerOfTwo (0.0), 0.0);
    }

    TEST (Quantisation, NonFiniteInputComesBackUnchanged)
    {
        EXPECT_TRUE (std::isnan (quantiseValue (std::nan (""), 3)));
        EXPECT_TRUE (std::isinf (snapToScale (0, 2741, HUGE_VAL)));
    }

    struct MeasureCase
    {
        double rate;
        juce::Optional<double> bpm;
        juce::Optional<juce::AudioPlayHead::TimeSignature> signature;
        int expected;
    };

    TEST (MeasureLength, CountsNumeratorBeatsOfTheTempo)
    {
        using Sig = juce::AudioPlayHead::TimeSignature;

        // Samples are rate * 60 / tempo * numerator: 48000 * 60 / 120 * 4 = 96000. The denominator
        // plays no part, as 3/8 at 90 shows (32000 * 3). A numerator of 1 counts as 2 and one of
        // 32 as 20. A missing tempo counts as 120, while a missing signature or a zero rate gives
        // 44100.
        const MeasureCase cases[] {
            { 48000.0, 120.0, Sig { 4, 4 }, 96000 },
            { 44100.0, 120.0, Sig { 4, 4 }, 88200 },
            { 48000.0, 120.0, juce::nullopt, 44100 },
            { 0.0,     120.0, Sig { 4, 4 }, 44100 },
            { 48000.0, juce::nullopt, Sig { 4, 4 }, 96000 },
            { 48000.0, 120.0, Sig { 1, 4 }, 48000 },
            { 48000.0, 120.0, Sig { 32, 8 }, 480000 },
            { 48000.0, 0.0,   Sig { 4, 4 }, 96000 },     // a zero tempo is no tempo
            { 48000.0, 90.0,  Sig { 3, 8 }, 96000 },
        };

        for (const auto& c : cases)
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (c.bpm);
            position.setTimeSignature (c.signature);
            EXPECT_EQ (MeasureLength::getSamplesPerMeasure (c.rate, position), c.expected) << c.rate;
        }

        EXPECT_EQ (MeasureLength::getSamplesPerMeasure (nullptr), 44100);
    }
}
