/*
 * Checks the parameters a deck comes with against a fixed table, then the properties the table has
 * no column for: skew, colour and the MIDI-off state. DeckFixture supplies the deck, and its param
 * (index) reaches the deck's parameter array. No test here sets a parameter, so the values
 * compared are those the fixture's deck already holds.
 */
#include "support/deck/DeckFixture.h"

namespace
{
    struct ExpectedParameter
    {
        int index;
        const char* identifier;
        const char* displayName;
        // All three are in the parameter's own unit. The value also yields the expected default:
        // Sensitivity gives (100 - 1) / (200 - 1), about 0.497, because its skew plays no part
        // there.
        float minimum, maximum, value;
        int midiMode;
        const char* units;
    };

    // Numbered runs appear by their first and last member only, so 25 rows stand for 43
    // parameters. An entry added or removed inside a run still shows, because it shifts the run's
    // last row, such as Cue8 at 21.
    const ExpectedParameter expectedParameters[] =
    {
        { 0, "Play", "Play", 0, 1, 1, 1, "" },              { 1, "Stop", "Stop", 0, 1, 0, 0, "" },
        { 2, "syncTrigger", "Sync", 0, 1, 0, 1, "" },       { 3, "slipMode", "Sync Lock", 0, 1, 1, 1, "" },
        { 4, "FF", "FF", 0, 1, 0, 0, "" },                  { 5, "Rew", "Rew", 0, 1, 0, 0, "" },
        { 6, "PlaySpeed", "Play Speed", -12, 12, 0, 0, "semis" },
        { 7, "Touch", "Touch", 0, 1, 0, 2, "" },            { 8, "freqTarget", "Scratch", -16, 16, 1, 0, "" },
        { 9, "UseTicks", "Use Ticks", 0, 1, 1, 0, "" },
        { 10, "TickForward", "Tick Forward", 0, 1, 0, 2, "" }, { 11, "TickBack", "Tick Back", 0, 1, 0, 2, "" },
        { 12, "TempoShift", "Tempo Shift", 0.5f, 2, 1, 0, "" }, { 13, "PitchShift", "Pitch Shift", 0.5f, 2, 1, 0, "" },
        { 14, "Cue1", "1", 0, 1, 0, 2, "" },                { 21, "Cue8", "8", 0, 1, 0, 2, "" },
        { 22, "ClearCue1", "X", 0, 1, 0, 2, "" },           { 29, "ClearCue8", "X", 0, 1, 0, 2, "" },
        { 30, "SliceTrigger", "Slice Trigger", 0, 1, 0, 0, "" },
        { 31, "SliceLength", "Slice Length", 1.0f / 64, 16, 1.0f / 64, 0, "meas" },
        { 32, "SliceOffset", "Slice Offset", 0, 1, 0, 0, "" },
        { 33, "Slice1", "1", 0, 1, 0, 2, "" },              { 40, "Slice8", "8", 0, 1, 0, 2, "" },
        { 41, "Sensitivity", "Sensitivity", 1, 200, 100, 0, "%" },
        { 42, "Friction", "Friction", 0.01f, 1, 0.5f, 0, "" },
    };
}

using TurntableParametersTest = DeckFixture;

TEST_F (TurntableParametersTest, TheArrayHoldsTheFortyThreeParametersInTableOrder)
{
    // An ASSERT, because the rows below go up to index 42 and a shorter array must not be read
    // past its end. The qualified call takes this base class's count without virtual dispatch.
    ASSERT_EQ (deck->ObjectWithParamArray::getNumParameters(), 43);

    for (const auto& expected : expectedParameters)
    {
        // The same checks run for each row, so a failure message needs the index to tell which row
        // it came from.
        SCOPED_TRACE (expected.index);
        auto& parameter = param (expected.index);
        const auto& range = parameter.getNormalisableRange();

        EXPECT_EQ (parameter.getIdentifierText(), expected.identifier);
        EXPECT_EQ (parameter.getName (100), expected.displayName);
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        EXPECT_FLOAT_EQ (parameter.getUnitValue(), expected.value);
        // Defaults are kept as a linear share of the range.
        EXPECT_NEAR (parameter.getDefaultValue(), (expected.value - expected.minimum) / (expected.maximum - expected.minimum), 1.0e-6f);
        EXPECT_EQ (parameter.getMidiMode(), expected.midiMode);
        EXPECT_EQ (parameter.getUnits(), expected.units);
    }
}

TEST_F (TurntableParametersTest, SkewsColoursAndTheTickParametersOwnMidi)
{
    // Half of the control's travel gives 25, where an unskewed range would give 100.5. Friction
    // likewise gives 0.2 in place of 0.505, which leaves finer control at the low end.
    EXPECT_NEAR (param (Turntable::sensitivityIndex).getNormalisableRange().convertFrom0to1 (0.5f), 25.0f, 1.0e-3f);
    EXPECT_NEAR (param (Turntable::frictionIndex).getNormalisableRange().convertFrom0to1 (0.5f), 0.2f, 1.0e-5f);
    EXPECT_FLOAT_EQ ((float) param (Turntable::tempoShiftIndex).getNormalisableRange().skew, 0.5f);
    EXPECT_FLOAT_EQ ((float) param (Turntable::sliceLengthIndex).getNormalisableRange().skew, 0.2f);

    EXPECT_EQ (param (Turntable::syncIndex).getValueObject()->getColour(), juce::Colour (0xffdaa520));
    EXPECT_EQ (param (Turntable::firstCueIndex).getValueObject()->getColour(), juce::Colour (0xff00ff00));
    // The hue moves on by a twelfth per cue, starting from green at 1/3, so the fifth cue lands on
    // 2/3, which is blue. The tolerance absorbs the rounding of 8-bit colour channels.
    EXPECT_NEAR (param (Turntable::firstCueIndex + 4).getValueObject()->getColour().getHue(), 1.0f / 3.0f + 4.0f / 12.0f, 1.0e-2f);
    EXPECT_NEAR (param (Turntable::firstClearCueIndex).getValueObject()->getColour().getBrightness(), 0.2f, 1.0e-2f);

    // Touch shares MIDI mode 2 with both tick parameters in the table, so being switched off for
    // MIDI is a state apart from the mode.
    EXPECT_TRUE (param (Turntable::tickForwardIndex).isMidiOff());
    EXPECT_TRUE (param (Turntable::tickBackIndex).isMidiOff());
    EXPECT_FALSE (param (Turntable::touchIndex).isMidiOff());
    EXPECT_EQ (deck->getNode().muteParam->getMidiMode(), 2);
}

TEST_F (TurntableParametersTest, FreqShiftLivesOutsideTheArray)
{
    const auto& range = deck->currentSpeedDisplay.getNormalisableRange();
    EXPECT_EQ (range.start, -16.0f);
    EXPECT_EQ (range.end, 16.0f);
    EXPECT_EQ (freqShift(), 1.0f);

    // FreqShift has the same range and value as the array's freqTarget, so only the identifier
    // tells them apart here.
    for (int i = 0; i < deck->ObjectWithParamArray::getNumParameters(); ++i)
        EXPECT_NE (param (i).getIdentifierText(), "FreqShift");
}

TEST_F (TurntableParametersTest, NameAndHostAreNamedAfterTheDeck)
{
    EXPECT_EQ (deck->getName(), "Turntable");
    // The shown number is the index plus one, so index 0 gives "Turntable 1". Input channel names
    // count from one in the same way.
    EXPECT_EQ (deck->getEffectsHost().hostName.toString(), "Turntable 1");
    EXPECT_EQ (deck->createEditor(), nullptr);
    EXPECT_EQ (deck->getInputChannelName (0), "1");
    EXPECT_EQ (deck->indexInManager(), 0);
}
