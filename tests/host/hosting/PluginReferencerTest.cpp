/*
 * Drives a chain slot through plug-in choices, unloads and stored chain entries, then checks which
 * plug-in its node holds. Choices take effect later, on the message loop, so the tests set a wish
 * and pump messages until the node shows it. Where nothing should change there is no condition to
 * wait for, and a fixed 50 is pumped instead. The last two tests leave the fixture aside and check
 * how a reference follows, loses or stays locked to its chain.
 */
#include "host/hosting/HostingFixture.h"

#include "appdata/InternalEffectCatalogue.h"
#include "host/chain/EffectsHost.h"
#include "host/hosting/EffectsReferencer.h"

namespace
{
    class PluginReferencerTest  : public HostingFixture
    {
    protected:
        // The result of the wait is dropped, so a plug-in that does not arrive in time fails only
        // at the caller's next check. If the slot already holds this uniqueId, the wait ends at
        // once.
        void choose (const juce::PluginDescription& description)
        {
            slot().setWanted (description, true);
            pumpMessagesUntil ([&] { return slot().getNode()->getPluginDescription().uniqueId == description.uniqueId; });
        }

        PluginReferencer& slot()        { return *chain.getSlot (0); }

        // Finds the entry by type number, not by position, so the catalogue can be reordered.
        // Without a match the description is empty.
        static juce::PluginDescription gainEffect()
        {
            for (const auto& entry : InternalEffectCatalogue::entries)
                if (entry.typeNumber == 40)
                    return InternalEffectCatalogue::describe (entry);

            return {};
        }

        // Counts by format name, which leaves internal effects out of the total.
        int countVst3Types() const
        {
            auto count = 0;

            for (const auto& type : shared->knownPluginList.getTypes())
                count += type.pluginFormatName == "VST3" ? 1 : 0;

            return count;
        }

        // Declared in the derived class, so it is destroyed before the members of HostingFixture.
        EffectsHost chain;
    };

    TEST_F (PluginReferencerTest, SlotParametersKeepTheirIdentitiesAndResetWhenUnloaded)
    {
        for (int i = 0; i < 10; ++i)
        {
            // The identifier joins slot and parameter index: parameter 3 of slot 0 is "FX0.3".
            EXPECT_EQ (slot().getParameter (i)->getParameterID(), "FX0." + juce::String (i));
            EXPECT_EQ (slot().getParameter (i)->getName (100), "Param 0." + juce::String (i));
        }

        EXPECT_EQ (chain.getSlot (2)->getParameter (3)->getParameterID(), "FX2.3");

        choose (typeOf (TestPluginFolder::twelveName));
        ASSERT_NE (slot().getNode()->getPlugin(), nullptr);
        EXPECT_EQ (slot().getParameter (0)->getName (100), "Level");

        // Nothing is pumped before the next check, so this unload has to be complete when the call
        // returns, unlike clearSelection().
        slot().unloadAndReset();
        EXPECT_EQ (slot().getNode()->getPlugin(), nullptr);

        // The reset names are not the initial ones: parameter 4 starts as "Param 0.4" and ends as
        // "p.4".
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (slot().getParameter (i)->getName (100), "p." + juce::String (i));
    }

    TEST_F (PluginReferencerTest, AnUnloadIsPendingFromTheClearedChoiceUntilTheSlotIsEmpty)
    {
        choose (gainEffect());
        ASSERT_NE (slot().getNode()->getPlugin(), nullptr);
        EXPECT_FALSE (slot().isUnloadPending());

        slot().clearSelection();
        EXPECT_TRUE (slot().isUnloadPending());
        // The old plug-in stays in the node until messages run; only the pending flag has changed
        // so far.
        EXPECT_NE (slot().getNode()->getPlugin(), nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return slot().getNode()->getPlugin() == nullptr; }));
        EXPECT_FALSE (slot().isUnloadPending());

        // A new choice made before the unload happened replaces it.
        choose (gainEffect());
        slot().clearSelection();
        // Must follow clearSelection() without pumping in between, or the unload would already
        // have run.
        slot().setWanted (typeOf (TestPluginFolder::gainName), true);
        EXPECT_FALSE (slot().isUnloadPending());
        // The internal gain is still loaded here, so waiting for a non-null plug-in alone would
        // end at once. isNative() tells the old one from the scanned one.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! slot().getNode()->isNative() && slot().getNode()->getPlugin() != nullptr; }));
        EXPECT_FALSE (slot().isUnloadPending());
    }

    TEST_F (PluginReferencerTest, ChoosingTheSamePluginAgainKeepsItsInstance)
    {
        choose (typeOf (TestPluginFolder::gainName));
        auto* instance = slot().getNode()->getPlugin();
        ASSERT_NE (instance, nullptr);

        choose (typeOf (TestPluginFolder::gainName));
        // The second choose() returns at once because the uniqueId already matches, so this gives
        // a needless reload time to show.
        pumpMessages (50);
        EXPECT_EQ (slot().getNode()->getPlugin(), instance);
    }

    TEST_F (PluginReferencerTest, InternalEffectsAreHostedByTypeNumber)
    {
        choose (gainEffect());
        ASSERT_NE (slot().getNode()->getPlugin(), nullptr);
        EXPECT_EQ (slot().getNode()->getPlugin()->getName(), "Gain");
        EXPECT_TRUE (slot().getNode()->isNative());
    }

    TEST_F (PluginReferencerTest, AnEntryWithoutPluginNameEmptiesTheSlot)
    {
        // Two ways to have no name: the property is present but empty, or it is missing
        // altogether.
        for (const char* name : std::initializer_list<const char*> { "", nullptr })
        {
            // Refills the slot in each round; otherwise the second round would start empty and
            // prove nothing.
            choose (typeOf (TestPluginFolder::gainName));
            ASSERT_NE (slot().getNode()->getPlugin(), nullptr);

            juce::ValueTree entry ("effect0");

            if (name != nullptr)
                entry.setProperty ("pluginName", name, nullptr);

            slot().readChainEntry (entry);
            EXPECT_TRUE (pumpMessagesUntil ([&] { return slot().getNode()->getPlugin() == nullptr; }));
        }
    }

    TEST_F (PluginReferencerTest, AnEmptySlotWritesOnlyAnEmptyLinkagesChild)
    {
        juce::ValueTree entry ("effect0");
        // A ValueTree is a handle to shared data, so what the slot adds is visible through the
        // local entry.
        slot().writeChainEntry (entry);

        ASSERT_EQ (entry.getNumChildren(), 1);
        EXPECT_EQ (entry.getChild (0).getType().toString(), "linkages");
        EXPECT_EQ (entry.getNumProperties(), 0);
    }

    TEST_F (PluginReferencerTest, MenuResultsIndexTheEffectTypesFromTheFirstItemId)
    {
        // A menu result minus firstPluginMenuItemId is an index into this list. With 5 types,
        // offsets 0 to 4 are valid, and the loop below tries offsets -1 and 5 as well as the plain
        // result 0.
        const auto types = getEffectTypes (shared->knownPluginList);
        auto gainIndex = -1;

        for (int i = 0; i < types.size(); ++i)
            if (types[i].name == TestPluginFolder::gainName)
                gainIndex = i;

        ASSERT_GE (gainIndex, 0);

        // Outside the list: nothing is chosen.
        for (const auto result : { PluginReferencer::firstPluginMenuItemId - 1, PluginReferencer::firstPluginMenuItemId + types.size(), 0 })
            slot().selectByMenuResult (result);

        pumpMessages (50);
        EXPECT_EQ (slot().getWanted().name, "");

        slot().selectByMenuResult (PluginReferencer::firstPluginMenuItemId + gainIndex);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return slot().getNode()->getPlugin() != nullptr; }));
        EXPECT_EQ (slot().getNode()->getPlugin()->getName(), TestPluginFolder::gainName);
    }

    TEST_F (PluginReferencerTest, ANativeChoiceWithoutIdKeepsTheScannedPlugins)
    {
        const auto before = countVst3Types();
        // With no scanned types the later comparison would be 0 against 0 and pass for nothing.
        ASSERT_GT (before, 0);

        auto description = gainEffect();
        description.uniqueId = 0;
        slot().setWanted (description, true);
        pumpMessages (50);

        EXPECT_EQ (countVst3Types(), before);
        // The effect types are the scanned plug-ins plus the whole catalogue, so a lost or doubled
        // entry on either side changes the sum.
        EXPECT_EQ (getEffectTypes (shared->knownPluginList).size(), before + (int) InternalEffectCatalogue::entries.size());
    }

    TEST_F (PluginReferencerTest, AnUnknownPluginNameLeavesTheSlotAsItWas)
    {
        choose (typeOf (TestPluginFolder::gainName));
        auto* instance = slot().getNode()->getPlugin();

        juce::ValueTree entry ("effect0");
        entry.setProperty ("pluginName", "VST3-Gone-1-2", nullptr);
        // A name that matches no plug-in is treated differently from an empty one, which would
        // empty the slot.
        slot().readChainEntry (entry);
        pumpMessages (50);

        EXPECT_EQ (slot().getNode()->getPlugin(), instance);
    }

    //==============================================================================
    TEST (EffectsReferencer, MetaParametersOnlyWithAChainAndAnEmptyReferenceOnceItDies)
    {
        EffectsReferencer::Ptr empty (new EffectsReferencer());
        EXPECT_EQ (empty->getNumParameters(), 0);
        EXPECT_EQ (empty->getHost(), nullptr);
        EXPECT_EQ (empty->label.toString(), "dynamic item");

        // Held by pointer so that the chain can be destroyed while the reference lives on.
        auto chain = std::make_unique<EffectsHost>();
        EffectsReferencer::Ptr reference (new EffectsReferencer (chain.get()));

        ASSERT_EQ (reference->getNumParameters(), 10);

        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (reference->getParameter (i)->getParameterID(), "FXmeta" + juce::String (i));

        EXPECT_EQ (reference->getHost(), chain.get());
        chain.reset();
        EXPECT_EQ (reference->getHost(), nullptr);
    }

    TEST (EffectsReferencer, PointingAtAChainLinksItsParameters)
    {
        // Declared before the reference, so both chains outlive it.
        EffectsHost first, second;
        EffectsReferencer::Ptr reference (new EffectsReferencer (&first));

        reference->pointAt (&second);
        EXPECT_EQ (reference->getHost(), &second);
        // Compares the underlying value objects: the reference's first parameter shares its value
        // with the chain's mix parameter and is no copy.
        EXPECT_EQ (reference->getParameter (0)->getValueObject(), second.fxMixParam.getValueObject());

        // Once locked, the reference ignores pointAt() and keeps the second chain.
        reference->setLocked (true);
        reference->pointAt (&first);
        EXPECT_EQ (reference->getHost(), &second);
    }
}
