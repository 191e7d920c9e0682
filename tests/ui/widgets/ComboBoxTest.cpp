/*
 * Checks the icon combo box, the menu rows it builds and the naming of the text combo box. Icons
 * go in through addIcon, are restyled by the box, and come back out through getIcon, the menu or a
 * rendered picture. Menu results are fed straight to menuCallback, so no menu has to open. Change
 * messages arrive only once the message loop is pumped, so the counts are read after that.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/CustomMenuItem.h"
#include "ui/widgets/VL_ComboBox.h"
#include "ui/widgets/VL_IconComboBox.h"

namespace
{
    // Counts deliveries, not sends: a ChangeBroadcaster merges messages that are still pending
    // into one callback.
    struct ChangeCounter  : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override    { ++calls; }
        int calls = 0;
    };

    // The white fill and the stroke of 3 differ on purpose from what the box (2, no fill) and the
    // menu item (1) turn them into, so a test can tell that the restyling took place.
    juce::DrawablePath squareIcon (juce::Colour stroke = juce::Colours::red)
    {
        juce::DrawablePath icon;
        juce::Path p;
        p.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
        icon.setPath (p);
        icon.setFill (juce::Colours::white);
        icon.setStrokeFill (stroke);
        icon.setStrokeThickness (3.0f);
        return icon;
    }

    class IconComboBoxTest  : public WidgetFixture
    {
    protected:
        void addIcons (int count)
        {
            for (int i = 0; i < count; ++i)
                box.addIcon (squareIcon());
        }

        VL_IconComboBox box { "Shape" };
    };

    TEST_F (IconComboBoxTest, NeverTallerThanHalfItsWidth)
    {
        // The limit uses whole-number division: a width of 101 allows 101 / 2 = 50, so a height of
        // 50 stays and 51 is cut. Position and width are never altered.
        const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> cases[]
        {
            { { 5, 6, 100, 80 }, { 5, 6, 100, 50 } },
            { { 0, 0, 101, 50 }, { 0, 0, 101, 50 } },
            { { 0, 0, 101, 51 }, { 0, 0, 101, 50 } },
            { { 0, 0, 10, 10 }, { 0, 0, 10, 5 } },
        };

        for (const auto& [given, expected] : cases)
        {
            box.setBounds (given);
            EXPECT_EQ (box.getBounds(), expected) << given.toString();
        }
    }

    TEST_F (IconComboBoxTest, MenuOffersOneRowPerIconAndOnlyAChangeSelects)
    {
        addIcons (3);
        box.setBounds (0, 0, 80, 30);

        const auto menu = box.buildMenu();
        std::vector<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            ids.push_back (it.getItem().itemID);
            EXPECT_NE (dynamic_cast<CustomMenuItem*> (it.getItem().customComponent.get()), nullptr);
        }
        EXPECT_EQ (ids, (std::vector<int> { 1, 2, 3 }));

        ChangeCounter changes;
        box.addChangeListener (&changes);

        // Menu IDs are the icon index plus one, because JUCE reports 0 for a menu closed without a
        // choice. ID 2 therefore selects index 1.
        VL_IconComboBox::menuCallback (2, &box);
        pumpMessages (20);
        EXPECT_EQ (box.getSelectedIndex(), 1);
        EXPECT_EQ (changes.calls, 1);

        // None of these three may change the selection or send a message: the row already chosen,
        // a dismissed menu, and a callback that has no box.
        VL_IconComboBox::menuCallback (2, &box);
        VL_IconComboBox::menuCallback (0, &box);
        VL_IconComboBox::menuCallback (1, nullptr);
        pumpMessages (20);
        EXPECT_EQ (box.getSelectedIndex(), 1);
        EXPECT_EQ (changes.calls, 1);

        // The counter is a local and dies before the fixture's box, which would otherwise keep a
        // dangling listener.
        box.removeChangeListener (&changes);
    }

    TEST_F (IconComboBoxTest, PaintsTheChosenIconOnlyWhenThereIsRoom)
    {
        addIcons (2);
        box.setBounds (0, 0, 60, 30);
        // Taken before any icon is chosen, as the reference for an empty selection.
        const auto background = renderOf (box);
        EXPECT_FALSE (isBlank (background));

        box.setSelectedIndex (0);
        EXPECT_FALSE (samePixels (renderOf (box), background));

        box.setSelectedIndex (7);               // outside the list: nothing chosen
        EXPECT_TRUE (samePixels (renderOf (box), background));

        // A valid icon is chosen first, so the blank picture below comes from the height and not
        // from an empty selection.
        box.setSelectedIndex (1);
        box.setBounds (0, 0, 14, 7);
        EXPECT_TRUE (isBlank (renderOf (box)));  // 7 high: below 10 nothing at all

        // The height limit cuts 14 to 14 / 2 = 7, so asking for a taller box does not get past the
        // minimum of 10.
        box.setBounds (0, 0, 14, 14);           // the box keeps at most half its width
        ASSERT_EQ (box.getHeight(), 7);
        EXPECT_TRUE (isBlank (renderOf (box)));
    }

    TEST_F (IconComboBoxTest, IconsAreOutlinesThatFollowThePalette)
    {
        addIcons (2);
        const auto* icon = box.getIcon (0);
        ASSERT_NE (icon, nullptr);
        EXPECT_EQ (icon->getStrokeType().getStrokeThickness(), 2.0f);
        EXPECT_TRUE (icon->getFill().colour.isTransparent());

        // The outline takes hue, saturation and alpha from the palette, while its brightness is
        // fixed at 0.8.
        const auto tint = sheet.findColour (StyleSheet::schemeSeedTintId);
        EXPECT_EQ (icon->getStrokeFill().colour, juce::Colour (tint.getHue(), tint.getSaturation(), 0.8f, tint.getFloatAlpha()));

        // With this seed the expected source is the text colour instead of the seed tint. Icons
        // added earlier must be recoloured when the look-and-feel change arrives, so each stored
        // one is checked.
        sheet.setSeedColour (juce::Colour (0.3f, 0.6f, 0.4f, 1.0f), 0.8f, 0.2f);
        box.sendLookAndFeelChange();

        const auto text = sheet.findColour (StyleSheet::schemeTextId);
        for (int i = 0; i < box.getNumIcons(); ++i)
            EXPECT_EQ (box.getIcon (i)->getStrokeFill().colour, juce::Colour (text.getHue(), text.getSaturation(), 0.8f, text.getFloatAlpha()));

        EXPECT_EQ (box.getIcon (5), nullptr);
    }

    //==============================================================================
    class CustomMenuItemTest  : public WidgetFixture {};

    TEST_F (CustomMenuItemTest, IdealSizeAndIconPlacement)
    {
        CustomMenuItem invert (squareIcon (juce::Colours::red), "Invert", true);
        int w = 0, h = 0;
        invert.getIdealSize (w, h);
        EXPECT_EQ (w, 100);
        EXPECT_EQ (h, 25);
        EXPECT_EQ (invert.getIcon().getStrokeType().getStrokeThickness(), 1.0f);

        invert.setBounds (0, 0, 100, 30);
        const auto ticked = renderOf (invert);
        // The tick is a half-transparent fill in the outline colour with its hue turned by 0.15.
        // It starts inside the row's edge, so pixel (1, 1) stays clear.
        const auto tick = sheet.findColour (StyleSheet::schemeOutlineId).withRotatedHue (0.15f).withAlpha ((juce::uint8) 128);

        EXPECT_TRUE (near (ticked.getPixelAt (3, 3), tick, 3));            // tick fill, outside the icon
        EXPECT_EQ (ticked.getPixelAt (15, 15), juce::Colours::white);       // the icon in (6, 6, 18, 18)
        // The icon area ends at x 6 + 18 = 24, so x 26 is already past it.
        EXPECT_FALSE (near (ticked.getPixelAt (26, 15), juce::Colours::white, 40));
        EXPECT_EQ (ticked.getPixelAt (1, 1).getAlpha(), 0);

        // Without a text the icon fills the row's width. Pixel (75, 20) proves the stretching: a
        // square kept at 24 by 24 in the centre would end near x 62.
        CustomMenuItem plain (squareIcon(), {}, false);
        plain.setBounds (0, 0, 100, 30);
        const auto stretched = renderOf (plain);
        EXPECT_EQ (stretched.getPixelAt (50, 15), juce::Colours::white);    // (10, 3, 80, 24)
        EXPECT_EQ (stretched.getPixelAt (75, 20), juce::Colours::white);
        EXPECT_EQ (stretched.getPixelAt (95, 15).getAlpha(), 0);
        EXPECT_EQ (stretched.getPixelAt (5, 15).getAlpha(), 0);
    }

    //==============================================================================
    TEST (VL_ComboBoxNames, TheGivenNameOnlyLabelsTheHiddenLabel)
    {
        VL_ComboBox box ("pack");
        EXPECT_EQ (box.getName(), "LT combobox");
        EXPECT_EQ (box.getNameLabel().getText(), "pack");
        EXPECT_FALSE (box.getNameLabel().isVisible());
        EXPECT_EQ (box.getNameLabel().getParentComponent(), nullptr);

        box.setColour (StyleSheet::schemeTextId, juce::Colours::orange);
        // findColour does not look at the parent by default, so the box has to pass the colour on
        // to each child itself.
        for (auto* child : box.getChildren())
            EXPECT_EQ (child->findColour (StyleSheet::schemeTextId), juce::Colours::orange);
    }
}
