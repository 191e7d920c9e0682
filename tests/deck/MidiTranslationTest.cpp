/*
 * Feeds speeds to a MIDI translator block by block and compares the raw bytes and sample positions
 * of what it adds. Absolute mode turns the speed into one value per block, centred on normal speed
 * 1; relative mode sends counting ticks whose spacing follows the speed. A helper gives each call
 * an empty buffer, so a result holds one block's messages, while the translator, passed by
 * reference, keeps its tick phase and counter between calls. Tests that count across blocks
 * therefore reuse one translator.
 */
#include "deck/MidiTranslation.h"

#include <gtest/gtest.h>

namespace
{
    struct Event
    {
        int position;
        std::vector<int> bytes;
    };

    std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
    {
        std::vector<Event> events;

        // The bytes are copied because the metadata points into the buffer, which the returned
        // events outlive.
        for (const auto metadata : midi)
            events.push_back ({ metadata.samplePosition, std::vector<int> (metadata.data, metadata.data + metadata.numBytes) });

        return events;
    }

    std::vector<Event> run (MidiTranslation& translation, int mode, float speed, int numSamples = 512,
                            MidiTranslation::Shape shape = {})
    {
        juce::MidiBuffer midi;
        translation.addMessages (midi, mode, speed, shape, numSamples);
        return eventsOf (midi);
    }

    // 8192 is the wheel's centre: 64 × 128 + 0, sent as low byte 0 and high byte 64.
    const auto pitchWheelTemplate = juce::MidiMessage::pitchWheel (1, 8192);
}

//==============================================================================
struct AbsoluteCase
{
    // Becomes part of the test's name, so it holds only letters and digits and differs for each
    // case.
    const char* name;
    float speed;
    float range, skew;
    bool symmetric;
    juce::MidiMessage templateMessage;
    // The status and two data bytes. Normal speed is the middle of the scale: 0.5 × 127 = 63.5,
    // cut to 63. A skew of 0.5 squares that 0.5 to 0.25, and 31.75 is cut to 31.
    std::vector<int> expected;
};

class MidiAbsolute  : public ::testing::TestWithParam<AbsoluteCase> {};

TEST_P (MidiAbsolute, OneMessageAtPositionTwo)
{
    const auto& c = GetParam();
    MidiTranslation translation;
    translation.setTemplate (c.templateMessage);

    // The 32 is what the range is a percentage of: 50 means full deflection at 16 either side of
    // speed 1.
    const auto events = run (translation, MidiTranslation::absolute, c.speed, 512, { c.range, c.skew, 32.0f, c.symmetric });
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].position, MidiTranslation::absolutePosition);
    EXPECT_EQ (events[0].bytes, c.expected);
}

// A template supplies the channel and controller number, while its value is replaced. Status 0xf2
// is not a channel message, so its low digit is not read as a channel and channel 1 is used.
const auto controller = juce::MidiMessage::controllerEvent (1, 4, 63);

// With range 40 full deflection lies at 1 +- 40 % of 32 = 1 +- 12.8.
INSTANTIATE_TEST_SUITE_P (Cases, MidiAbsolute, ::testing::Values (
    AbsoluteCase { "NormalSpeedController",    1.0f,  50.0f, 1.0f, false, controller,          { 0xb0, 4, 63 } },
    AbsoluteCase { "NormalSpeedPitchWheel",    1.0f,  50.0f, 1.0f, false, pitchWheelTemplate,  { 0xe0, 0, 64 } },
    AbsoluteCase { "FullUpController",         13.8f, 40.0f, 1.0f, false, controller,          { 0xb0, 4, 127 } },
    AbsoluteCase { "BeyondUpPitchWheel",       15.0f, 40.0f, 1.0f, false, pitchWheelTemplate,  { 0xe0, 0x7f, 0x7f } },
    AbsoluteCase { "FullDownController",      -11.8f, 40.0f, 1.0f, false, controller,          { 0xb0, 4, 0 } },
    AbsoluteCase { "FullDownPitchWheel",      -14.0f, 40.0f, 1.0f, false, pitchWheelTemplate,  { 0xe0, 0, 0 } },
    AbsoluteCase { "SkewHalfSquares",          1.0f,  50.0f, 0.5f, false, controller,          { 0xb0, 4, 31 } },
    AbsoluteCase { "ChannelAndController",     1.0f,  50.0f, 1.0f, false, juce::MidiMessage::controllerEvent (6, 7, 0), { 0xb5, 7, 63 } },
    AbsoluteCase { "SystemStatusUsesChannel1", 1.0f,  50.0f, 1.0f, false, juce::MidiMessage (0xf2, 9, 0), { 0xb0, 9, 63 } },
    AbsoluteCase { "SymmetricAtNormalIsZero",  1.0f,  50.0f, 1.0f, true,  controller,          { 0xb0, 4, 0 } }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (MidiTranslation, SymmetricGivesTheSameValueBothWays)
{
    MidiTranslation translation;

    for (const auto x : { 0.5f, 3.0f, 20.0f })
    {
        MidiTranslation::Shape shape;
        shape.symmetric = true;
        // The distance from speed 1 counts, not from 0: for x = 3 the speeds -2 and 4 give the
        // same bytes.
        const auto below = run (translation, MidiTranslation::absolute, 1.0f - x, 512, shape);
        const auto above = run (translation, MidiTranslation::absolute, 1.0f + x, 512, shape);
        ASSERT_EQ (below.size(), 1u);
        EXPECT_EQ (below[0].bytes, above[0].bytes) << x;
    }
}

TEST (MidiTranslation, ShortBlocksKeepTheMessageInside)
{
    MidiTranslation translation;

    for (const auto length : { 1, 2, 3 })
    {
        const auto events = run (translation, MidiTranslation::absolute, 1.0f, length);
        ASSERT_EQ (events.size(), 1u);
        // The usual position 2 is pulled back to the last sample, giving 0, 1 and 2 for these
        // lengths.
        EXPECT_EQ (events[0].position, juce::jmin (2, length - 1));
    }

    // An empty block has no sample that could carry a message.
    EXPECT_TRUE (run (translation, MidiTranslation::absolute, 1.0f, 0).empty());
}

TEST (MidiTranslation, PitchWheelTemplateSendsAbsoluteInTickMode)
{
    MidiTranslation translation;
    translation.setTemplate (pitchWheelTemplate);
    // With a pitch wheel template, relative mode sends the absolute value instead of ticks; speed
    // 1 gives the centre.
    const auto events = run (translation, MidiTranslation::relative, 1.0f);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].bytes, (std::vector<int> { 0xe0, 0, 64 }));
}

//==============================================================================
TEST (MidiTicks, NormalSpeedTicksEvery500SamplesCountingUpAndWrapping)
{
    // 500 samples apart: one tick per 512-sample block, and every 500 / 12 blocks one more.
    MidiTranslation translation;
    std::vector<int> values, times;

    for (int block = 0; block < 130; ++block)
    {
        const auto events = run (translation, MidiTranslation::relative, 1.0f);

        // The first 41 blocks end at sample 20992 and hold one tick each. The next ends at 21504
        // and holds two, due at 21000 and 21500.
        if (block < 41)
            EXPECT_EQ (events.size(), 1u) << block;

        for (const auto& event : events)
        {
            EXPECT_EQ (event.bytes[0], 0xb0);
            EXPECT_EQ (event.bytes[1], 4);
            values.push_back (event.bytes[2]);
            // Counts from the first block's start. Tick 128 is due at 64000, exactly where block
            // 124 ends, and so lands on 63999.
            times.push_back (block * 512 + event.position);
        }
    }

    // 66560 samples hold 133 whole spacings of 500; the integer division drops the remainder.
    ASSERT_EQ (values.size(), (size_t) (130 * 512 / 500));

    // A tick due exactly at a block's end is kept as its last sample.
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR (times[i], 500 * (int) (i + 1), 1) << i;

    for (int i = 0; i < 127; ++i)
        EXPECT_EQ (values[(size_t) i], i + 1);

    // Counting up goes from 127 to 1 and skips 0.
    EXPECT_EQ (values[127], 1);
    EXPECT_EQ (values[128], 2);
}

TEST (MidiTicks, BackwardsCountsDownThroughZeroTo126)
{
    MidiTranslation translation;
    std::vector<int> values;

    for (int block = 0; block < 130; ++block)
        for (const auto& event : run (translation, MidiTranslation::relative, -1.0f))
            values.push_back (event.bytes[2]);

    ASSERT_GE (values.size(), 128u);
    // The count starts at 0, so the first step down wraps to 126. Value 127 does not occur in this
    // direction.
    EXPECT_EQ (values[0], 126);
    EXPECT_EQ (values[125], 1);
    EXPECT_EQ (values[126], 0);
    EXPECT_EQ (values[127], 126);
}

TEST (MidiTicks, FourTimesSpeedTicksEvery125SamplesFromTheBlockStart)
{
    MidiTranslation translation;
    const auto events = run (translation, MidiTranslation::relative, 4.0f);
    // The spacing is 500 / 4 = 125 samples. The first tick comes one full spacing into the block,
    // so 125, 250, 375 and 500 all fit within 512.
    ASSERT_EQ (events.size(), 4u);

    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ (events[i].position, 125 * (int) (i + 1));
        EXPECT_EQ (events[i].bytes[2], (int) i + 1);
    }
}

TEST (MidiTicks, ShortBlocksKeepEveryTickInside)
{
    MidiTranslation translation;
    auto ticks = 0;

    for (int block = 0; block < 50; ++block)
    {
        for (const auto& event : run (translation, MidiTranslation::relative, 1.0f, 100))
        {
            EXPECT_LT (event.position, 100);
            ++ticks;
        }
    }

    // 50 × 100 = 5000 samples make ten ticks. Each is due exactly at the end of a fifth block, so
    // it has to move back to sample 99 rather than be lost or placed outside.
    EXPECT_EQ (ticks, 10);
}

TEST (MidiTicks, FastStoppedOrBrokenSpeedsGiveNoTicks)
{
    for (const auto speed : { 50.0f, -60.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        // A new translator for each speed, so no phase carries over. Four blocks are 2048 samples,
        // enough for four ticks at speed 1.
        MidiTranslation translation;

        for (int block = 0; block < 4; ++block)
            EXPECT_TRUE (run (translation, MidiTranslation::relative, speed).empty()) << speed;
    }

    MidiTranslation translation;
    // Absolute mode also stays silent for a speed that is not a number, rather than sending some
    // value.
    EXPECT_TRUE (run (translation, MidiTranslation::absolute, std::numeric_limits<float>::quiet_NaN()).empty());
}

TEST (MidiTranslation, TemplateSurvivesAsThreeBytes)
{
    MidiTranslation translation;
    // Before a template is set, the translator already holds a complete one: controller 4 with
    // value 63.
    EXPECT_EQ (translation.getTemplate().getRawDataSize(), 3);
    EXPECT_TRUE (translation.getTemplate().isController());
    EXPECT_EQ (translation.getTemplate().getControllerNumber(), 4);
    EXPECT_EQ (translation.getTemplate().getControllerValue(), 63);

    translation.setTemplate (juce::MidiMessage::controllerEvent (3, 9, 10));
    EXPECT_EQ (translation.getTemplate().getChannel(), 3);
    EXPECT_EQ (translation.getTemplate().getControllerNumber(), 9);
}
