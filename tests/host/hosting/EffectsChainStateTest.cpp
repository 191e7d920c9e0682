/*
 * Saves effect chains into a value tree, loads them into other chains and compares what arrives:
 * slot counts, identities, mixes, parameter values and the handling of damaged entries. A plug-in
 * chosen for a slot arrives later, so the tests pump the message loop until the instance shows up
 * before they look at its node. The trees come from the chain's own save call, or are edited by
 * hand where a test needs values out of the ordinary.
 */
#include "host/hosting/HostingFixture.h"

#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"

namespace
{
    class EffectsChainStateTest  : public HostingFixture
    {
    protected:
        // Waits because setWanted does not deliver the instance at once. The fatal assertion needs
        // a void function, and it ends this helper, not the test that called it.
        static void choose (EffectsHost& chain, int slotIndex, const juce::PluginDescription& description)
        {
            chain.getSlot (slotIndex)->setWanted (description, true);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return chain.getPluginInstance (slotIndex) != nullptr; }));
        }

        // The effect made here lives just long enough to fill in the description. The chain gets
        // the description and creates an instance of its own from it.
        static juce::PluginDescription gainEffect()
        {
            auto effect = createInternalEffect (40);
            juce::PluginDescription description;
            effect->fillInPluginDescription (description);
            return description;
        }
    };

    TEST_F (EffectsChainStateTest, AShorterChainClearsTheSurplusSlots)
    {
        EffectsHost saved, loaded;
        // Asking for slot 2 makes slots 0 to 2 exist, so three slots are saved although one is
        // filled.
        saved.getSlot (2);
        choose (saved, 0, gainEffect());

        for (int i = 0; i < 5; ++i)
            choose (loaded, i, typeOf (TestPluginFolder::gainName));

        juce::ValueTree parent ("deck");
        saved.saveChainTo (parent);
        // The second save must reuse the child made by the first, or the parent would end up with
        // two.
        saved.saveChainTo (parent);
        EXPECT_EQ (parent.getNumChildren(), 1);

        loaded.loadChainFrom (parent);
        // Slot 1 is stored as empty, while slots 3 and 4 lie beyond the three stored ones. Both
        // kinds must lose the plug-in they had.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return loaded.getPluginInstance (3) == nullptr && loaded.getPluginInstance (4) == nullptr
                                                      && loaded.getPluginInstance (1) == nullptr; }));

        // The surplus slots are emptied, not removed, so five remain although three were stored.
        EXPECT_EQ (loaded.getNumSlots(), 5);
        ASSERT_NE (loaded.getPluginInstance (0), nullptr);
        EXPECT_EQ (loaded.getPluginInstance (0)->getName(), "Gain");
    }

    TEST_F (EffectsChainStateTest, StoredSlotCountsAreClampedToOneToTwelve)
    {
        struct Case { juce::var stored; int slots; };

        // 20 is cut to 12, 0 and -4 are raised to 1, a missing count and the text "odd" give 1 as
        // well, and 3 is within the range and stays.
        for (const auto& c : { Case { 20, 12 }, Case { 0, 1 }, Case { -4, 1 }, Case { juce::var(), 1 }, Case { "odd", 1 }, Case { 3, 3 } })
        {
            EffectsHost chain;
            juce::ValueTree parent ("deck");
            auto chainTree = parent.getOrCreateChildWithName ("effectsChain", nullptr);

            // A void value stands for a tree without the property, so nothing is set for it.
            if (! c.stored.isVoid())
                chainTree.setProperty ("numOfEffects", c.stored, nullptr);

            chain.loadChainFrom (parent);
            EXPECT_EQ (chain.getNumSlots(), c.slots) << c.stored.toString();
        }
    }

    TEST_F (EffectsChainStateTest, AnEmptySlotListWritesZeroAndOneEntry)
    {
        EffectsHost chain;
        juce::ValueTree tree ("deckEntry");
        // No slot has been asked for yet, so the chain has none. The count is written as 0, yet
        // the entry plugRef0 is there all the same.
        chain.saveSlotsTo (tree);

        EXPECT_EQ ((int) tree["numOfEffects"], 0);
        EXPECT_TRUE (tree.getChildWithName ("plugRef0").isValid());
        EXPECT_EQ (tree.getNumChildren(), 1);
    }

    TEST_F (EffectsChainStateTest, AChainComesBackWithIdentitiesMixAndEachPluginsState)
    {
        EffectsHost saved;
        choose (saved, 0, gainEffect());
        choose (saved, 1, typeOf (TestPluginFolder::twelveName));

        auto* gainNode = saved.getSlot (0)->getNode();
        auto* twelveNode = saved.getSlot (1)->getNode();
        gainNode->getParameter (0)->setUnitValue (-9.0f);
        gainNode->mixParam.setUnitValue (40.0f);
        twelveNode->mixParam.setUnitValue (70.0f);
        twelveNode->liveParam.setUnitValue (1.0f);

        twelveNode->getPlugin()->getParameters()[11]->setValueNotifyingHost (0.25f);
        // A VST3 takes parameter changes by message, so the messages must run before the state is
        // saved.
        pumpMessages (100);

        juce::ValueTree parent ("deck");
        saved.saveChainTo (parent);

        EffectsHost loaded;
        loaded.loadChainFrom (parent);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return loaded.getPluginInstance (0) != nullptr && loaded.getPluginInstance (1) != nullptr; }));
        pumpMessages (100);

        auto* gain = loaded.getSlot (0)->getNode();
        auto* twelve = loaded.getSlot (1)->getNode();

        EXPECT_EQ (gain->getPlugin()->getName(), "Gain");
        EXPECT_EQ (twelve->getPluginId(), idOf (TestPluginFolder::twelveName));
        EXPECT_FLOAT_EQ (gain->mixParam.getUnitValue(), 40.0f);
        EXPECT_FLOAT_EQ (twelve->mixParam.getUnitValue(), 70.0f);
        EXPECT_FLOAT_EQ (twelve->liveParam.getUnitValue(), 1.0f);
        EXPECT_FLOAT_EQ (twelve->enabledParam.getUnitValue(), 1.0f);
        EXPECT_FLOAT_EQ (gain->getParameter (0)->getUnitValue(), -9.0f);
        // Checked on both sides: the plug-in's own value, and the node's mirror, which must agree
        // with it after loading.
        EXPECT_NEAR (twelve->getPlugin()->getParameters()[11]->getValue(), 0.25f, 1.0e-4f);
        EXPECT_NEAR (twelve->getParameter (11)->getValue(), 0.25f, 1.0e-4f);
    }

    TEST_F (EffectsChainStateTest, DamagedEntriesLeaveTheirSlotEmptyAndTheOthersIntact)
    {
        EffectsHost saved;
        choose (saved, 0, typeOf (TestPluginFolder::gainName));
        choose (saved, 1, typeOf (TestPluginFolder::gainName));

        juce::ValueTree parent ("deck");
        saved.saveChainTo (parent);

        auto chainTree = parent.getChildWithName ("effectsChain");
        // The first entry names a plug-in that is not in the known list. The second keeps its
        // identity but has state text that cannot be decoded.
        chainTree.getChildWithName ("effect0").setProperty ("pluginName", "VST3-Nowhere-0-0", nullptr);
        chainTree.getChildWithName ("effect1").setProperty ("state", "not hex at all", nullptr);

        EffectsHost loaded;
        loaded.loadChainFrom (parent);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return loaded.getPluginInstance (1) != nullptr; }));
        // Slot 0 is expected to stay empty, which cannot be waited for. The extra time would let a
        // wrongly loaded plug-in appear before the check.
        pumpMessages (50);

        EXPECT_EQ (loaded.getPluginInstance (0), nullptr);
        // Unreadable state text does not cost the slot its plug-in.
        EXPECT_EQ (loaded.getPluginInstance (1)->getName(), TestPluginFolder::gainName);
    }
}
