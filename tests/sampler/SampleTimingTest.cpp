/*
 * Checks the timing arithmetic on its own, without a player: where a position lies in its measure,
 * how long a measure is, which tempo a clip length suggests, and a few conversions. Positions are
 * built by at(), which can leave out tempo or signature, so the fallbacks are tested beside the
 * normal results.
 */
#include "effects/envelopes/ADSR_Generator.h"
#include "params/model/SamplesPerBar.h"
#include "sampler/SampleTiming.h"

#include <gtest/gtest.h>

namespace
{
    using Position = juce::AudioPlayHead::PositionInfo;

    /** A position at a quarter note with a tempo (0: none) and a numerator (0: no signature). */
    Position at (double quarterNotes, double bpm, int numerator)
    {
        Position position;
        position.setPpqPosition (quarterNotes);

        // A tempo of 0 is passed on as a real value; only a negative one leaves the field unset.
        if (bpm >= 0.0)
            position.setBpm (bpm);

        if (numerator > 0)
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, 4 });

        return position;
    }

    struct PhaseCase { double quarterNotes; double bpm; int numerator; double phase; };
}

TEST (SampleTiming, MeasurePhaseCountsTheNumeratorsBeats)
{
    // The phase is the fraction left after dividing by the beats: 6 / 4 = 1.5 gives 0.5. With a
    // numerator of 1 it is 1 / 2.
    const PhaseCase cases[] {
        { 6.0, 120.0, 4, 0.5 },     // half way through the second 4/4 measure
        { 8.0, 120.0, 4, 0.0 },     // a measure start
        { 6.0, 120.0, 0, 0.5 },     // no time signature: four beats
        { 1.0, 120.0, 1, 0.5 },     // 1/4 counts two beats
        { 3.0, 0.0, 4, 0.0 },       // a tempo of 0
        { -1.0, 120.0, 4, 0.0 },    // before the start
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (SampleTiming::measurePhase (at (c.quarterNotes, c.bpm, c.numerator)), c.phase) << c.quarterNotes << " " << c.numerator;

    EXPECT_EQ (SampleTiming::measurePhase ({}), 0.0);
}

TEST (SampleTiming, MeasureLengthsTemposAndNames)
{
    EXPECT_DOUBLE_EQ (samplesPerBar (48000.0, at (0.0, 120.0, 4)), 96000.0);
    // Without a signature the result is a fixed 44100, whatever the rate and tempo; a tempo of 0
    // on the next line counts as 120.
    EXPECT_DOUBLE_EQ (samplesPerBar (48000.0, at (0.0, 120.0, 0)), 44100.0);
    EXPECT_DOUBLE_EQ (samplesPerBar (48000.0, at (0.0, 0.0, 4)), 96000.0);

    EXPECT_DOUBLE_EQ (measuresToMilliseconds (1.0, 120.0, 4.0), 2000.0);

    struct TempoCase { int length, rate; float tempo; };

    // 264600 / 44100 is 6 seconds, or 8 beats at 80 bpm. Half a second is one beat at 120, and a
    // length or rate of 0 falls back to 120.
    for (const auto& c : { TempoCase { 88200, 44100, 120.0f }, TempoCase { 264600, 44100, 80.0f },
                           TempoCase { 22050, 44100, 120.0f }, TempoCase { 0, 44100, 120.0f }, TempoCase { 1000, 0, 120.0f } })
        EXPECT_FLOAT_EQ (SampleTiming::tempoFromLength (c.length, c.rate), c.tempo) << c.length;

    EXPECT_DOUBLE_EQ (SampleTiming::semitoneRatio (12.0), 2.0);
    EXPECT_DOUBLE_EQ (SampleTiming::semitoneRatio (-12.0), 0.5);
    EXPECT_EQ (SampleTiming::keepNameCharacters ("My Kick #2.wav"), "MyKick2wav");
    // The two bytes are one accented letter, which is dropped whole, while the underscore stays.
    EXPECT_EQ (SampleTiming::keepNameCharacters (juce::CharPointer_UTF8 ("K\xc3\xa4_1")), "K_1");
}
