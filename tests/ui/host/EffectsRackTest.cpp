/*
 * Tests the effects rack from its layout down to a plug-in chosen with the mouse. The rack hands
 * the slots of one chain to its panels; a panel shows the state of its slot and passes a choice
 * back to it by menu, by drop or through the preset browser. A choice is noted in the slot first
 * and the plug-in turns up later through the message loop, so the tests pump messages before they
 * look for it. The menu tests check item ids and results without opening a menu; the last group
 * opens real menus, where modal state and the pointer's position carry over from one test to the
 * next.
 */
#include "RackFixture.h"

#include "ui/host/EffectsRack.h"
#include "ui/host/PluginMenu.h"
#include "ui/online/PresetBrowserLayout.h"
#include "support/UserInput.h"

using Rack = RackFixture;

TEST_F (Rack, GivesAChainFourSlotsAndSharesItsWidthBetweenTheirPanels)
{
    // Asking for slot 1 makes slots 0 and 1, so the chain starts with two and the growth to four
    // below can only come from the rack.
    chain.getSlot (1);
    ASSERT_EQ (chain.getNumSlots(), 2);

    EffectsRack rack (&chain);
    EXPECT_EQ (chain.getNumSlots(), 4);
    ASSERT_EQ (rack.getPanels().size(), 4);
    EXPECT_EQ (rack.getName(), "Effects Rack");
    EXPECT_EQ (rack.getComponentID(), "Control5");
    EXPECT_EQ (rack.getLocalBounds(), juce::Rectangle<int> (0, 0, 400, 200));
    EXPECT_EQ (rack.getTooltip(), "Effects Rack\nQuick control of an effects chain");

    // 401 does not divide by 4: each panel gets 401 / 4 = 100 pixels, the panels start at 0, 100,
    // 200 and 300, and the last pixel column stays uncovered.
    rack.setSize (401, 200);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (rack.getPanels()[i]->getBounds(), juce::Rectangle<int> (100 * i, 0, 100, 200)) << i;
        EXPECT_EQ (rack.getPanels()[i]->getSlot(), chain.getSlot (i)) << i;
    }
}

TEST_F (Rack, WithoutAChainHasNoPanelsAndAChangeOfChainRebindsEveryPanel)
{
    // With no chain the panel list is empty, so a resize and a refresh must cope with having
    // nothing to lay out or rebind.
    EffectsRack none (nullptr);
    EXPECT_TRUE (none.getPanels().isEmpty());
    none.setSize (401, 200);
    none.refreshPanels();

    // Declared before the rack so that it is destroyed after it: the panels end up bound to this
    // chain's slots.
    EffectsHost other;
    EffectsRack rack (&chain);
    rack.getReferencer().pointAt (&other);
    // The rebinding arrives through the message loop. Only the first panel is waited for; the loop
    // below pumps nothing more, so the other three must have been rebound by then.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return rack.getPanels()[0]->getSlot() == other.getSlot (0); }));

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (rack.getPanels()[i]->getSlot(), other.getSlot (i)) << i;
}

//==============================================================================
using RackPanel = RackFixture;

TEST_F (RackPanel, LaysOutItsSelectorButtonsAndAsManySlidersAsFit)
{
    struct Case { int width, height; juce::Rectangle<int> selector; bool buttons; std::vector<juce::Rectangle<int>> sliders; };
    // At 200 high the buttons end at 21 + 24 = 45 and the sliders follow every 50 pixels from 49,
    // the last ending at 149 + 46 = 195. The two lowest panels drop the buttons, move the selector
    // to the top edge and keep one slider of fixed size, which reaches 15 + 100 = 115 and so past
    // the panel's own bottom.
    const Case cases[] {
        { 100, 200, { 2, 4, 96, 15 }, true, { { 8, 49, 84, 46 }, { 8, 99, 84, 46 }, { 8, 149, 84, 46 } } },
        // Too low for one slider under the buttons: none, and no division by a count of 0.
        { 100, 100, { 2, 4, 96, 15 }, true, {} },
        { 100, 80,  { 2, 0, 96, 15 }, false, { { 0, 15, 100, 100 } } },
        { 100, 10,  { 2, 0, 96, 15 }, false, { { 0, 15, 100, 100 } } },
    };

    for (const auto& c : cases)
    {
        // A new panel for each case, so that no visibility or bounds carry over from the height
        // before.
        EffectPanel panel (chain.getSlot (0));
        panel.setSize (c.width, c.height);
        const auto label = juce::String (c.width) + " x " + juce::String (c.height);

        EXPECT_EQ (panel.getSelector().getBounds(), c.selector) << label;
        EXPECT_EQ (panel.getEnableButton().isVisible(), c.buttons) << label;

        if (c.buttons)
        {
            EXPECT_EQ (panel.getEnableButton().getBounds(), juce::Rectangle<int> (4, 21, 30, 24)) << label;
            EXPECT_EQ (panel.getBrowseButton().getBounds(), juce::Rectangle<int> (34, 21, 30, 24)) << label;
            EXPECT_EQ (panel.getViewButton().getBounds(), juce::Rectangle<int> (65, 21, 30, 24)) << label;
        }

        std::vector<juce::Rectangle<int>> shown;

        // Hidden sliders are left out because their bounds mean nothing; an empty list in the
        // table thus stands for no visible slider.
        for (auto* slider : panel.getQuickSliders())
            if (slider->isVisible())
                shown.push_back (slider->getBounds());

        EXPECT_EQ (shown, c.sliders) << label;
    }
}

TEST_F (RackPanel, ShowsWhetherItsSlotIsEmptySwitchedOffOrPlaying)
{
    auto& slot = *chain.getSlot (0);
    EffectPanel panel (&slot);
    panel.setSize (100, 200);

    // An empty slot dims the background to 0.5, a playing one gives 1.0, and one that is loaded
    // but switched off lies between them at 0.75.
    EXPECT_EQ (panel.getSelector().getCaption(), "Effect");
    EXPECT_FLOAT_EQ (panel.getBackgroundDimming(), 0.5f);
    EXPECT_FALSE (panel.getEnableButton().isEnabled());
    EXPECT_FALSE (panel.getViewButton().isEnabled());
    EXPECT_FALSE (panel.getBrowseButton().isEnabled());

    for (auto* slider : panel.getQuickSliders())
        EXPECT_EQ (slider->getName(), "-");

    ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::gainName)));
    // load() returns as soon as the slot hosts the plug-in; the panel may hear of it a few
    // messages later.
    pumpMessages (20);
    EXPECT_EQ (panel.getSelector().getCaption(), TestPluginFolder::gainName);
    EXPECT_FLOAT_EQ (panel.getBackgroundDimming(), 1.0f);
    EXPECT_TRUE (panel.getViewButton().isEnabled());
    EXPECT_EQ (panel.getQuickSliders()[0]->getMidiParam(), slot.getParameter (0));

    // Nothing is pumped between the switch and the check, so the dimming must follow the parameter
    // at once.
    slot.getNode()->enabledParam.setUnitValue (0.0f);
    EXPECT_FLOAT_EQ (panel.getBackgroundDimming(), 0.75f);
}

TEST_F (RackPanel, BrowseOpensThePresetBrowserOfAnInternalPluginOnly)
{
    auto& slot = *chain.getSlot (0);
    EffectPanel panel (&slot);
    panel.setSize (100, 200);
    const auto isBrowser = [] (juce::Component* c) { return dynamic_cast<PresetBrowserLayout*> (c) != nullptr; };

    ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::gainName)));
    // triggerClick() only posts the click, so messages must run before the absence of a screen
    // says anything.
    panel.getBrowseButton().triggerClick();
    pumpMessages (20);
    EXPECT_EQ (findScreen(), nullptr);

    // This replaces the plug-in in the same slot. load() compares names, so the one still hosted
    // does not end its wait early.
    ASSERT_TRUE (load (slot, internalType ("Gain")));
    panel.getBrowseButton().triggerClick();
    // The helper pumps until the screen appears, which also delivers the click. It returns an
    // empty string if no settings window opens and "(other content)" if the content is no preset
    // browser, so this one comparison covers the window, its content and its title.
    EXPECT_EQ (titleOfOpenedWindowThenClose (isBrowser), "Gain Presets");
}

TEST_F (RackPanel, TakesADroppedKnownPluginAndRefusesAnyOtherText)
{
    auto& slot = *chain.getSlot (2);
    EffectPanel panel (&slot);
    panel.setSize (100, 200);
    juce::Component source;

    const auto drag = [&] (const juce::String& text)
    {
        return juce::DragAndDropTarget::SourceDetails (text, &source, {});
    };

    // The last text is shaped like an identifier string, with a format, a name and two numbers, so
    // a check of the shape alone would let it through.
    for (const auto* text : { "", "not a plug-in", "VST3-Test Gain-00000000-00000000" })
        EXPECT_FALSE (panel.isInterestedInDragSource (drag (text))) << text;

    const auto identifier = typeOf (TestPluginFolder::gainName).createIdentifierString();
    ASSERT_TRUE (panel.isInterestedInDragSource (drag (identifier)));

    panel.itemDragEnter (drag (identifier));
    EXPECT_TRUE ((bool) panel.getProperties()[EffectPanel::dragActiveProperty]);
    saveArtifact (snapshotOf (panel), "rack-panel-drag");

    // No itemDragExit() comes between the two calls, so the drop itself has to clear the drag
    // highlight.
    panel.itemDropped (drag (identifier));
    EXPECT_FALSE ((bool) panel.getProperties()[EffectPanel::dragActiveProperty]);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return slot.getNode()->getPlugin() != nullptr; }));
    EXPECT_EQ (slot.getNode()->getPlugin()->getName(), TestPluginFolder::gainName);
}

//==============================================================================
class PluginMenus  : public RackFixture
{
protected:
    void TearDown() override
    {
        // The sort order is static and outlives the fixture. Without this reset a test that
        // changes it would alter the menus, and the ticked item, of the tests after it.
        PluginMenu::setSortOrder (juce::KnownPluginList::sortByManufacturer);
        RackFixture::TearDown();
    }

    /** The ticked item of the "Sort By" sub-menu, 0 for none. */
    int tickedSortItem() const
    {
        // Each call builds a new menu, so the tick reflects the present sort order. The items are
        // copies that own their sub-menus and stay valid after the temporary menu has gone. The
        // sub-menu is not looked up by its title: the first ticked item one level down counts.
        for (const auto& item : itemsOf (PluginMenu::build (*shared)))
            if (item.subMenu != nullptr)
                for (const auto& sortItem : itemsOf (*item.subMenu))
                    if (sortItem.isTicked)
                        return sortItem.itemID;

        return 0;
    }
};

TEST_F (PluginMenus, OfferTheEffectTypesManagePluginsAndTheSortOrders)
{
    const auto types = getEffectTypes (shared->knownPluginList);
    // Holds indices into the effect types. As many different indices as there are types, none
    // below 0 and the highest being size - 1, means that each type is offered: with 5 types the
    // set must be 0 to 4.
    std::set<int> pluginIds;
    juce::String manage;
    std::vector<std::pair<int, juce::String>> sortItems;

    const auto menu = PluginMenu::build (*shared);

    // The second argument makes the iterator descend into sub-menus, where the plug-ins and sort
    // orders sit.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        const auto& item = it.getItem();

        // The last test has no upper limit, so the two more specific ones must come before it.
        if (item.itemID >= PluginReferencer::firstPluginMenuItemId)
            pluginIds.insert (item.itemID - PluginReferencer::firstPluginMenuItemId);
        else if (item.itemID == MySharedData::managePluginsCommand)
            manage = item.text;
        else if (item.itemID > 1000)
            sortItems.emplace_back (item.itemID, item.text);
    }

    EXPECT_EQ ((int) pluginIds.size(), types.size());
    EXPECT_EQ (*pluginIds.rbegin(), types.size() - 1);
    EXPECT_EQ (manage, "Manage Plugins");
    // The ids are 1000 plus the value of juce::KnownPluginList::SortMethod: sortByCategory is 2
    // and gives 1002. There is no 1004, as sorting by format is not offered.
    EXPECT_EQ (sortItems, (std::vector<std::pair<int, juce::String>> { { 1001, "ABC" }, { 1002, "Category" },
                                                                       { 1003, "Manufacturer" }, { 1005, "Folder" } }));
    EXPECT_EQ (tickedSortItem(), 1003);
}

TEST_F (PluginMenus, ResultsSortEveryMenuChooseATypeOrDoNothing)
{
    auto& slot = *chain.getSlot (0);

    PluginMenu::handleResult (1002, slot);
    EXPECT_EQ (PluginMenu::getSortOrder(), juce::KnownPluginList::sortByCategory);
    EXPECT_EQ (tickedSortItem(), 1002);

    const auto types = getEffectTypes (shared->knownPluginList);
    // One past the last valid id: with 5 types the valid ids run from the first one to the first
    // one + 4, and this is the first one + 5.
    const auto outOfRange = PluginReferencer::firstPluginMenuItemId + types.size();

    // A menu closed without a choice gives 0. The others are a command that is no plug-in, a
    // negative number, and values just below, above and beyond the ranges in use. None may touch
    // the slot, nor the sort order checked after the loop.
    for (const auto result : { 0, MySharedData::managePluginsCommand, -5, 999, 1101, outOfRange })
    {
        PluginMenu::handleResult (result, slot);
        EXPECT_TRUE (slot.getWanted().name.isEmpty()) << result;
    }

    EXPECT_EQ (PluginMenu::getSortOrder(), juce::KnownPluginList::sortByCategory);

    // Stays -1 if the plug-in was not scanned; the assertion then stops the test before an id
    // below the first plug-in's is sent.
    auto twelve = -1;

    for (int i = 0; i < types.size(); ++i)
        if (types.getReference (i).name == TestPluginFolder::twelveName)
            twelve = i;

    ASSERT_GE (twelve, 0);
    // The id counts from the type's position in getEffectTypes(), not from its place in the menu,
    // which is sorted by category at this point.
    PluginMenu::handleResult (PluginReferencer::firstPluginMenuItemId + twelve, slot);
    // Read without pumping: the choice is noted in the slot at once, whenever the plug-in itself
    // arrives.
    EXPECT_EQ (slot.getWanted().name, TestPluginFolder::twelveName);
}

/** These tests open menus on the display and choose from them with the pointer. */
class OpenPluginMenus  : public PluginMenus
{
protected:
    void SetUp() override
    {
        PluginMenus::SetUp();

        // A menu that an earlier test closed stays modal until its window has gone, and a
        // click meanwhile only dismisses it: the next click waits for it.
        ASSERT_TRUE (pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    }

    /** Clicks the panel's selector and rests the pointer on an item of the menu it opens. On a
        loaded machine the window manager may still be settling the new window and take the
        first click for itself, or restack an earlier test's window late, which closes the menu;
        the menu is then opened again, three times at most.
    */
    static juce::Component* openSelectorMenuAt (EffectPanel& panel, const juce::String& itemText)
    {
        // The time limit holds for each attempt, so waiting for menus that never show takes about
        // three seconds in all.
        constexpr int attempts = 3, menuShowsWithinMs = 1000;

        for (int i = 0; i < attempts; ++i)
        {
            // The menu follows the system pointer: it is where the user clicks, not where an earlier test left it.
            juce::Desktop::setMousePosition (panel.getSelector().getScreenBounds().getCentre());
            UserInput::click (panel.getSelector());

            // The item can be found and still be lost before the pointer reaches it; that too
            // falls through to another attempt.
            if (pumpMessagesUntil ([&] { return UserInput::findMenuItem (itemText) != nullptr; }, menuShowsWithinMs))
                if (auto* item = UserInput::pointAtMenuItem (itemText))
                    return item;

            // A menu left open would swallow the next attempt's click, so it is closed and its
            // modal state has to end first.
            juce::PopupMenu::dismissAllActiveMenus();
            pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
        }

        return nullptr;
    }
};

TEST_F (OpenPluginMenus, ASelectorsMenuChosenWithTheMouseLoadsThePlugin)
{
    auto& slot = *chain.getSlot (0);
    EffectPanel panel (&slot);
    ASSERT_TRUE (UserInput::showInWindow (panel, { 80, 80, 100, 200 }));

    // Plug-ins are sorted by manufacturer here, so the pointer first rests on the manufacturer's
    // entry to open the sub-menu that holds the plug-in.
    ASSERT_NE (openSelectorMenuAt (panel, "Quorlane Tests"), nullptr);
    ASSERT_TRUE (UserInput::chooseMenuItem (TestPluginFolder::gainName));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return slot.getNode()->getPlugin() != nullptr; }));
    EXPECT_EQ (slot.getNode()->getPlugin()->getName(), TestPluginFolder::gainName);
    EXPECT_EQ (panel.getSelector().getCaption(), TestPluginFolder::gainName);
}

TEST_F (OpenPluginMenus, AMenuWhoseSelectorIsGoneTakesNoResult)
{
    // Held by pointer so that the panel can be destroyed while its menu's result is still on the
    // way.
    auto panel = std::make_unique<EffectPanel> (chain.getSlot (0));
    ASSERT_TRUE (UserInput::showInWindow (*panel, { 80, 80, 100, 200 }));
    ASSERT_NE (openSelectorMenuAt (*panel, "Sort By"), nullptr);

    // The closed menu's result arrives after the panel has gone.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    panel.reset();
    // That nothing happens cannot be waited for, so messages run for a fixed time in which a late
    // result would reach the slot. The slot belongs to the chain and outlives the panel.
    pumpMessages (100);
    EXPECT_TRUE (chain.getSlot (0)->getWanted().name.isEmpty());
}

//==============================================================================
TEST_F (Rack, ShowsARealChainOfTestPluginsAndInternalEffects)
{
    EffectsRack rack (&chain);
    ASSERT_TRUE (load (*chain.getSlot (0), typeOf (TestPluginFolder::gainName)));
    ASSERT_TRUE (load (*chain.getSlot (1), typeOf (TestPluginFolder::twelveName)));
    ASSERT_TRUE (load (*chain.getSlot (2), internalType ("Gain")));
    // Switching one effect off and leaving slot 3 empty puts playing, switched-off and empty
    // panels side by side in the saved image.
    chain.getSlot (1)->getNode()->enabledParam.setUnitValue (0.0f);
    pumpMessages (50);

    EXPECT_EQ (rack.getPanels()[1]->getSelector().getCaption(), TestPluginFolder::twelveName);
    EXPECT_EQ (rack.getPanels()[3]->getSelector().getCaption(), "Effect");

    rack.setSize (400, 200);
    saveArtifact (snapshotOf (rack), "effects-rack");
}
