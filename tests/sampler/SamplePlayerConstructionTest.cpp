/*
 * Checks a newly built player before anything is loaded: its parameters against a table of
 * positions, names, ranges and defaults, then its play points, modes and flags. The first test
 * also pushes three parameters to extreme values, which is why the start values are read in a test
 * with a fresh player of its own.
 */
#include "sampler/SamplePlayerFixture.h"

namespace
{
    // One expected parameter. An empty units string means that the units are not compared, and a
    // negative default can mean the same for the default.
    struct ParameterRow
    {
        int index;
        const char* name;
        float start, end, defaultValue;
        const char* units;
    };

    // The player's parameter table as it is stored: positions, names, ranges, defaults.
    const ParameterRow parameterRows[] {
        { SamplePlayer::launchIndex, "Launch", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::recordIndex, "Record", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::playIndex, "Play", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::stopIndex, "Stop", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::stackIndex, "Stack", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::resetIndex, "Reset", 0.0f, 1.0f, 0.0f, "" },
        { 6, "Point 1", 0.0f, 1.0f, 0.0f, "" },
        { 13, "Point 8", 0.0f, 1.0f, 0.0f, "" },
        { 14, "Clear 1", 0.0f, 1.0f, 0.0f, "" },
        { 21, "Clear 8", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::layerFeedbackIndex, "Feedback", 0.0f, 1.0f, 1.0f, "" },
        { SamplePlayer::attackIndex, "Attack", 0.1f, 6000.0f, -1.0f, "" },
        { SamplePlayer::releaseIndex, "Release", 0.1f, 6000.0f, -1.0f, "" },
        { SamplePlayer::tempoRatioIndex, "Tempo Ratio", 0.0125f, 8.0f, 1.0f, "" },
        { SamplePlayer::rateOffsetIndex, "Rate Offset", -1.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::pitchIndex, "Pitch", -24.0f, 24.0f, 0.0f, "semis" },
        { SamplePlayer::speedIndex, "Speed", -16.0f, 16.0f, 1.0f, "" },
        { SamplePlayer::measuresIndex, "Measures", 1.0f / 64.0f, 64.0f, 1.0f, "" },
        { SamplePlayer::repeatIndex, "Repeat", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::repeatLengthIndex, "Repeat Length", 1.0f / 64.0f, 4.0f, 0.25f, "" },
        { SamplePlayer::loopIndex, "Loop", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::stretchIndex, "Stretch", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::holdPhaseIndex, "Hold Phase", 0.0f, 1.0f, 0.0f, "" },
        { SamplePlayer::followTempoIndex, "Follow Tempo", 0.0f, 1.0f, 1.0f, "" },
    };
}

TEST_F (SamplePlayerFixture, ParametersSitAtTheirIndicesWithFiniteRanges)
{
    EXPECT_EQ (player->getName(), "Sample Player");
    // The cast names the base class whose parameter count is meant.
    ASSERT_GE (static_cast<ObjectWithParamArray&> (*player).getNumParameters(), 42);

    // The table holds only the ends of two runs of eight, Point 1 and 8 at 6 and 13, Clear 1 and 8
    // at 14 and 21, so a parameter added or lost inside a run shows at its last row.
    for (const auto& row : parameterRows)
    {
        auto* parameter = player->param (row.index);
        ASSERT_NE (parameter, nullptr) << row.index;
        EXPECT_EQ (parameter->getName (32), row.name) << row.index;

        const auto& range = parameter->getValueObject()->getCurrentRange();
        EXPECT_NEAR (range.start, row.start, 1.0e-6f) << row.name;
        EXPECT_NEAR (range.end, row.end, 1.0e-6f) << row.name;
        EXPECT_GT (range.end, range.start) << row.name;

        // From attackIndex on, a negative default skips the check, as the -1 of the Attack row
        // does, which lies below its minimum of 0.1. Rows before it are compared whatever the
        // sign.
        if (row.defaultValue >= 0.0f || row.index < SamplePlayer::attackIndex)
            EXPECT_FLOAT_EQ (player->valueOf (row.index), row.defaultValue) << row.name;

        if (*row.units != 0)
            EXPECT_EQ (parameter->getUnits(), row.units) << row.name;
    }

    // Extremes typed in by a user or a host stay inside the ranges that keep the rules finite.
    for (auto index : { (int) SamplePlayer::tempoRatioIndex, (int) SamplePlayer::measuresIndex, (int) SamplePlayer::repeatLengthIndex })
    {
        // A normalised 0 lands on the start of the range, 0.0125 for the tempo ratio and 1/64 for
        // the two lengths, so the value stays above 0 even at the bottom.
        player->param (index)->setNormalisedValue (0.0f, false, 0.0);
        EXPECT_GT (player->valueOf (index), 0.0f) << index;
        // Each ordered comparison with NaN is false, so limiting by comparisons alone could let it
        // through; the stored value must still be finite.
        player->param (index)->setNormalisedValue (std::numeric_limits<float>::quiet_NaN(), false, 0.0);
        EXPECT_TRUE (std::isfinite (player->valueOf (index))) << index;
    }
}

TEST_F (SamplePlayerFixture, StartsWithPlayPointOneAtTheClipStartAndTheOthersUnset)
{
    // 0 is a real position, the clip start, while -1 marks a point as unset; the two must not be
    // confused.
    EXPECT_EQ (player->playPoint (0), 0.0f);

    for (int i = 1; i < SamplePlayer::numPlayPoints; ++i)
        EXPECT_EQ (player->playPoint (i), -1.0f) << i;

    EXPECT_EQ (player->playPoint (SamplePlayer::numPlayPoints), 0.0f);   // beyond the array
    EXPECT_EQ (player->entranceType.load(), 1);
    EXPECT_EQ (player->tempoEntranceType.load(), 0);
    EXPECT_EQ (player->getPlayMode(), SamplePlayer::freeMode);
    EXPECT_TRUE (player->doubleTapEnabled.load());
    EXPECT_FALSE (player->isLooping());
    EXPECT_EQ (player->getDisplayState(), SamplePlayer::emptyState);

    // The last entry stands for mode 4, one past the named modes, which must give an empty name.
    const juce::StringArray modeNames { "Loop", "Sample", "Drum", "Track", "" };

    for (int mode = 0; mode < modeNames.size(); ++mode)
        EXPECT_EQ (SamplePlayer::getPlayModeName (mode), modeNames[mode]);
}
