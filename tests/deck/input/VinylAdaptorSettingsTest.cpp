/*
 * Saves a vinyl adaptor's settings into a deck's tree, loads them into another adaptor and
 * compares the two. The wrapper type decides whether the input channel takes part, so the tests
 * that depend on it fix the type first. Further tests load trees with missing or unusable values;
 * the effect of a bad type or channel shows only once a block of audio has run.
 */
#include "deck/input/VinylAdaptor.h"
#include "support/TemporaryAppData.h"
#include "support/deck/ScopedWrapperType.h"

#include <gtest/gtest.h>

namespace
{
    class VinylAdaptorSettings  : public ::testing::Test
    {
    protected:
        /** The deck's settings as they come back from the settings file. */
        static juce::ValueTree throughXml (const juce::ValueTree& tree)
        {
            // XML keeps text only, so a number such as channel 2 comes back as the string "2" and
            // the loading code has to convert it.
            return juce::ValueTree::fromXml (tree.toXmlString());
        }

        static juce::ValueTree deckWith (const juce::NamedValueSet& properties)
        {
            juce::ValueTree deck ("turntable0");
            juce::ValueTree element ("VinylAdaptor");

            // The values keep their own types here, so a test can store a string or a huge double
            // where an int is expected.
            for (const auto& property : properties)
                element.setProperty (property.name, property.value, nullptr);

            deck.appendChild (element, nullptr);
            return deck;
        }

        /** A two-channel block of silence, enough to let the adaptor check its input pair. */
        static void runOneBlock (VinylAdaptor& adaptor)
        {
            juce::AudioBuffer<float> block (2, 64);
            block.clear();
            juce::MidiBuffer midi;
            adaptor.processInput (block, midi);
        }

        TemporaryAppData appData;
    };

    // The flags, the type and the channel differ from what a load without stored keys gives
    // (enabled, filters on, type 0, channel -1), so a setting that is not restored shows up.
    void changeEverything (VinylAdaptor& a)
    {
        a.setEnabled (false);
        a.setTimecodeType (3);
        a.setInputChannel (2);
        a.getCutoffParam().setUnitValue (-35.0f);
        a.getSharpnessParam().setUnitValue (80.0f);
        a.getBendParam().setUnitValue (150.0f);
        a.getAvgSizeParam().setUnitValue (50.0f);
        a.getRmsSizeParam().setUnitValue (20.0f);
        a.getThresholdParam().setUnitValue (0.01f);
        // 12 dB lies inside the range before loading, which ends at 20, and inside the 0 to 40
        // that loading sets, so it comes back unchanged.
        a.getInputGainParam().setUnitValue (12.0f);
        a.setNoiseFilterOn (false);
        a.setControlFilterOn (false);
    }
}

TEST_F (VinylAdaptorSettings, StandaloneRoundTripRestoresEverySetting)
{
    // Has to stay in scope for the whole test: a plug-in would neither store the channel nor load
    // it.
    const auto standalone = ScopedWrapperType::standalone();
    juce::ValueTree deck ("turntable0");

    {
        // Gone before the loading starts, so the values can travel through the tree alone.
        VinylAdaptor saved (nullptr);
        changeEverything (saved);
        saved.getFreqParam().setUnitValue (120.0f);
        saved.saveSettings (deck);
    }

    const auto element = deck.getChildWithName ("VinylAdaptor");
    ASSERT_TRUE (element.isValid());
    EXPECT_EQ ((int) element["channel"], 2);
    EXPECT_EQ ((int) element["Vtype"], 3);

    // These keys have no spaces, unlike display names such as "RMS Size"; an XML tag cannot hold
    // one.
    for (const auto* stored : { "Cutoff", "Sharpness", "Bend", "AvgSize", "RMSSize", "Threshold", "Volume" })
        EXPECT_TRUE (element.getChildWithName (stored).isValid()) << stored;

    // The control filter's parameters are not part of the stored set-up.
    EXPECT_FALSE (element.getChildWithName ("Freq").isValid());
    EXPECT_FALSE (element.getChildWithName ("BW").isValid());

    VinylAdaptor loaded (nullptr);
    loaded.loadSettings (throughXml (deck));

    EXPECT_FALSE (loaded.isEnabled());
    EXPECT_EQ (loaded.getDecoder().getTimecodeType(), 3);
    EXPECT_EQ (loaded.getInputChannel(), 2);
    EXPECT_NEAR (loaded.getCutoffParam().getUnitValue(), -35.0f, 1.0e-4f);
    EXPECT_NEAR (loaded.getSharpnessParam().getUnitValue(), 80.0f, 1.0e-4f);
    EXPECT_NEAR (loaded.getBendParam().getUnitValue(), 150.0f, 1.0e-3f);
    EXPECT_NEAR (loaded.getAvgSizeParam().getUnitValue(), 50.0f, 1.0e-3f);
    EXPECT_NEAR (loaded.getRmsSizeParam().getUnitValue(), 20.0f, 1.0e-4f);
    EXPECT_NEAR (loaded.getThresholdParam().getUnitValue(), 0.01f, 1.0e-6f);
    EXPECT_NEAR (loaded.getInputGainParam().getUnitValue(), 12.0f, 1.0e-4f);
    EXPECT_FALSE (loaded.isNoiseFilterOn());
    EXPECT_FALSE (loaded.isControlFilterOn());
    // The 120 Hz set before saving were not stored, so the new adaptor still has its start value.
    EXPECT_NEAR (loaded.getFreqParam().getUnitValue(), 50.0f, 1.0e-4f);
}

TEST_F (VinylAdaptorSettings, LoadingGivesTheInputGainTheRangeZeroToForty)
{
    juce::ValueTree deck ("turntable0");

    {
        VinylAdaptor saved (nullptr);
        // Possible here because the range reaches down to -60 dB until settings are loaded.
        saved.getInputGainParam().setUnitValue (-20.0f);
        saved.saveSettings (deck);
    }

    VinylAdaptor loaded (nullptr);
    loaded.loadSettings (deck);
    auto& gain = loaded.getInputGainParam();

    EXPECT_EQ (gain.getNormalisableRange().start, 0.0f);
    EXPECT_EQ (gain.getNormalisableRange().end, 40.0f);
    EXPECT_EQ (gain.getValueObject()->getCurrentRange().start, 0.0f);
    EXPECT_EQ (gain.getValueObject()->getCurrentRange().end, 40.0f);
    EXPECT_EQ (gain.getDefaultValue(), 0.0f);

    // A stored attenuation lands on the new range's lower end.
    EXPECT_EQ (gain.getUnitValue(), 0.0f);
}

TEST_F (VinylAdaptorSettings, PlugInStoresNoChannelAndLoadsTheFirstPair)
{
    const auto plugIn = ScopedWrapperType::plugIn();
    juce::ValueTree deck ("turntable0");

    VinylAdaptor saved (nullptr);
    saved.saveSettings (deck);
    EXPECT_FALSE (deck.getChildWithName ("VinylAdaptor").hasProperty ("channel"));

    VinylAdaptor loaded (nullptr);
    // The stored 4 is ignored, since a plug-in uses the first pair.
    loaded.loadSettings (deckWith ({ { "channel", 4 } }));
    EXPECT_EQ (loaded.getInputChannel(), 0);
}

TEST_F (VinylAdaptorSettings, MissingKeysTakeTheirDefaultsAndTheElementIsCreated)
{
    const auto standalone = ScopedWrapperType::standalone();
    juce::ValueTree deck ("turntable0");

    VinylAdaptor loaded (nullptr);
    // Both are switched off first, so that the true values below can only come from
    // loadSettings().
    loaded.setNoiseFilterOn (false);
    loaded.setEnabled (false);
    loaded.loadSettings (deck);

    EXPECT_TRUE (deck.getChildWithName ("VinylAdaptor").isValid());
    EXPECT_TRUE (loaded.isNoiseFilterOn());
    EXPECT_TRUE (loaded.isControlFilterOn());
    EXPECT_TRUE (loaded.isEnabled());
    EXPECT_EQ (loaded.getDecoder().getTimecodeType(), 0);
    // Without a stored channel the standalone gets -1, where the plug-in gets 0.
    EXPECT_EQ (loaded.getInputChannel(), -1);
}

TEST_F (VinylAdaptorSettings, BadStoredTypeOrChannelDecodesNothingOrFallsBackToTheFirstPair)
{
    const auto standalone = ScopedWrapperType::standalone();

    struct BadCase
    {
        const char* description;
        juce::var type, channel;
        // The pair is checked against the block that arrives: 100000 does not fit two channels and
        // becomes 0, which decodes. A negative channel such as -7 is not replaced and decodes
        // nothing.
        int channelAfterOneBlock;
        bool decodes;
    };

    const BadCase cases[] = {
        { "type not a number",      "ms pinky", 0,                 0,  false },
        { "type out of range",      12,         0,                 0,  false },
        { "type negative",          -3,         0,                 0,  false },
        { "channel negative",       1,          -7,                -7, false },
        { "channel not a number",   1,          "left",            -1, false },
        { "channel beyond int",     1,          1.0e12,            -1, false },
        { "channel beyond block",   1,          100000,            0,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        VinylAdaptor adaptor (nullptr);
        adaptor.loadSettings (deckWith ({ { "Vtype", c.type }, { "channel", c.channel } }));
        adaptor.prepare (44100.0, 64);
        runOneBlock (adaptor);

        EXPECT_EQ (adaptor.getInputChannel(), c.channelAfterOneBlock);
        // A decoded block gives one speed for each of its 64 samples; an empty output means that
        // nothing was decoded.
        EXPECT_EQ (adaptor.getDecoder().getSpeedOutput().size(), c.decodes ? 64u : 0u);
    }
}
