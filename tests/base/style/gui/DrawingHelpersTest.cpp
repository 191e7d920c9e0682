/*
 * Paints each drawing helper into a transparent off-screen image and checks single pixels, blank
 * regions or whole images. The fixture installs a fresh style sheet and prepares one button, while
 * other tests build their own components. paintOf() connects the two: it sizes the image from the
 * component and hands the helper both a graphics context and the component. Screen position
 * matters to some helpers, so components are placed relative to the display or moved between two
 * paintings.
 */
#include "support/GuiTestSupport.h"

#include "base/style/DrawingHelpers.h"
#include "support/ImageChecks.h"

namespace
{
    using DrawFunction = std::function<void (juce::Graphics&, juce::Component&)>;

    /** Paints into a transparent image of the component's size. */
    juce::Image paintOf (juce::Component& c, const DrawFunction& draw)
    {
        // A component of zero size still gets a 1 x 1 image, as an image needs at least one pixel
        // to be examined. The last argument clears it, so whatever is not transparent afterwards
        // was drawn by the helper.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (image);
        draw (g, c);
        return image;
    }

    DrawFunction buttonShape (bool isOn)
    {
        // isOn is captured by value because the returned function outlives this call.
        return [isOn] (juce::Graphics& g, juce::Component& c) { drawButtonShape (g, c, false, false, isOn); };
    }

    // The button is a plain component, so the shape drawn depends on its bounds, colours and
    // properties and not on a button class.
    class DrawingHelpersTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3060c0));
            button.setBounds (0, 0, 60, 30);
        }

        /** Places c with its centre straight below the top centre of the display. */
        static void placeBelowTopCentre (juce::Component& c, int width, int height)
        {
            // For even widths the centre is exactly that of the display, which makes the light
            // fall straight down on the component.
            const auto area = displayArea();
            c.setBounds (area.getCentreX() - width / 2, area.getY() + 200, width, height);
        }

        juce::Component button;
    };
}

TEST_F (DrawingHelpersTest, ButtonNeedsTenPixels)
{
    // Width and height are tested separately on both sides of the limit: 9 x 30 and 30 x 9 stay
    // blank, while 10 x 30 and 30 x 10 are drawn.
    for (auto [width, height, drawn] : { std::tuple { 9, 30, false }, { 10, 30, true }, { 30, 9, false }, { 30, 10, true } })
    {
        button.setSize (width, height);
        EXPECT_EQ (isBlank (paintOf (button, buttonShape (false))), ! drawn) << width << " x " << height;
    }
}

TEST_F (DrawingHelpersTest, AlwaysOnDrawsAnOffButtonAsOn)
{
    // Both reference images are taken before the property is set, since it changes how the off
    // state is painted.
    const auto off = paintOf (button, buttonShape (false));
    const auto on = paintOf (button, buttonShape (true));
    EXPECT_FALSE (samePixels (off, on));

    button.getProperties().set ("alwaysOn", true);
    EXPECT_TRUE (samePixels (paintOf (button, buttonShape (false)), on));

    // On is more saturated and opaque than off.
    const auto centreOff = off.getPixelAt (30, 15);
    const auto centreOn = on.getPixelAt (30, 15);
    EXPECT_GT (centreOn.getAlpha(), centreOff.getAlpha());
    EXPECT_GT (centreOn.getSaturation(), centreOff.getSaturation());
}

TEST_F (DrawingHelpersTest, SquarePropertyFillsTheCorners)
{
    // The cases share one button and a property stays once set, so the case without the property
    // has to come first. A property holding false must look the same as a missing one.
    for (auto [present, square] : { std::pair { false, false }, { true, false }, { true, true } })
    {
        if (present)
            button.getProperties().set ("square", square);

        const auto image = paintOf (button, buttonShape (true));
        // The pixel at (1, 1) lies outside a rounded corner but inside a square one. The centre
        // pixel is checked too, so that a button that draws nothing cannot pass.
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha() != 0, square) << present << square;
        EXPECT_NE (image.getPixelAt (30, 15).getAlpha(), 0);
    }
}

TEST_F (DrawingHelpersTest, ButtonHueFollowsItsPosition)
{
    // The button starts at (0, 0), so this hue has no turn from the position and serves as the
    // base.
    const auto atOrigin = paintOf (button, buttonShape (true)).getPixelAt (30, 15);
    button.setTopLeftPosition (600, 400);
    const auto moved = paintOf (button, buttonShape (true)).getPixelAt (30, 15);

    // A turn of (600 + 400) / 15000 of the hue circle.
    EXPECT_NEAR (moved.getHue() - atOrigin.getHue(), 1000.0f / 15000.0f, 0.01f);
}

TEST_F (DrawingHelpersTest, BevelThicknessFollowsTheSmallerSide)
{
    // The expected thickness belongs to the smaller side: 100 for the 200 x 100 panel.
    struct BevelCase { int width, height; float thickness; };

    for (auto c : { BevelCase { 40, 40, 2.0f }, BevelCase { 200, 100, 4.0f }, BevelCase { 500, 500, 5.32f } })
    {
        juce::Component panel;
        placeBelowTopCentre (panel, c.width, c.height);

        // A magnified strip across the middle of the top edge.
        constexpr float zoom = 10.0f;
        // At tenfold zoom the 80 rows cover 8 pixels of depth, enough for the thickest bevel of
        // 5.32 pixels, which takes about 53 rows.
        juce::Image strip (juce::Image::ARGB, 4, 80, true);
        {
            juce::Graphics g (strip);
            // The translation comes first and moves the middle of the top edge to x = 0. Scaling
            // then enlarges around that point, so the strip shows the edge far from the corners.
            g.addTransform (juce::AffineTransform::translation (-(float) c.width / 2.0f, 0.0f).scaled (zoom));
            drawDirectionalBevel (g, panel, false, juce::Colours::white);
        }

        // Across an edge the alpha is full to 60 % of the thickness and then falls to zero,
        // so the summed coverage of one column is 0.8 of the thickness.
        float coverage = 0.0f;
        for (int y = 0; y < strip.getHeight(); ++y)
            coverage += strip.getPixelAt (1, y).getFloatAlpha();

        // A thickness of 4 covers 40 rows: 24 at full alpha and 16 falling to zero, which sum to
        // 24 + 8 = 32. Then 32 / 10 / 0.8 gives 4 again.
        EXPECT_NEAR (coverage / zoom / 0.8f, c.thickness, 0.1f) << c.width << " x " << c.height;
    }
}

TEST_F (DrawingHelpersTest, BevelIsLitFromTheTopCentreOfTheScreen)
{
    for (auto seed : { StyleSheet::getDefaultSeed(), juce::Colour (0xffd0d8e0) })
    {
        // The seed has to be set before the scheme is queried and the panel painted, since both
        // depend on it.
        sheet.setSeedColour (seed, 1.0f, 0.0f);
        const auto light = isLightScheme();
        // A brightness of 0.5 divides the schemes. The second seed has 0xe0 / 255 = 0.88 and so
        // counts as light.
        EXPECT_EQ (light, seed.getBrightness() >= 0.5f);
        SCOPED_TRACE (light ? "light scheme" : "dark scheme");

        juce::Component panel;
        placeBelowTopCentre (panel, 200, 100);
        panel.setColour (StyleSheet::schemeRaisedId, juce::Colour (0xff808080));

        const auto image = paintOf (panel, [light] (juce::Graphics& g, juce::Component& c)
        {
            // With a default-constructed colour the bevel takes the panel's own schemeRaisedId,
            // whose brightness is 0x80 / 255 = 0.502.
            drawDirectionalBevel (g, c, light, juce::Colour());
        });

        // Row 0 and row 99 are the outermost rows of the 100-pixel-high panel, sampled at half its
        // width.
        const auto top = image.getPixelAt (100, 0).getBrightness();
        const auto bottom = image.getPixelAt (100, 99).getBrightness();

        // Full brightness on the lit edge, a fifth of it on the opposite one.
        EXPECT_NEAR (light ? bottom : top, 0.5f, 0.03f);
        // In a light scheme the two edges trade places: the bottom one has the full 0.5 and the
        // top one 0.5 / 5 = 0.1.
        EXPECT_NEAR (light ? top : bottom, 0.1f, 0.03f);
    }
}

TEST_F (DrawingHelpersTest, InsetFrameNeedsEightPixels)
{
    juce::Component c;
    const DrawFunction frame = [] (juce::Graphics& g, juce::Component& comp) { drawInsetFrame (g, comp); };

    // Only the height is varied around the limit; the width of 50 is well above it.
    c.setBounds (100, 100, 50, 7);
    EXPECT_TRUE (isBlank (paintOf (c, frame)));

    c.setSize (50, 8);
    EXPECT_FALSE (isBlank (paintOf (c, frame)));
}

TEST_F (DrawingHelpersTest, TitledPanelPaintsItsTitleStrip)
{
    juce::Component c;
    c.setBounds (0, 0, 200, 100);

    // The title is empty so that no letters can cover the sampled pixels.
    const auto image = paintOf (c, [] (juce::Graphics& g, juce::Component& comp) { drawTitledPanel (g, comp, {}); });

    const auto panel = sheet.findColour (StyleSheet::schemePanelId);
    // An alpha of 153 is 153 / 255 = 0.6, so the strip is 60 % raised colour over the panel
    // colour.
    const auto strip = panel.overlaidWith (sheet.findColour (StyleSheet::schemeRaisedId).withAlpha ((juce::uint8) 153));

    // Rows 15 and 28 lie in the strip, rows 32 and 60 below it. The rows between 28 and 32 are not
    // sampled, so the exact border is left open.
    for (auto [y, expected] : { std::pair { 15, strip }, { 28, strip }, { 32, panel }, { 60, panel } })
    {
        const auto pixel = image.getPixelAt (100, y);
        EXPECT_NEAR (pixel.getRed(), expected.getRed(), 2) << y;
        EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 2) << y;
        EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 2) << y;
    }
}

TEST_F (DrawingHelpersTest, EmptyAreasDrawNothing)
{
    juce::Component empty;
    empty.setBounds (10, 10, 0, 0);

    // The component helpers get a 0 x 0 component. drawPanelBox() takes a rectangle instead, so it
    // is tried with an empty one and with negative sizes.
    const DrawFunction helpers[] =
    {
        buttonShape (true),
        [] (juce::Graphics& g, juce::Component& c) { drawSpinnerArrows (g, c); },
        [] (juce::Graphics& g, juce::Component& c) { drawInsetFrame (g, c); },
        [] (juce::Graphics& g, juce::Component& c) { drawCornerSheen (g, c); },
        [] (juce::Graphics& g, juce::Component& c) { drawDirectionalBevel (g, c, false, juce::Colours::white); },
        [] (juce::Graphics& g, juce::Component& c) { drawTitledPanel (g, c, "Title"); },
        [] (juce::Graphics& g, juce::Component&) { drawPanelBox (g, { 0, 0, 0, 0 }, juce::Colours::white); },
        [] (juce::Graphics& g, juce::Component&) { drawPanelBox (g, { 0, 0, -5, -3 }, juce::Colours::white); },
        [] (juce::Graphics& g, juce::Component& c) { drawOutline (g, c); },
        [] (juce::Graphics& g, juce::Component& c) { drawInnerShadow (g, c); },
    };

    for (const auto& draw : helpers)
        EXPECT_TRUE (isBlank (paintOf (empty, draw)));
}

TEST_F (DrawingHelpersTest, OutlineAndInnerShadowKeepToTheEdges)
{
    juce::Component c;
    c.setBounds (0, 0, 100, 60);
    c.setColour (StyleSheet::schemeRaisedId, juce::Colours::red);

    // The outline runs along the edge in the given colour, or the component's 10020.
    for (const auto& [colour, expected] : { std::pair { std::optional<juce::Colour> (juce::Colours::blue), juce::Colours::blue },
                                            { std::optional<juce::Colour>(), juce::Colours::red } })
    {
        // The init-capture copies the colour under its own name, since a structured binding cannot
        // be captured directly before C++20.
        const auto image = paintOf (c, [colour = colour] (juce::Graphics& g, juce::Component& comp) { drawOutline (g, comp, colour); });
        const auto edge = image.getPixelAt (50, 0);
        EXPECT_GT (edge.getAlpha(), 100);
        // Anti-aliasing can leave the edge translucent, so the colour is compared after making it
        // opaque.
        EXPECT_EQ (edge.withAlpha ((juce::uint8) 255), expected);
        // The clipped area leaves out a border of 2 pixels on each side, which is all the outline
        // may touch.
        EXPECT_TRUE (isBlank (image.getClippedImage ({ 2, 2, 96, 56 })));
    }

    // The shadow is strongest at the edges and gone in the middle.
    const auto shadow = paintOf (c, [] (juce::Graphics& g, juce::Component& comp) { drawInnerShadow (g, comp); });
    EXPECT_GT (shadow.getPixelAt (50, 0).getAlpha(), shadow.getPixelAt (50, 4).getAlpha());
    EXPECT_GT (shadow.getPixelAt (0, 30).getAlpha(), 0);
    // The shadow may reach 8 pixels inwards; the area from (8, 8) to (92, 52) has to stay blank.
    EXPECT_TRUE (isBlank (shadow.getClippedImage ({ 8, 8, 84, 44 })));
}

TEST_F (DrawingHelpersTest, SpinnerArrowsSitInTheRightHandSquare)
{
    juce::Component c;
    c.setBounds (0, 0, 100, 20);

    // The square is as wide as the component is high, so it spans x = 80 to 99 with its middle at
    // 90.
    const auto image = paintOf (c, [] (juce::Graphics& g, juce::Component& comp) { drawSpinnerArrows (g, comp); });

    EXPECT_NE (image.getPixelAt (90, 8).getAlpha(), 0);   // up triangle
    EXPECT_NE (image.getPixelAt (90, 12).getAlpha(), 0);  // down triangle
    EXPECT_EQ (image.getPixelAt (90, 10).getAlpha(), 0);  // the gap between them
    EXPECT_TRUE (isBlank (image.getClippedImage ({ 0, 0, 80, 20 })));
}

TEST_F (DrawingHelpersTest, CornerSheenHugsTheTopLeftCorner)
{
    juce::Component c;
    c.setBounds (0, 0, 100, 100);

    const auto image = paintOf (c, [] (juce::Graphics& g, juce::Component& comp) { drawCornerSheen (g, comp); });

    // The two points mirror each other across the diagonal, so the sheen must run along both
    // edges.
    EXPECT_NE (image.getPixelAt (7, 12).getAlpha(), 0);
    EXPECT_NE (image.getPixelAt (12, 7).getAlpha(), 0);
    // An alpha of 26 is about a tenth of full opacity, which keeps the sheen faint.
    EXPECT_LE (image.getPixelAt (7, 12).getAlpha(), 26);
    EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
}

TEST (CapitaliseFirstLetter, UpperCasesOnlyTheFirstCharacter)
{
    // An empty string comes back empty, and the capital N in "user_Name" shows that the rest is
    // not turned to lower case.
    const std::pair<const char*, const char*> cases[] = { { "", "" }, { "a", "A" }, { "user_Name", "User_Name" }, { "Already", "Already" } };

    for (const auto& [input, expected] : cases)
        EXPECT_EQ (capitaliseFirstLetter (input), juce::String (expected)) << input;
}
