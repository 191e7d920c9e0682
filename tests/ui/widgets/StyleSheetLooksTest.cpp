/*
 * Checks how the fixture's style sheet paints controls, by calling its draw methods on small
 * images and testing single pixels, whole images or recorded fonts. The pixel tests rest on the
 * helpers drawn, isBlank, samePixels and near, while fontsUsedBy draws through a renderer that
 * notes fonts, and allAre judges the resulting list. Many expected colours are looked up in the
 * sheet, so they follow its scheme instead of being fixed here. The last two tests paint an alert
 * box and a window's title bar buttons through paintEntireComponent and measure where the icon
 * pixels fall.
 */
#include "WidgetTestSupport.h"

#include "base/style/DrawingHelpers.h"
#include "support/DrawnTextCheck.h"

namespace
{
    class StyleSheetLooksTest  : public WidgetFixture
    {
    protected:
        juce::Colour scheme (int id) const     { return sheet.findColour (id); }
    };

    /** Whether some pixel of the image is near the colour (ignoring alpha). */
    bool containsHue (const juce::Image& image, juce::Colour colour, int tolerance)
    {
        // One matching pixel is enough for true, so this proves that a colour is present, not
        // where it is or how much of it there is.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Both colours are made opaque before the comparison, so a translucent stroke
                // still matches its hue. Pixels with alpha 40 or less are skipped: ARGB images
                // store premultiplied channels, and a faint pixel keeps too few levels to give its
                // colour back exactly.
                if (p.getAlpha() > 40 && near (p.withAlpha ((juce::uint8) 255), colour.withAlpha ((juce::uint8) 255), tolerance))
                    return true;
            }

        return false;
    }

    /** A software renderer that records every font it is given. */
    struct FontRecorder  : public juce::LowLevelGraphicsSoftwareRenderer
    {
        explicit FontRecorder (const juce::Image& target) : LowLevelGraphicsSoftwareRenderer (target) {}

        // Notes the font, then hands it on, so that drawing goes on as usual. A font counts once
        // it is set, even if no text follows in it.
        void setFont (const juce::Font& font) override
        {
            fonts.push_back (font);
            LowLevelGraphicsSoftwareRenderer::setFont (font);
        }

        std::vector<juce::Font> fonts;
    };

    /** The fonts text is drawn in by draw, on an image of the given size. */
    std::vector<juce::Font> fontsUsedBy (int w, int h, const std::function<void (juce::Graphics&)>& draw)
    {
        // The three locals build on one another: the recorder draws into the image and g draws
        // through the recorder. The returned list is a copy, so it outlives them.
        juce::Image image (juce::Image::ARGB, w, h, true);
        FontRecorder recorder (image);
        juce::Graphics g (recorder);
        draw (g);
        return recorder.fonts;
    }

    bool allAre (const std::vector<juce::Font>& fonts, float height, int styleFlags)
    {
        // An empty list fails on purpose: all_of is true for no elements, so a draw method that
        // set no font at all would otherwise pass.
        return ! fonts.empty() && std::all_of (fonts.begin(), fonts.end(), [&] (const juce::Font& f)
        {
            // The height may differ by float rounding, but the style flags must match as a whole:
            // bold and italic together do not count as bold.
            return std::abs (f.getHeight() - height) < 0.01f && f.getStyleFlags() == styleFlags;
        });
    }

    TEST_F (StyleSheetLooksTest, EachControlDrawsItsTextInItsFont)
    {
        juce::ToggleButton toggle ("Sync");
        // The font must not simply scale with the toggle: 12 pixels of height give a font of 9,
        // but 40 pixels give only 12. The first pair spells out its type because the braces of the
        // second take theirs from it.
        for (auto [height, fontHeight] : { std::pair (40, 12.0f), { 12, 9.0f } })
        {
            toggle.setSize (80, height);
            EXPECT_TRUE (allAre (fontsUsedBy (80, height, [&] (juce::Graphics& g) { sheet.drawToggleButton (g, toggle, false, false); }),
                                 fontHeight, juce::Font::plain)) << height;
        }

        juce::TextButton button ("Browse");
        button.setSize (80, 30);
        // The expected height comes from the sheet's own getTextButtonFont, so this holds the
        // drawing and the font query together without fixing a size.
        EXPECT_TRUE (allAre (fontsUsedBy (80, 30, [&] (juce::Graphics& g) { sheet.drawButtonText (g, button, false, false); }),
                             sheet.getTextButtonFont (button, 30).getHeight(), juce::Font::plain));

        juce::Label label ("name", "Text");
        // An unusual size and style, so that a match can only come from the label's own font and
        // not from a default.
        label.setFont (juce::Font (17.0f, juce::Font::italic));
        label.setSize (80, 30);
        EXPECT_TRUE (allAre (fontsUsedBy (80, 30, [&] (juce::Graphics& g) { sheet.drawLabel (g, label); }), 17.0f, juce::Font::italic));

        // The header uses the popup menu's font with bold added to whatever style that font
        // already has.
        EXPECT_TRUE (allAre (fontsUsedBy (200, 40, [&] (juce::Graphics& g) { sheet.drawPopupMenuSectionHeader (g, { 0, 0, 200, 30 }, "Mapped:"); }),
                             sheet.getPopupMenuFont().getHeight(), sheet.getPopupMenuFont().getStyleFlags() | juce::Font::bold));

        juce::TableHeaderComponent header;
        EXPECT_TRUE (allAre (fontsUsedBy (100, 24, [&] (juce::Graphics& g) { sheet.drawTableHeaderColumn (g, header, "name", 1, 100, 24, false, false, 0); }),
                             13.0f, juce::Font::italic));
    }

    TEST_F (StyleSheetLooksTest, TextButtonsDrawTheirTextOnlyAboveElevenPixels)
    {
        juce::TextButton button ("W");
        // Both sides must exceed 11 pixels: 12 x 12 draws the text, while 11 x 40 and 40 x 11 do
        // not, however long the other side is.
        const std::pair<juce::Point<int>, bool> cases[] { { { 12, 12 }, true }, { { 11, 40 }, false }, { { 40, 11 }, false } };

        for (const auto& [size, drawsText] : cases)
        {
            button.setSize (size.x, size.y);
            const auto text = drawn (size.x, size.y, [&] (juce::Graphics& g) { sheet.drawButtonText (g, button, false, false); });
            EXPECT_EQ (! isBlank (text), drawsText) << size.toString();
        }

        // The background must equal the shared button shape pixel for pixel. The colour passed in
        // is the default transparent one, so the body's colours have to come from elsewhere.
        button.setSize (40, 30);
        const auto body = drawn (40, 30, [&] (juce::Graphics& g) { sheet.drawButtonBackground (g, button, {}, false, false); });
        const auto shape = drawn (40, 30, [&] (juce::Graphics& g) { drawButtonShape (g, button, false, false, false); });
        EXPECT_TRUE (samePixels (body, shape));
    }

    TEST_F (StyleSheetLooksTest, TogglesAreFramesThatTurnGold)
    {
        juce::ToggleButton toggle ("Sync");
        toggle.setSize (60, 20);
        // Each call paints afresh with the toggle's current state, so the same lambda serves
        // before and after the state changes.
        const auto draw = [&] { return drawn (60, 20, [&] (juce::Graphics& g) { sheet.drawToggleButton (g, toggle, false, false); }); };

        const auto text = scheme (StyleSheet::schemeTextId);
        // The frame of a toggle that is off uses the scheme's text colour at half its saturation.
        const auto offColour = text.withSaturation (text.getSaturation() * 0.5f);
        const auto off = draw();
        EXPECT_TRUE (containsHue (off, offColour, 3));
        // Taken at the middle of the top edge: the frame must be there but stay translucent, with
        // an alpha from 1 to 84.
        EXPECT_LE (off.getPixelAt (30, 1).getAlpha(), 84);
        EXPECT_GT (off.getPixelAt (30, 1).getAlpha(), 0);

        toggle.setToggleState (true, juce::dontSendNotification);
        const auto on = draw();
        EXPECT_TRUE (containsHue (on, juce::Colour (0xffffd700), 3));
        // The grey-toned frame has to be gone, not just joined by gold, so both checks are needed
        // to show that the colour is replaced.
        EXPECT_FALSE (containsHue (on, offColour, 3));
    }

    TEST_F (StyleSheetLooksTest, DrawableButtonsRecolourTheirIcon)
    {
        juce::DrawableButton button ("icon", juce::DrawableButton::ImageFitted);
        button.setSize (40, 30);
        const auto bodyOnly = drawn (40, 30, [&] (juce::Graphics& g) { drawButtonShape (g, button, false, false, false); });
        // With no image set yet, the button must come out as the bare body and not fail on the
        // absent icon.
        EXPECT_TRUE (samePixels (drawn (40, 30, [&] (juce::Graphics& g) { sheet.drawDrawableButton (g, button, false, false); }), bodyOnly));

        juce::DrawablePath icon;
        juce::Path square;
        square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
        icon.setPath (square);
        icon.setFill (juce::Colours::red);
        icon.setStrokeFill (juce::Colours::blue);
        // The button keeps its own copy of the drawable, so the local icon stays red and blue. The
        // recoloured shape has to be read back from the button below.
        button.setImages (&icon);

        // The contrast value is the background's brightness shifted by 0.33 and wrapped at 1. A
        // dark background of 0.2 gives 0.53; a light one of 0.8 gives 1.13, which wraps to 0.13.
        const auto c = std::fmod (scheme (StyleSheet::schemeBackgroundId).getBrightness() + 0.33f, 1.0f);

        for (auto on : { false, true })
        {
            button.setToggleState (on, juce::dontSendNotification);
            // The image is dropped, because the call is made for its side effect: drawing
            // recolours the button's own icon. The second pass starts from the colours left by the
            // first, so the result must not build on earlier ones.
            drawn (40, 30, [&] (juce::Graphics& g) { sheet.drawDrawableButton (g, button, false, false); });

            auto* shown = dynamic_cast<juce::DrawableShape*> (button.getNormalImage());
            ASSERT_NE (shown, nullptr);
            // For c = 0.53 the stroke brightness is 0.53 * 0.8 + 0.2 = 0.624 when off and 0.53 *
            // 0.6 + 0.4 = 0.718 when on. The fill lies half a turn away: off, 1.124 wraps to 0.124
            // and gives 0.124 * 0.8 + 0.2 = 0.299. The added 0.2 keeps the fill from going black.
            const auto bs = on ? c * 0.6f + 0.4f : c * 0.8f + 0.2f;
            EXPECT_NEAR (shown->getStrokeFill().colour.getBrightness(), bs, 0.01f);
            EXPECT_NEAR (shown->getFill().colour.getBrightness(), std::fmod (bs + 0.5f, 1.0f) * 0.8f + 0.2f, 0.01f);
            EXPECT_EQ (shown->getStrokeType().getStrokeThickness(), 1.5f);
        }
    }

    TEST_F (StyleSheetLooksTest, DisabledTextEditorsShowThePanelColour)
    {
        juce::TextEditor editor;
        editor.setSize (50, 20);
        editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::orange);
        // Background first and outline second: the outline is blended over the fill, and the
        // disabled case below depends on that mix.
        const auto draw = [&]
        {
            return drawn (50, 20, [&] (juce::Graphics& g)
            {
                sheet.fillTextEditorBackground (g, 50, 20, editor);
                sheet.drawTextEditorOutline (g, 50, 20, editor);
            });
        };

        auto image = draw();
        // The pixel (10, 10) lies well inside the editor and shows the fill; (0, 10) lies on the
        // left edge and shows the outline, here at full strength.
        EXPECT_EQ (image.getPixelAt (10, 10), editor.findColour (juce::TextEditor::backgroundColourId));
        EXPECT_EQ (image.getPixelAt (0, 10), juce::Colours::orange);

        editor.setEnabled (false);
        image = draw();
        EXPECT_EQ (image.getPixelAt (10, 10), scheme (StyleSheet::schemePanelId));
        // When disabled, the orange outline is laid at alpha 128, about half, over the panel
        // colour. The tolerance of 2 takes up rounding in the blend.
        EXPECT_TRUE (near (image.getPixelAt (0, 10), scheme (StyleSheet::schemePanelId).overlaidWith (juce::Colours::orange.withAlpha ((juce::uint8) 128)), 2));
    }

    TEST_F (StyleSheetLooksTest, LabelsDrawNoBackgroundAndNothingWhenNarrow)
    {
        juce::Label label ("name", "Text");
        // At 9 pixels wide the label must paint nothing at all, although it has text.
        label.setSize (9, 20);
        EXPECT_TRUE (isBlank (drawn (9, 20, [&] (juce::Graphics& g) { sheet.drawLabel (g, label); })));

        label.setSize (60, 20);
        const auto image = drawn (60, 20, [&] (juce::Graphics& g) { sheet.drawLabel (g, label); });
        EXPECT_FALSE (isBlank (image));
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);     // no fill behind the text

        // The second name matters because masksLabelText says true for a password label even when
        // its text is empty. The mask of an empty text must then be empty too, with no stray
        // characters.
        for (auto name : { "name", "password" })
        {
            juce::Label empty (name, {});
            empty.setSize (60, 20);
            EXPECT_TRUE (isBlank (drawn (60, 20, [&] (juce::Graphics& g) { sheet.drawLabel (g, empty); }))) << name;
        }
    }

    TEST_F (StyleSheetLooksTest, PasswordLabelsMaskAllButThePlaceholders)
    {
        // Masking needs a label name with the word password in it, in either case; the name email
        // leaves its text readable. Exempt are the texts that serve as prompts, compared as a
        // whole and without regard to case: "password" stays readable, but "password2" and
        // "mypassword1" only contain the word and are masked.
        const std::tuple<const char*, const char*, bool> cases[]
        {
            { "password", "abc", true },
            { "Password Field", "mypassword1", true },
            { "password", "password", false },
            { "password", "PASSWORD", false },
            { "password confirm", "Password (Confirm)", false },
            { "password", "password2", true },
            { "email", "secret", false },
            { "password", "", true },
        };

        for (const auto& [name, text, masked] : cases)
            EXPECT_EQ (StyleSheet::masksLabelText (name, text), masked) << name << " / " << text;

        // The labels share text and size and differ only in their names, so a difference in pixels
        // shows that drawLabel applies the mask.
        juce::Label plain ("email", "abc"), secret ("password", "abc");
        plain.setSize (60, 20);
        secret.setSize (60, 20);
        EXPECT_FALSE (samePixels (drawn (60, 20, [&] (juce::Graphics& g) { sheet.drawLabel (g, plain); }),
                                  drawn (60, 20, [&] (juce::Graphics& g) { sheet.drawLabel (g, secret); })));
    }

    //==============================================================================
    TEST_F (StyleSheetLooksTest, TabWidthsStayWithinTwoAndEightDepths)
    {
        juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
        bar.addTab ("a", juce::Colours::grey, -1);
        bar.addTab (juce::String::repeatedString ("Wide ", 40), juce::Colours::grey, -1);

        // With a depth of 30, the one-letter tab is raised to two depths, 60, and the
        // 200-character tab is cut to eight, 240. The 20 comes on top of either limit, which gives
        // 80 and 260.
        EXPECT_EQ (sheet.getTabButtonBestWidth (*bar.getTabButton (0), 30), 2 * 30 + 20);
        EXPECT_EQ (sheet.getTabButtonBestWidth (*bar.getTabButton (1), 30), 8 * 30 + 20);
    }

    TEST_F (StyleSheetLooksTest, TableHeadersTitleSortAndSeparate)
    {
        // A trailing "_Name" is dropped and the first letter is raised, so "user_Name" becomes
        // "User". Other underscores stay, as in "Price_eur", and an empty name stays empty.
        EXPECT_EQ (StyleSheet::tableColumnTitle ("user_Name"), "User");
        EXPECT_EQ (StyleSheet::tableColumnTitle ("name"), "Name");
        EXPECT_EQ (StyleSheet::tableColumnTitle ("price_eur"), "Price_eur");
        EXPECT_EQ (StyleSheet::tableColumnTitle (""), "");

        juce::TableHeaderComponent header;
        // The column name is left empty so that no title text can colour the pixels probed below;
        // what remains is the separator and the sort triangle.
        const auto column = [&] (int w, int h, int flags)
        {
            return drawn (w, h, [&] (juce::Graphics& g) { sheet.drawTableHeaderColumn (g, header, "", 1, w, h, false, false, flags); });
        };

        // A header 6 pixels high paints nothing. At 20 pixels the strip cut out at x = 49, the
        // last pixel column, must hold the separator.
        EXPECT_TRUE (isBlank (column (50, 6, 0)));
        EXPECT_FALSE (isBlank (column (50, 20, 0).getClippedImage ({ 49, 0, 1, 20 })));

        // A 100 x 20 column: the triangle spans x 80 to 90, pointing up when forwards.
        const auto forwards = column (100, 20, juce::TableHeaderComponent::sortedForwards);
        const auto backwards = column (100, 20, juce::TableHeaderComponent::sortedBackwards);
        // Near the triangle's left corner only the half with the base is covered. Row 12 lies
        // below the middle of the 20 rows and row 8 above it, so pointing up fills (82, 12) and
        // leaves (82, 8) clear; sorting backwards swaps the two.
        EXPECT_GT (forwards.getPixelAt (82, 12).getAlpha(), 128);
        EXPECT_EQ (forwards.getPixelAt (82, 8).getAlpha(), 0);
        EXPECT_GT (backwards.getPixelAt (82, 8).getAlpha(), 128);
        EXPECT_EQ (backwards.getPixelAt (82, 12).getAlpha(), 0);
    }

    TEST_F (StyleSheetLooksTest, SectionHeadersTurnByTheirPosition)
    {
        const auto image = drawn (200, 100, [&] (juce::Graphics& g) { sheet.drawPopupMenuSectionHeader (g, { 30, 41, 100, 20 }, "Mapped:"); });
        // The pixel just inside the area's top left corner shows the panel colour with its hue
        // turned by 35 / 15000, about 0.0023 of the full circle or under one degree. The pixel at
        // x = 29, just left of the area, must stay untouched.
        EXPECT_EQ (image.getPixelAt (31, 42), scheme (StyleSheet::schemePanelId).withRotatedHue (35.0f / 15000.0f));
        EXPECT_EQ (image.getPixelAt (29, 42).getAlpha(), 0);
    }

    TEST_F (StyleSheetLooksTest, FramesAndScrollbars)
    {
        EXPECT_TRUE (isBlank (drawn (50, 50, [&] (juce::Graphics& g) { sheet.drawResizableFrame (g, 50, 50, juce::BorderSize<int> (0)); })));

        const auto framed = drawn (50, 50, [&] (juce::Graphics& g) { sheet.drawResizableFrame (g, 50, 50, juce::BorderSize<int> (3)); });
        // A border of 3 covers x = 0 to 2, so x = 2 is its last pixel and x = 3 the first that
        // must stay clear for the content.
        EXPECT_EQ (framed.getPixelAt (2, 20), scheme (StyleSheet::schemeBackgroundId));
        EXPECT_EQ (framed.getPixelAt (3, 20).getAlpha(), 0);

        juce::ScrollBar bar (true);
        bar.setBounds (0, 0, 10, 100);
        // The thumb starts at 60 and is 30 long, so it spans y = 60 to 90. Row 75 hits its middle,
        // while row 20 shows the bare slot above it.
        const auto image = drawn (10, 100, [&] (juce::Graphics& g) { sheet.drawScrollbar (g, bar, 0, 0, 10, 100, true, 60, 30, false, false); });
        EXPECT_EQ (image.getPixelAt (0, 20).getAlpha(), 0);       // the slot keeps its 1-pixel inset
        EXPECT_GT (image.getPixelAt (8, 20).getAlpha(), 0);       // the slot's far-edge shade
        EXPECT_EQ (image.getPixelAt (3, 75), scheme (juce::ScrollBar::thumbColourId));
    }
}

TEST_F (StyleSheetLooksTest, AlertIconsStayInsideTheBoxClearOfItsRoundedEdge)
{
    // Where the edge is rounded or the outline drawn, no icon pixel may stand.
    constexpr int edge = 6;

    for (const auto type : { juce::MessageBoxIconType::WarningIcon, juce::MessageBoxIconType::InfoIcon,
                             juce::MessageBoxIconType::QuestionIcon })
    {
        SCOPED_TRACE ((int) type);
        juce::AlertWindow alert ("Another Instance Running", "There is another instance of Quorlane running currently.", type);
        alert.setLookAndFeel (&sheet);
        alert.addButton ("OK", 1);
        alert.setSize (400, 215);

        // The image starts out transparent, so a pixel the box never paints keeps alpha 0 and
        // cannot count as icon.
        juce::Image image (juce::Image::ARGB, alert.getWidth(), alert.getHeight(), true);
        {
            // The extra scope ends the Graphics object before any pixel is read.
            juce::Graphics g (image);
            alert.paintEntireComponent (g, false);
        }

        // The icons' reds and cyans, unlike anything else in the box.
        const auto isIcon = [] (juce::Colour c) { return std::abs (c.getRed() - c.getBlue()) > 40 && c.getAlpha() > 0; };
        // Both counts are needed: an icon that was never drawn would leave the edge clear as well,
        // so the inside count must show that it is there.
        int inside = 0, onTheEdge = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (isIcon (image.getPixelAt (x, y)))
                    ++(x < edge || y < edge || x >= image.getWidth() - edge || y >= image.getHeight() - edge ? onTheEdge : inside);

        EXPECT_GT (inside, 500) << "the icon is drawn";
        EXPECT_EQ (onTheEdge, 0) << "the icon runs over the box's edge";

        // The title and the message stay whole beside it.
        EXPECT_GT (expectEveryDrawnTextReadable (alert, "the alert"), 2);
        // The type's number goes into the name, so the three images do not share one.
        saveArtifact (image, "alert-box-" + juce::String ((int) type));
    }
}

TEST_F (StyleSheetLooksTest, TitleBarButtonsDrawIconsAtLeastNinePixelsHigh)
{
    // The program's window: a title bar 15 px high, normal and filling the screen.
    juce::DocumentWindow window ("VL Quorlane", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    // A document window makes its title bar buttons anew when its look changes. The button
    // pointers are therefore fetched only after this call, or they would dangle.
    window.setLookAndFeel (&sheet);
    window.setTitleBarHeight (15);
    window.setBounds (0, 0, 566, 397);

    for (const auto fullScreen : { false, true })
    {
        SCOPED_TRACE (fullScreen ? "full screen" : "normal");

        // Full screen is imitated by size alone; the window is never put on the desktop.
        if (fullScreen)
            window.setBounds (0, 0, 1600, 1000);

        for (auto* button : { window.getCloseButton(), window.getMinimiseButton(), window.getMaximiseButton() })
        {
            ASSERT_NE (button, nullptr);
            SCOPED_TRACE (button->getName());
            juce::Image image (juce::Image::ARGB, button->getWidth(), button->getHeight(), true);
            {
                juce::Graphics g (image);
                button->paintEntireComponent (g, false);
            }

            // The icon's extent: the pixels that stand out from the button's corner, its background.
            const auto corner = image.getPixelAt (0, 0);
            // A pixel belongs to the icon if its alpha or one of its colour channels is far from
            // the corner's, so soft shading in the background is not counted. This relies on no
            // icon reaching the pixel (0, 0).
            const auto standsOut = [corner] (juce::Colour c)
            {
                return std::abs (c.getAlpha() - corner.getAlpha()) > 100 || std::abs (c.getRed() - corner.getRed()) > 60
                    || std::abs (c.getGreen() - corner.getGreen()) > 60 || std::abs (c.getBlue() - corner.getBlue()) > 60;
            };
            juce::Rectangle<int> icon;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (standsOut (image.getPixelAt (x, y)))
                        icon = icon.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : icon.getUnion ({ x, y, 1, 1 });

            // The larger side decides, so a flat, wide icon passes by its width. If nothing stood
            // out, the rectangle is empty and 0 fails the check.
            EXPECT_GE (juce::jmax (icon.getWidth(), icon.getHeight()), 9) << icon.toString();
            EXPECT_TRUE (button->getLocalBounds().contains (icon));
        }
    }

    // Takes the sheet off the window before the window is destroyed.
    window.setLookAndFeel (nullptr);
}
