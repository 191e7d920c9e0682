/*
 * Checks how a list of a plug-in's automated parameters follows menu choices, the delete key, row
 * clicks and change messages by calling the list's own callbacks instead of opening menus or
 * windows. The rows mirror state kept in the processor's automators, so tests alter one side and
 * compare it with the other. A menu result is the parameter's index plus one, and 0 stands for a
 * dismissed menu. Change messages are asynchronous, so a test that depends on one calls deliver()
 * before it looks.
 */
#include "AutomationFixture.h"

#include "base/style/DrawingHelpers.h"
#include "support/CountedChanges.h"
#include "ui/params/AutomationList.h"

namespace
{
    // A parameter that was never automated has no automator at all, and that counts as off just
    // like a disabled one.
    bool isOn (const MidiParam& p)
    {
        const auto* automator = p.getAutomator();
        return automator != nullptr && automator->isEnabled();
    }
}

// The inherited TearDown destroys the processor while the list, a member, still exists, so in each
// of these tests the list outlives the plug-in it was given.
class AutomationListTest  : public AutomationFixture
{
protected:
    void SetUp() override
    {
        AutomationFixture::SetUp();
        // The button positions expected below are worked out from this size.
        list.setSize (303, 312);
        list.setPlugin (processor.get());
    }

    AutomationList list;
};

TEST_F (AutomationListTest, TheAddButtonStandsAboveTheHintThenBelowTheRows)
{
    // With no rows the button is near the middle: x = 151 - 7 = 144 and y = 156 - 23 = 133.
    EXPECT_EQ (list.getAddButton().getBounds(), juce::Rectangle<int> (303 / 2 - 7, 312 / 2 - 23, 15, 15));
    EXPECT_TRUE (list.getAddButton().getToggleState());
    EXPECT_FALSE (list.getAddButton().getWantsKeyboardFocus());

    list.addMenuFinished (GroupedProcessor::cutoff + 1);
    // With one row the button moves to x = 284, which leaves 4 px to the right edge, and sits 4 px
    // below the row. Each further row pushes it down by one row height.
    EXPECT_EQ (list.getAddButton().getBounds(), juce::Rectangle<int> (303 - 19, list.getRowHeight() + 4, 15, 15));

    list.addMenuFinished (GroupedProcessor::rate + 1);
    EXPECT_EQ (list.getAddButton().getY(), 2 * list.getRowHeight() + 4);
}

TEST_F (AutomationListTest, TheAddMenuGroupsItemsUnderHeadersInSteppedHues)
{
    // The headers field is the ordinal of the group header an item belongs to, or 0 for an
    // ungrouped item and for the headers themselves.
    struct Entry { int id; juce::String text; bool header; int headers; };
    const Entry expected[] = {
        { 0, "Filter", true, 0 }, { 1, "Cutoff", false, 1 }, { 2, "Res", false, 1 },
        { 0, "Mod", true, 0 },    { 3, "Rate", false, 2 },   { 4, "Depth", false, 2 },
        { 5, "Drive", false, 0 }, { 6, "Drive", false, 0 },  { 7, "Pan", false, 0 },
    };

    const auto text = list.findColour (StyleSheet::schemeTextId);
    const auto menu = list.createAddMenu();
    int i = 0;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++i)
    {
        // Stops the test before a menu longer than expected would index past the array; the count
        // after the loop catches a shorter one.
        ASSERT_LT (i, (int) std::size (expected));
        const auto& item = it.getItem();
        const auto& e = expected[i];
        EXPECT_EQ (item.itemID, e.id) << i;
        EXPECT_EQ (item.text, e.text) << i;
        EXPECT_EQ (item.isSectionHeader, e.header) << i;

        if (! e.header)
        {
            // Hue turns by a tenth per group, so Filter items are rotated by 0.1 and Mod items by
            // 0.2. Ungrouped items keep the default Colour, with which JUCE draws them in the
            // normal text colour.
            const auto colour = e.headers > 0 ? text.withSaturation (0.5f).withRotatedHue (0.1f * (float) e.headers)
                                              : juce::Colour();
            EXPECT_EQ (item.colour, colour) << i;
        }
    }

    EXPECT_EQ (i, (int) std::size (expected));
}

TEST_F (AutomationListTest, AddingReaddingDismissingAndDeleting)
{
    CountedChanges changes (list);
    auto& cutoff = processor->param (GroupedProcessor::cutoff);

    // The first choice adds the row, selects it, switches the automation on and broadcasts.
    list.addMenuFinished (GroupedProcessor::cutoff + 1);
    deliver();
    EXPECT_EQ (list.getRowNames(), juce::StringArray ("Cutoff"));
    EXPECT_EQ (list.getSelectedRow(), 0);
    EXPECT_EQ (list.getSelectedName(), "Cutoff");
    EXPECT_TRUE (isOn (cutoff));
    EXPECT_EQ (list.getSelectedAutomator(), cutoff.getAutomator());
    // JUCE may merge several pending change messages into one, so only a lower bound can be
    // checked.
    EXPECT_GE (changes.count, 1);

    // The same choice again, a dismissed menu and results the plug-in has no parameter for add nothing.
    for (const auto result : { GroupedProcessor::cutoff + 1, 0, -3, GroupedProcessor::numParams + 1 })
        list.addMenuFinished (result);

    EXPECT_EQ (list.getRowNames(), juce::StringArray ("Cutoff"));

    // Delete without a selection does nothing; on a row it switches off and removes, and the
    // automator stays selected.
    list.deleteKeyPressed (-1);
    EXPECT_EQ (list.getNumRows(), 1);

    list.deleteKeyPressed (0);
    EXPECT_EQ (list.getNumRows(), 0);
    EXPECT_FALSE (isOn (cutoff));
    // The selected automator and the selected name part ways here: the automator is kept after its
    // row goes, while the name falls back to "none".
    EXPECT_EQ (list.getSelectedAutomator(), cutoff.getAutomator());
    EXPECT_EQ (list.getSelectedName(), "none");

    // A parameter never offered gets no automator from the list's refreshes.
    list.refreshRows();
    // getAutomator() only looks, unlike getOrCreateAutomator(), so this check cannot itself create
    // what it tests for.
    EXPECT_EQ (processor->param (GroupedProcessor::pan).getAutomator(), nullptr);
}

TEST_F (AutomationListTest, ParametersOfOneNameShareTheRowOfTheFirst)
{
    auto& first = processor->param (GroupedProcessor::drive);
    auto& second = processor->param (GroupedProcessor::secondDrive);

    // Rows are identified by name, so choosing item 6, the second Drive, switches on the first
    // one, and item 5 then finds its row already there.
    list.addMenuFinished (GroupedProcessor::secondDrive + 1);
    list.addMenuFinished (GroupedProcessor::drive + 1);
    deliver();

    EXPECT_EQ (list.getRowNames(), juce::StringArray ("Drive"));
    EXPECT_TRUE (isOn (first));
    EXPECT_FALSE (isOn (second));
    EXPECT_EQ (list.getSelectedAutomator(), first.getAutomator());

    // The plug-in's change message leaves the shared row standing.
    processor->sendChangeMessage();
    deliver();
    EXPECT_EQ (list.getNumRows(), 1);

    list.deleteKeyPressed (0);
    EXPECT_FALSE (isOn (first));
}

TEST_F (AutomationListTest, AutomationSwitchedOffElsewhereLosesItsRowAtTheNextChangeMessage)
{
    list.addMenuFinished (GroupedProcessor::cutoff + 1);
    list.addMenuFinished (GroupedProcessor::res + 1);
    EXPECT_EQ (list.getNumRows(), 2);

    processor->param (GroupedProcessor::cutoff).getAutomator()->setEnabled (false);
    // Disabling the automator directly does not touch the rows; they are rebuilt when the
    // processor's change message arrives.
    EXPECT_EQ (list.getNumRows(), 2);

    processor->sendChangeMessage();
    deliver();
    EXPECT_EQ (list.getRowNames(), juce::StringArray ("Res"));

    // Automation switched on elsewhere gains its row in the same way.
    processor->param (GroupedProcessor::depth).getOrCreateAutomator().setEnabled (true);
    processor->sendChangeMessage();
    deliver();
    EXPECT_EQ (list.getRowNames(), juce::StringArray ({ "Res", "Depth" }));
}

TEST_F (AutomationListTest, AnotherPlugInStartsFromNoRowsAndAGonePlugInEmptiesTheList)
{
    list.addMenuFinished (GroupedProcessor::cutoff + 1);

    GroupedProcessor other;
    other.param (GroupedProcessor::pan).getOrCreateAutomator().setEnabled (true);
    list.setPlugin (&other);
    // Automation enabled beforehand shows as soon as the plug-in is set, with no message needed.
    // Cutoff comes back below because its state lives in the first processor, not in the list.
    EXPECT_EQ (list.getRowNames(), juce::StringArray ("Pan"));

    list.setPlugin (processor.get());
    EXPECT_EQ (list.getRowNames(), juce::StringArray ("Cutoff"));

    // From here the list refers to a destroyed plug-in. Refreshing, adding and clicking the button
    // must all cope with that and leave the old row, until setAutomationShown() clears the list.
    processor.reset();
    list.refreshRows();
    list.addMenuFinished (1);
    list.buttonClicked (&list.getAddButton());
    EXPECT_EQ (list.getNumRows(), 1);

    list.setAutomationShown (0, true);
    EXPECT_EQ (list.getNumRows(), 0);
    EXPECT_EQ (list.getSelectedAutomator(), nullptr);
    EXPECT_EQ (list.getSelectedName(), "none");
}

TEST_F (AutomationListTest, ARenamedParameterLeavesARowThatSelectsNothing)
{
    list.addMenuFinished (GroupedProcessor::cutoff + 1);
    list.addMenuFinished (GroupedProcessor::res + 1);
    // The row keeps the text "Res", which no longer matches a parameter.
    processor->param (GroupedProcessor::res).setName ("Q");

    const auto* resAutomator = list.getSelectedAutomator();
    list.listBoxItemClicked (0, mouseEventOn (list, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
    EXPECT_EQ (list.getSelectedAutomator(), processor->param (GroupedProcessor::cutoff).getAutomator());

    list.listBoxItemClicked (1, mouseEventOn (list, { 5.0f, 30.0f }, { 5.0f, 30.0f }));
    EXPECT_EQ (list.getSelectedRow(), 1);
    // The row highlight moves to the stale row, but the lookup by name fails and the automator
    // picked by the previous click stays.
    EXPECT_EQ (list.getSelectedAutomator(), processor->param (GroupedProcessor::cutoff).getAutomator());
    EXPECT_NE (resAutomator, nullptr);

    // Deleting needs no matching parameter, so a stale row can still be removed.
    list.deleteKeyPressed (1);
    EXPECT_EQ (list.getRowNames(), juce::StringArray ("Cutoff"));
}

TEST_F (AutomationListTest, UnderFiftyPixelsWideTheListDrawsNoBackground)
{
    // Counts pixels that are not fully transparent, so a width of 50 must give 50 * 100 = 5000, a
    // background without gaps.
    const auto opaquePixels = [this] (int width)
    {
        list.setSize (width, 100);
        const auto image = renderOf (list);
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        return n;
    };

    EXPECT_EQ (opaquePixels (49), 0);
    EXPECT_EQ (opaquePixels (50), 50 * 100);
}
