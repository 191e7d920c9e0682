/*
 * Checks how a parameter's value, ranges, quantisation, automation and settings travel into and
 * out of a ValueTree. The round-trip tests write one parameter into a parent tree, usually pass
 * that through XML text, and read it into a second parameter built under the same name, since the
 * element is looked up by that name. The damage tests skip the writer: elementWith builds a single
 * element by hand and the test checks what reading makes of absent, malformed or out-of-range
 * properties.
 */
#include "ParameterTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // XML attributes are text, so the returned tree holds strings where the writer stored numbers
    // and flags. Reading it back therefore also exercises the conversion from text.
    juce::ValueTree throughXml (const juce::ValueTree& tree)
    {
        return juce::ValueTree::fromXml (tree.toXmlString());
    }

    /** A frequency parameter 20..20000 Hz, centre 1000, default 440, with Beat and Pitch modes. */
    std::unique_ptr<MidiParam> makeFrequency (const juce::String& name = "Cut Off")
    {
        auto parameter = makeParameter (name, 20.0f, 20000.0f);
        parameter->setSkewForCentre (1000.0f);
        parameter->setUnits ("Hz");
        parameter->setDefaultValue (440.0f);
        // Beat and Pitch each get a range of their own, in measures and semitones, so switching
        // mode never has to squeeze a value into 20..20000.
        parameter->setModeRange (ValueModeKind::Beat, { 0.0625f, 4.0f });
        parameter->setModeRange (ValueModeKind::Pitch, { 0.0f, 24.0f });
        return parameter;
    }

    // Returns the parent rather than the element, because readValueState expects the tree that
    // contains the parameter's element and finds the child itself. The identifier is used as
    // given, so it must already be free of spaces.
    juce::ValueTree elementWith (const juce::String& identifier, std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        juce::ValueTree parent ("state");
        // The braces matter: with round brackets this line would declare a function instead of a
        // variable.
        juce::ValueTree element { juce::Identifier (identifier) };

        for (const auto& [key, value] : properties)
            element.setProperty (key, value, nullptr);

        parent.appendChild (element, nullptr);
        return parent;
    }

    TEST (ParameterState, ValueStateRoundTripsThroughXml)
    {
        auto written = makeFrequency();
        // Called while Unquantised is active, so it sets that mode's range. After either
        // quantisation call below, the same line would change another mode's range.
        written->setRange (100.0f, 5000.0f);
        written->setBeatQuantisation (4);
        written->setPitchQuantisation (2741);   // back to Pitch: beat grid cleared
        written->getValueObject()->setValue (7.0f);

        juce::ValueTree parent ("state");
        written->writeValueState (parent);
        written->writeValueState (parent);   // the same element again
        // The second write finds the existing child and updates it. Appending each time would give
        // 2 here and leave a stale copy beside the current one.
        ASSERT_EQ (parent.getNumChildren(), 1);
        // The element name is the parameter name without its space: "Cut Off" becomes "CutOff".
        EXPECT_TRUE (parent.getChildWithName ("CutOff").isValid());

        auto read = makeFrequency();
        read->readValueState (throughXml (parent));

        const auto& object = *read->getValueObject();
        EXPECT_EQ (object.unquantisedMode.currentRange.start, 100.0f);
        EXPECT_EQ (object.unquantisedMode.currentRange.end, 5000.0f);
        EXPECT_EQ (object.getPitchQuantisation(), 2741);
        EXPECT_EQ (object.getBeatQuantisation(), 0);
        EXPECT_TRUE (object.isPitchMode());
        // In Pitch mode the unit comes from the mode, not from the "Hz" set on the parameter.
        EXPECT_EQ (object.getUnits(), "semis");
        EXPECT_EQ (read->getUnitValue(), 7.0f);
    }

    TEST (ParameterState, BeatGridAndBeatRangeRoundTrip)
    {
        auto written = makeFrequency ("Delay Time");
        written->setUnits ("ms");
        written->setBeatQuantisation (4);
        // Beat is already the active mode, so this narrows the beat range and leaves the range in
        // ms alone.
        written->setRange (0.25f, 2.0f);
        written->setNormalisedValue (0.5f, false, 0.0);

        juce::ValueTree parent ("state");
        written->writeValueState (parent);

        auto read = makeFrequency ("Delay Time");
        read->setUnits ("ms");
        read->readValueState (throughXml (parent));

        const auto& object = *read->getValueObject();
        EXPECT_EQ (object.getBeatQuantisation(), 4);
        EXPECT_TRUE (object.isBeatMode());
        EXPECT_EQ (object.getUnits(), "meas");
        EXPECT_EQ (object.beatMode.currentRange.start, 0.25f);
        EXPECT_EQ (object.beatMode.currentRange.end, 2.0f);
        // The value behind proportion 0.5 depends on the beat range's mapping, so the writer's own
        // result is the reference instead of a literal.
        EXPECT_EQ (read->getUnitValue(), written->getUnitValue());

        // Back to Unquantised, the parameter's own unit returns.
        read->setBeatQuantisation (0);
        EXPECT_EQ (read->getUnits(), "ms");
    }

    TEST (ParameterState, AutomatorElementExistsExactlyWhileAutomationPlays)
    {
        auto parameter = makeFrequency();
        juce::ValueTree parent ("state");

        parameter->getOrCreateAutomator().setEnabled (true);
        parameter->setValue (0.3f);
        parameter->writeValueState (parent);

        // Copies of a ValueTree share one node, so this handle also shows what the later write
        // through parent changes.
        const auto element = parent.getChildWithName ("CutOff");
        ASSERT_TRUE (element.getChildWithName ("Automator").isValid());
        // While automation plays, "value" holds the 0..1 proportion, not Hz: 0.3 could not be a
        // frequency in a range that starts at 20.
        EXPECT_NEAR ((double) element["value"], 0.3, 1.0e-6);

        auto reader = makeFrequency();
        reader->readValueState (throughXml (parent));
        ASSERT_TRUE (reader->isAutomationPlaying());
        EXPECT_NEAR (reader->getValue(), 0.3f, 1.0e-6f);

        parameter->getAutomator()->setEnabled (false);
        // Writing with automation off must remove the child left by the first write, otherwise the
        // next reader would start the automation again.
        parameter->writeValueState (parent);
        EXPECT_FALSE (element.getChildWithName ("Automator").isValid());

        // The reader is still playing from the first read, so a missing Automator child has to
        // switch automation off, not just leave it untouched.
        reader->readValueState (parent);
        EXPECT_FALSE (reader->isAutomationPlaying());
    }

    TEST (ParameterState, SettingsHoldOnlyInversionUnlessTheValueGoesWithThem)
    {
        auto parameter = makeFrequency ("Drive");
        parameter->setInverted (true);

        juce::ValueTree settings ("settings");
        parameter->writeSettings (settings);
        const auto element = settings.getChildWithName ("Drive");
        ASSERT_TRUE (element.isValid());
        // One property and no children means the value is absent: "inverted" alone is stored by
        // default.
        EXPECT_EQ (element.getNumProperties(), 1);
        EXPECT_EQ (element.getNumChildren(), 0);
        EXPECT_TRUE ((bool) element["inverted"]);

        parameter->setStoreValueWithSettings (true);
        parameter->getValueObject()->setValue (1234.0f);
        parameter->writeSettings (settings);
        // With the option on, the value state sits one level deeper under the same name: settings
        // > Drive > Drive.
        const auto nested = element.getChildWithName ("Drive");
        ASSERT_TRUE (nested.isValid());
        EXPECT_EQ ((double) nested["value"], 1234.0);

        auto reader = makeFrequency ("Drive");
        reader->setStoreValueWithSettings (true);
        // 1234 lies outside 50..60 on purpose. The value is still restored as 1234, which shows
        // that a stored value is not limited by the current range.
        reader->setRange (50.0f, 60.0f);
        reader->readSettings (throughXml (settings));
        EXPECT_TRUE (reader->isInverted());
        EXPECT_EQ (reader->getUnitValue(), 1234.0f);
        // Ranges are not read from a nested value state.
        EXPECT_EQ (reader->getValueObject()->getCurrentRange().start, 50.0f);
    }

    // Reading also writes here: a tree without the element gets one, and the inversion set
    // beforehand falls back to false because nothing was stored for it.
    TEST (ParameterState, ReadingSettingsAddsTheElement)
    {
        auto parameter = makeFrequency ("Drive");
        juce::ValueTree settings ("settings");
        parameter->setInverted (true);
        parameter->readSettings (settings);
        EXPECT_TRUE (settings.getChildWithName ("Drive").isValid());
        EXPECT_FALSE (parameter->isInverted());
    }

    TEST (ParameterState, StoredRangesAreHeldInsideTheFullRange)
    {
        auto parameter = makeParameter ("Gain", -80.0f, 6.0f);
        // Only the lower end is stored. -200 is pulled up to the full range's -80, and the absent
        // upper end stays at 6.
        parameter->readValueState (elementWith ("Gain", { { "UnQ_Prop_CurrentRange_min", -200.0 } }));
        EXPECT_EQ (parameter->getValueObject()->getCurrentRange().start, -80.0f);
        EXPECT_EQ (parameter->getValueObject()->getCurrentRange().end, 6.0f);
    }

    TEST (ParameterState, PercentagesTakeNoBeatGrid)
    {
        auto parameter = makeParameter ("Depth", 0.0f, 100.0f);
        parameter->setUnits ("%");
        // The parameter has a valid beat range, so the refusal of the stored grid below comes from
        // the "%" unit and not from a missing range.
        parameter->setModeRange (ValueModeKind::Beat, { 0.25f, 4.0f });

        parameter->readValueState (elementWith ("Depth", { { "QIndex", 3 } }));
        EXPECT_EQ (parameter->getValueObject()->getBeatQuantisation(), 0);
        EXPECT_EQ (parameter->getUnits(), "%");
    }

    TEST (ParameterState, MissingScaleReturnsPitchModeToUnquantised)
    {
        auto parameter = makeFrequency ("Tune");
        parameter->setPitchQuantisation (4095);
        // The element exists but holds no quantisation at all. Absent keys must end Pitch mode,
        // not keep whatever mode was active before the read.
        parameter->readValueState (elementWith ("Tune", { { "units", "Hz" } }));

        EXPECT_EQ (parameter->getValueObject()->getActiveModeKind(), ValueModeKind::Unquantised);
        EXPECT_EQ (parameter->getUnits(), "Hz");
    }

    TEST (ParameterState, MissingElementRestoresTheDefaultAndTellsTheHost)
    {
        TestProcessor processor;
        HostRecorder host;
        auto& parameter = processor.add (makeFrequency());
        parameter.getValueObject()->setValue (9000.0f);
        parameter.getOrCreateAutomator().setEnabled (true);
        // Attached only after the set-up, so whatever the recorder holds afterwards was sent by
        // the read itself.
        parameter.addListener (&host);

        parameter.readValueState (juce::ValueTree ("state"));

        EXPECT_NEAR (parameter.getUnitValue(), 440.0f, 0.05f);
        EXPECT_FALSE (parameter.isAutomationPlaying());
        EXPECT_FALSE (host.values.empty());
        // host is declared after processor and is destroyed first, so it has to be detached before
        // the parameter is left with a dangling pointer.
        parameter.removeListener (&host);
    }

    TEST (ParameterState, DamagedStatesLeaveFiniteValuesInRange)
    {
        struct Case
        {
            const char* what;
            juce::var value;
            float expected;
        };

        // Unreadable and infinite values keep the present 1000, while finite numbers beyond the
        // range go to its nearest end: 1.0e12 gives 20000 and -5.0e9 gives 20. Numeric text such
        // as "150" counts as a number.
        const Case cases[] {
            { "NaN text", "nan", 1000.0f },
            { "infinite", std::numeric_limits<double>::infinity(), 1000.0f },
            { "words", "loud", 1000.0f },
            { "far above", 1.0e12, 20000.0f },
            { "far below", -5.0e9, 20.0f },
            { "number as text", "150", 150.0f },
        };

        for (const auto& c : cases)
        {
            auto parameter = makeFrequency ("Freq");
            // 1000 differs from the default 440, so the cases that expect 1000 prove that the
            // value was kept and not reset.
            parameter->getValueObject()->setValue (1000.0f);
            parameter->readValueState (elementWith ("Freq", { { "value", c.value } }));
            EXPECT_EQ (parameter->getUnitValue(), c.expected) << c.what;
        }
    }

    TEST (ParameterState, DamagedRangesAndQuantisationTakeDefaults)
    {
        auto parameter = makeFrequency ("Freq");
        parameter->setRange (100.0f, 1000.0f);

        parameter->readValueState (elementWith ("Freq", {
            { "UnQ_Prop_CurrentRange_min", "nan" },
            { "UnQ_Prop_CurrentRange_max", "inf" },
            { "QIndex", 77 },
            { "pitch_QIndex", 99999 },
            { "Beat_Prop_CurrentRange_min", "x" } }));

        const auto& object = *parameter->getValueObject();
        EXPECT_EQ (object.unquantisedMode.currentRange.start, 100.0f);
        EXPECT_EQ (object.unquantisedMode.currentRange.end, 1000.0f);
        // An index beyond the known grids is not moved to the nearest one: 77 ends as 0 in Beat
        // and 99999 as 1 in Pitch. The unreadable range ends above keep what the parameter had,
        // 100 and 1000.
        EXPECT_EQ (object.getBeatQuantisation(), 0);
        EXPECT_EQ (object.getPitchQuantisation(), 1);
        EXPECT_EQ (object.beatMode.currentRange.start, 0.0625f);
    }

    TEST (ParameterState, AnInvertedStoredRangeIsReset)
    {
        auto parameter = makeFrequency ("Freq");
        // Both ends lie inside 20..20000, so holding each one in the full range would not catch
        // this. The pair is dropped as a whole and not swapped into 300..5000.
        parameter->readValueState (elementWith ("Freq", {
            { "UnQ_Prop_CurrentRange_min", 5000.0 },
            { "UnQ_Prop_CurrentRange_max", 300.0 } }));

        const auto& range = parameter->getValueObject()->unquantisedMode.currentRange;
        EXPECT_EQ (range.start, 20.0f);
        EXPECT_EQ (range.end, 20000.0f);
    }

    TEST (ParameterState, AStopRequestEndsReadingAfterTheEnabledFlag)
    {
        struct Loader  : public juce::Thread
        {
            Loader() : juce::Thread ("Plug Load-Save Thread") {}
            void run() override
            {
                // The thread asks itself to stop before it reads, so the request is certain to be
                // pending and the result does not depend on timing.
                signalThreadShouldExit();
                parameter->readValueState (elementWith ("Freq", { { "value", 500.0 } }));
            }
            std::unique_ptr<MidiParam> parameter = makeFrequency ("Freq");
        } loader;

        // Both values are set before the thread starts. The element has no enabled flag, so the
        // flag turning true shows that reading got that far, and 1000 instead of the stored 500
        // shows that it stopped before the value.
        loader.parameter->getValueObject()->enabledValue = false;
        loader.parameter->getValueObject()->setValue (1000.0f);
        loader.startThread();
        // Joining first makes the parameter free to read from this thread and ends the thread
        // before loader is destroyed.
        ASSERT_TRUE (loader.waitForThreadToExit (5000));

        EXPECT_TRUE ((bool) loader.parameter->getValueObject()->enabledValue.getValue());
        EXPECT_EQ (loader.parameter->getUnitValue(), 1000.0f);
    }
}
