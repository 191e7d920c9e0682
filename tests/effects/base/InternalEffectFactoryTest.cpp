/*
 * Checks what the factory builds for given effect numbers, and how parameter values survive being
 * saved and loaded. Two routes are covered. An inner stage writes its state into the tree of its
 * owner and reads it back directly, while a host's state block goes through a loader that finishes
 * later, so that test has to pump messages before it looks. The tests set and read values in the
 * parameter's own units through the first parameter of each effect.
 */
#include "effects/base/InnerProcessorState.h"
#include "effects/base/InternalEffectFactory.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    TEST (InternalEffectFactory, TypeFortyIsAStereoNativeGainRegisteredOnce)
    {
        auto effect = createInternalEffect (40);
        ASSERT_NE (effect, nullptr);

        EXPECT_EQ (effect->getName(), "Gain");
        EXPECT_EQ (effect->getBus (true, 0)->getName(), "In");
        EXPECT_EQ (effect->getBus (false, 0)->getName(), "Out");
        EXPECT_EQ (effect->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

        juce::PluginDescription description;
        effect->fillInPluginDescription (description);
        EXPECT_EQ (description.uniqueId, 40);
        EXPECT_EQ (description.category, "Native");

        // The count below must be 1 even after this explicit call. The Tremolo test finds its
        // parameters without making one, so effects can leave the factory already registered, and
        // a repeat must not list a parameter twice.
        registerEffectParameters (*effect);
        ASSERT_EQ (effect->getParameters().size(), 1);
        // Compares addresses, not values: the list the host sees and the effect's own array must
        // hold the same object, or host automation would move a copy.
        EXPECT_EQ (effect->getParameters()[0], static_cast<ObjectWithParamArray&> (*effect).getParameter (0));
        EXPECT_EQ (effect->getParameters()[0]->getParameterIndex(), 0);
    }

    TEST (InternalEffectFactory, TypeThirtyFourIsTheTremoloWithItsFourParameters)
    {
        auto effect = createInternalEffect (34);
        ASSERT_NE (effect, nullptr);

        EXPECT_EQ (effect->getName(), "Tremolo");
        juce::PluginDescription description;
        effect->fillInPluginDescription (description);
        EXPECT_EQ (description.uniqueId, 34);

        ASSERT_EQ (effect->getParameters().size(), 4);
        EXPECT_EQ (effect->getParameters()[1]->getName (16), "Depth");
    }

    TEST (InternalEffectFactory, NumbersWithoutABuiltEffectGiveNone)
    {
        // 9 (the wave generator) is only ever a member of other effects; 31 and 50 are no effect
        // at all; 0 and -1 are out of range.
        for (const auto number : { 9, 31, 50, 0, -1 })
            EXPECT_EQ (createInternalEffect (number), nullptr) << number;
    }

    //==============================================================================
    /** A second kind of inner stage, with a name that needs reducing and a setting of its own. */
    class TestStage  : public InternalEffect
    {
    public:
        TestStage() : InternalEffect ("Test FX-2", 999)
        {
            // The parameter has to be added before the registration, which can only pass on what
            // the array already holds.
            addParameter (std::make_unique<MidiParam> ("Depth", juce::NormalisableRange<float> (0.0f, 10.0f)));
            registerEffectParameters (*this);
        }

        void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        void saveExtraState (juce::ValueTree tree) override       { tree.setProperty ("mode", mode, nullptr); }
        // A tree without this property yields an empty var, which converts to 0, so loading such a
        // tree resets the mode.
        void restoreExtraState (juce::ValueTree tree) override    { mode = tree["mode"]; }

        int mode = 0;
    };

    MidiParam& firstParameter (InternalPlugin& plugin)
    {
        // The result is dereferenced unchecked, so the plug-in must have at least one parameter.
        return *static_cast<ObjectWithParamArray&> (plugin).getParameter (0);
    }

    TEST (InnerProcessorState, LaterSavedStagesComeFirstAndBothLoadBack)
    {
        auto gain = createInternalEffect (40);
        TestStage stage;

        firstParameter (*gain).setUnitValue (-6.0f);
        firstParameter (stage).setUnitValue (7.0f);
        stage.mode = 3;

        juce::ValueTree owner ("Owner");
        owner.appendChild (juce::ValueTree ("OwnParameter"), nullptr);
        // Each append puts its child at the front: the gain goes in before OwnParameter, then the
        // stage before the gain, giving TestFX2, Gain, OwnParameter. The child's type is the
        // effect's name without characters such as the space and hyphen of "Test FX-2".
        appendPluginState (*gain, owner);
        appendPluginState (stage, owner);

        ASSERT_EQ (owner.getNumChildren(), 3);
        EXPECT_EQ (owner.getChild (0).getType().toString(), "TestFX2");
        EXPECT_EQ (owner.getChild (1).getType().toString(), "Gain");
        EXPECT_EQ (owner.getChild (2).getType().toString(), "OwnParameter");

        auto freshGain = createInternalEffect (40);
        TestStage freshStage;
        // Loading finds the child by type, not by position: the gain is loaded first although its
        // child is second.
        loadPluginState (*freshGain, owner);
        loadPluginState (freshStage, owner);

        EXPECT_FLOAT_EQ (firstParameter (*freshGain).getUnitValue(), -6.0f);
        EXPECT_FLOAT_EQ (firstParameter (freshStage).getUnitValue(), 7.0f);
        EXPECT_EQ (freshStage.mode, 3);
    }

    TEST (InnerProcessorState, AMissingChildChangesNothing)
    {
        auto gain = createInternalEffect (40);
        firstParameter (*gain).setUnitValue (-3.0f);

        loadPluginState (*gain, juce::ValueTree ("Owner"));
        EXPECT_FLOAT_EQ (firstParameter (*gain).getUnitValue(), -3.0f);
    }
}

namespace
{
    // The host's state reaches an effect through the plug-in base's load-save thread.
    TEST (InternalEffectState, HostStateRoundTripsAndDamagedBytesChangeNothing)
    {
        auto saved = createInternalEffect (40);
        firstParameter (*saved).setUnitValue (-12.0f);

        juce::MemoryBlock state;
        saved->getStateInformation (state);

        auto loaded = createInternalEffect (40);
        // Without the first pump the effect might not be busy yet, and the wait would end before
        // the load had begun.
        const auto restore = [&loaded] (const void* data, int size)
        {
            loaded->setStateInformation (data, size);
            pumpMessages (20);  // the load request arrives as a change message
            return pumpMessagesUntil ([&loaded] { return ! loaded->isBusyLoading(); });
        };

        ASSERT_TRUE (restore (state.getData(), (int) state.getSize()));
        EXPECT_FLOAT_EQ (firstParameter (*loaded).getUnitValue(), -12.0f);

        // Moved away from the saved -12, so that a damaged block applied even in part would show;
        // 3 must survive all three attempts.
        firstParameter (*loaded).setUnitValue (3.0f);
        juce::MemoryBlock damaged (state);
        damaged.setSize (state.getSize() / 2);
        ASSERT_TRUE (restore (damaged.getData(), (int) damaged.getSize()));
        ASSERT_TRUE (restore ("\xff\xff\xff\xff", 4));
        ASSERT_TRUE (restore (nullptr, 0));
        EXPECT_FLOAT_EQ (firstParameter (*loaded).getUnitValue(), 3.0f);
    }
}
