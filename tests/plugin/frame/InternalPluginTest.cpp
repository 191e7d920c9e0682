/*
 * Tests the common behaviour of a plug-in processor through a fixture that supplies a fresh one
 * for each test. They cover its description, bus layouts, standard parameters and the dirty mark
 * of its preset. The later tests follow live mode, in which touching a parameter switches the
 * plug-in on and letting go of the last one switches it off. Parameter values are read in their
 * own units, such as dB or percent, and gestures are reported by parameter index.
 */
#include "TestProcessor.h"

namespace
{
    using InternalPluginTest = ProcessorFixture;

    juce::PluginDescription describe (const InternalPlugin& plugin)
    {
        juce::PluginDescription description;
        plugin.fillInPluginDescription (description);
        return description;
    }

    /** Sets the framework's wrapper type for a scope, as a plug-in or standalone build would. */
    struct ScopedWrapperType
    {
        // The old type is saved in the initialiser list, before the body overwrites the global.
        // The destructor puts it back even when a fatal check leaves the test early, so later
        // tests do not inherit it.
        explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
            : previous (juce::PluginHostType::jucePlugInClientCurrentWrapperType)
        {
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        }

        ~ScopedWrapperType()    { juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous; }

        juce::AudioProcessor::WrapperType previous;
    };
}

TEST_F (InternalPluginTest, DescribesItselfAsANativePlugin)
{
    processor->uniqueId = 42;
    const auto description = describe (*processor);

    EXPECT_EQ (description.name, "TestProcessor");
    EXPECT_EQ (description.fileOrIdentifier, "TestProcessor");
    EXPECT_EQ (description.pluginFormatName, "custom");
    EXPECT_EQ (description.category, "Native");
    EXPECT_EQ (description.manufacturerName, "Velmora Software");
    EXPECT_EQ (description.version, "8.0.9");
    EXPECT_EQ (description.uniqueId, 42);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_FALSE (description.isInstrument);

    // A newly made processor has -1 until an id is assigned, so the 42 above came from the test.
    EXPECT_EQ (TestProcessor().uniqueId, -1);
}

TEST_F (InternalPluginTest, IsAnInstrumentWithoutInputsOrInTheStandaloneProgram)
{
    TestProcessor generator (TestProcessor::outputOnlyBuses());
    EXPECT_TRUE (describe (generator).isInstrument);

    // Set after the first check, so that one rests on the missing inputs alone. The fixture's
    // processor has two inputs and counts as an instrument here because of the wrapper type.
    const ScopedWrapperType standalone (juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_TRUE (describe (*processor).isInstrument);
}

TEST_F (InternalPluginTest, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;

    // Equal input and output are needed but not sufficient: disabled and 5.1 pairs match and are
    // still refused.
    const struct { Set input, output; bool supported; } cases[] = {
        { Set::mono(),            Set::mono(),            true },
        { Set::stereo(),          Set::stereo(),          true },
        { Set::mono(),            Set::stereo(),          false },
        { Set::disabled(),        Set::disabled(),        false },
        { Set::create5point1(),   Set::create5point1(),   false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);

        EXPECT_EQ (processor->isBusesLayoutSupported (layout), c.supported) << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST_F (InternalPluginTest, NullPlayHeadKeepsTheStoredOne)
{
    processor->setPlayHead (nullptr);
    // A null play head is ignored, so the pointer stored earlier stays in place.
    EXPECT_EQ (processor->getPlayHead(), &hostPlayHead);
}

TEST_F (InternalPluginTest, StandardParametersHaveTheirIdentitiesAndRanges)
{
    // The value column is the starting value in the parameter's unit, not the normalised one. Gain
    // starts at 0 dB, the middle of -20 to 20, and Mix at 100 %.
    const struct { MidiParam& parameter; const char* identifier; const char* name; float start, end, value; const char* units; } cases[] = {
        { processor->enabledParam, "intPlugEnabled", "Enabled", 0.0f,   1.0f,   1.0f,   "" },
        { processor->gainParam,    "Gain",           "Gain",    -20.0f, 20.0f,  0.0f,   "dB" },
        { processor->mixParam,     "Mix",            "Mix",     0.0f,   100.0f, 100.0f, "%" },
        { processor->liveParam,    "live",           "Live",    0.0f,   1.0f,   0.0f,   "" },
    };

    for (const auto& c : cases)
    {
        // Adds the parameter's name to a failure message, since the checks below are the same for
        // every row.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.parameter.getIdentifierText(), c.identifier);
        EXPECT_EQ (c.parameter.getDisplayName(), c.name);
        EXPECT_EQ (c.parameter.getNormalisableRange().start, c.start);
        EXPECT_EQ (c.parameter.getNormalisableRange().end, c.end);
        EXPECT_EQ (c.parameter.getUnitValue(), c.value);
        EXPECT_EQ (c.parameter.getUnits(), c.units);
    }

    EXPECT_EQ (processor->liveParam.getValueObject()->getColour(), juce::Colour (0xffadd8e6));
    EXPECT_EQ (processor->enabledParam.getValueObject()->getColour().getAlpha(), 0x80);
}

TEST_F (InternalPluginTest, ParameterNamesAreCutToTenCharacters)
{
    // The name has 16 characters. The first ten include the space after "Resonance", which is
    // kept.
    processor->addTestParameter ("Resonance Amount")->setName ("Resonance Amount");

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    EXPECT_EQ (processor->getParameterName (0, 3), "Resonance ");
    // The requested length has no effect: 3 and 100 both give ten characters. An index outside the
    // parameters gives an empty name.
    EXPECT_EQ (processor->getParameterName (0, 100), "Resonance ");
    EXPECT_EQ (processor->getParameterName (1, 10), "");
    EXPECT_EQ (processor->getParameterName (-1, 10), "");
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

//==============================================================================
TEST_F (InternalPluginTest, ParameterPropertiesOfTheStateMarkThePresetDirty)
{
    processor->addTestParameter ("Cutoff");
    processor->addTestParameter ("Morph")->setMetaParameter (true);

    // A new processor starts clean; properties that are no plain parameter leave it so.
    ASSERT_TRUE (processor->presetInfo.hasProperty ("dirty"));
    processor->stateTree.setProperty ("Other", 1, nullptr);
    // "Morph" is a meta parameter, so its property does not count as an edit of the preset, and
    // "Other" belongs to no parameter at all.
    processor->stateTree.setProperty ("Morph", 1, nullptr);
    EXPECT_FALSE ((bool) processor->presetInfo["dirty"]);

    // An ordinary parameter's property is enough to set the mark.
    processor->stateTree.setProperty ("Cutoff", 0.5, nullptr);
    EXPECT_TRUE ((bool) processor->presetInfo["dirty"]);
}

//==============================================================================
TEST_F (InternalPluginTest, LiveModeEnablesThePluginExactlyWhileAParameterIsTouched)
{
    processor->liveParam.setUnitValue (1.0f);

    // Two touches overlap. Releasing the first leaves index 1 held, so the plug-in has to stay on
    // until that is released too.
    processor->parameterGestureChanged (0, true);
    processor->parameterGestureChanged (1, true);
    processor->parameterGestureChanged (0, false);
    EXPECT_EQ (processor->enabledParam.getUnitValue(), 1.0f);

    processor->parameterGestureChanged (1, false);
    EXPECT_EQ (processor->enabledParam.getUnitValue(), 0.0f);
    EXPECT_TRUE (processor->activeGestures.isEmpty());

    // The rule's own gesture on "Enabled" leaves no touch behind.
    EXPECT_FALSE ((bool) processor->enabledParam.getValueObject()->gestureValue.getValue());

    // Starts from the off state left by the last release, so this shows a touch switching the
    // plug-in on. The list then holds the touched index.
    processor->parameterGestureChanged (3, true);
    EXPECT_EQ (processor->enabledParam.getUnitValue(), 1.0f);
    EXPECT_EQ (processor->activeGestures, juce::Array<int> { 3 });
}

TEST_F (InternalPluginTest, GesturesDoNothingOutsideLiveMode)
{
    // Without live mode a complete touch and release leaves the plug-in on.
    processor->parameterGestureChanged (0, true);
    processor->parameterGestureChanged (0, false);
    EXPECT_EQ (processor->enabledParam.getUnitValue(), 1.0f);

    // The opposite start: switched off by hand, it must not be woken by a touch.
    processor->enabledParam.setUnitValue (0.0f);
    processor->parameterGestureChanged (2, true);
    EXPECT_EQ (processor->enabledParam.getUnitValue(), 0.0f);
}

TEST_F (InternalPluginTest, LiveModeChangesColourAndButtonMode)
{
    // Starting from off shows that entering live mode leaves the enabled state alone; just the
    // colour, the MIDI mode and the live switch change.
    processor->enabledParam.setUnitValue (0.0f);
    processor->setLiveMode (true);

    EXPECT_EQ (processor->enabledParam.getValueObject()->getColour(), juce::Colour (0xffadd8e6));
    EXPECT_EQ (processor->enabledParam.getMidiMode(), 2);
    EXPECT_EQ (processor->liveParam.getUnitValue(), 1.0f);
    EXPECT_EQ (processor->enabledParam.getUnitValue(), 0.0f);

    // Leaving live mode while off switches the plug-in on.
    processor->setLiveMode (false);
    // Colour and MIDI mode take different values from those of live mode, 1 in place of 2.
    EXPECT_EQ (processor->enabledParam.getValueObject()->getColour(), juce::Colour (0xffffd700));
    EXPECT_EQ (processor->enabledParam.getMidiMode(), 1);
    EXPECT_EQ (processor->liveParam.getUnitValue(), 0.0f);
    EXPECT_EQ (processor->enabledParam.getUnitValue(), 1.0f);
}

TEST_F (InternalPluginTest, TheLiveSwitchAppliesLiveModeThroughItsChangeMessage)
{
    processor->liveParam.setUnitValue (1.0f);
    // The switch takes effect through a message, so the loop has to run before the mode is
    // checked. Mode 2 is what a direct call to setLiveMode (true) gives in the test above.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (processor->enabledParam.getMidiMode(), 2);
}
