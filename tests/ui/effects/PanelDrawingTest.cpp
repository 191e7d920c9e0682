/*
 * Runs the drawing helpers for the curve graph, the handle and the label box on an off-screen
 * image and judges them by its pixels and by the shapes and glyphs recorded on the way. Each test
 * goes through `render`, which sizes the one shared component, starts a new recording and returns
 * the picture. The recording therefore describes the latest `render` call alone and has to be read
 * before the next one, while returned images stay usable for comparison.
 */
#include "base/style/ColorShiftingComponent.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/drawing/PanelDrawing.h"

#include <limits>

namespace
{
    class PanelDrawing  : public InstalledStyleSheet
    {
    protected:
        /** What draw paints on `component` sized w × h, recording the glyphs and filled paths. */
        juce::Image render (int w, int h, const std::function<void (juce::Graphics&)>& draw)
        {
            component.setSize (w, h);
            // A size of 0 still gives an image one pixel wide or high, as an image needs a
            // positive size. The image starts out transparent, which the blank and zero-alpha
            // checks rely on.
            juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
            recording = std::make_unique<RecordingContext> (image);
            juce::Graphics g (*recording);
            draw (g);
            return image;
        }

        juce::Colour colour (int id) const  { return component.findColour (id); }

        ColorShiftingComponent component;
        std::unique_ptr<RecordingContext> recording;
    };

    juce::Path elbow()
    {
        // Down the left side, then along the bottom: 20 wide and 10 high, so both extents are
        // non-zero and the path can be scaled to an area.
        juce::Path p;
        p.startNewSubPath (0.0f, 0.0f);
        p.lineTo (0.0f, 10.0f);
        p.lineTo (20.0f, 10.0f);
        return p;
    }
}

TEST_F (PanelDrawing, CurveGraphFitsThePathInsideItsMarginsAndNeedsTwentyPixels)
{
    // One pixel short of twenty in width is enough to draw nothing, however tall the component is.
    EXPECT_TRUE (isBlank (render (19, 100, [&] (juce::Graphics& g) { drawCurveGraph (g, component, elbow()); })));

    // Only 5 pixels high, there is no room between the margins, yet the background is still
    // filled.
    const auto low = render (100, 5, [&] (juce::Graphics& g) { drawCurveGraph (g, component, elbow()); });
    EXPECT_EQ (low.getPixelAt (50, 2), colour (StyleSheet::schemeDeepBackgroundId));

    const auto caller = elbow();
    const auto image = render (200, 100, [&] (juce::Graphics& g) { drawCurveGraph (g, component, caller); });
    EXPECT_EQ (caller.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 10.0f));

    // The stroke is one of the filled shapes; the others are the corner sheen's.
    const auto& shapes = recording->filledPaths;
    // At 200 × 100 with margins of 8 the stroke should span 8 to 192 across and 8 to 92 down. The
    // path is stretched by 184 / 20 = 9.2 across and 84 / 10 = 8.4 down, so its proportions are
    // not kept. The tolerance of one pixel leaves room for the line's thickness.
    const auto stroke = std::find_if (shapes.begin(), shapes.end(), [] (juce::Rectangle<float> r)
    {
        return std::abs (r.getX() - 8.0f) < 1.0f && std::abs (r.getBottom() - 92.0f) < 1.0f
            && std::abs (r.getRight() - 192.0f) < 1.0f && std::abs (r.getY() - 8.0f) < 1.0f;
    });
    EXPECT_NE (stroke, shapes.end());
    EXPECT_NE (image.getPixelAt (100, 92), colour (StyleSheet::schemeDeepBackgroundId));
    saveArtifact (image, "curve-graph-helper");
}

TEST_F (PanelDrawing, CurveGraphWithoutAnAreaToFitShowsBackgroundAndSheenOnly)
{
    const auto plain = render (200, 100, [&] (juce::Graphics& g) { drawCurveGraph (g, component, {}); });

    // No width, no height, and points that are not finite: none of these gives a usable scale
    // factor, so each must match the picture of an empty path.
    juce::Path upright, flat, broken;
    upright.startNewSubPath (5.0f, 0.0f);
    upright.lineTo (5.0f, 10.0f);
    flat.startNewSubPath (0.0f, 3.0f);
    flat.lineTo (10.0f, 3.0f);
    broken.startNewSubPath (0.0f, 0.0f);
    broken.lineTo (std::numeric_limits<float>::quiet_NaN(), 10.0f);
    broken.lineTo (std::numeric_limits<float>::infinity(), 5.0f);

    for (const auto& path : { upright, flat, broken })
        EXPECT_TRUE (samePixels (render (200, 100, [&] (juce::Graphics& g) { drawCurveGraph (g, component, path); }), plain));
}

TEST_F (PanelDrawing, HandleSitsOnItsProportionsInsideTheInsetClip)
{
    const auto accent = colour (StyleSheet::schemeAccentId);
    const auto image = render (100, 100, [&] (juce::Graphics& g) { drawHandle (g, component, 0.0f, 0.0f); });

    // The dot's centre is the bottom-left corner; the 1-pixel border stays clear.
    EXPECT_TRUE (near (image.getPixelAt (2, 97), accent.withAlpha ((juce::uint8) 153), 3));
    EXPECT_EQ (image.getPixelAt (0, 97).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (2, 99).getAlpha(), 0);
    // About 10.6 pixels from the corner, which is outside the dot.
    EXPECT_EQ (image.getPixelAt (7, 92).getAlpha(), 0);

    // The second proportion counts upwards from the bottom, so 0.75 of 100 pixels lands on row 25.
    const auto centred = render (100, 100, [&] (juce::Graphics& g) { drawHandle (g, component, 0.25f, 0.75f); });
    EXPECT_TRUE (near (centred.getPixelAt (25, 25), accent.withAlpha ((juce::uint8) 153), 3));

    EXPECT_TRUE (isBlank (render (9, 100, [&] (juce::Graphics& g) { drawHandle (g, component, 0.5f, 0.5f); })));
    EXPECT_TRUE (isBlank (render (100, 9, [&] (juce::Graphics& g) { drawHandle (g, component, 0.5f, 0.5f); })));

    // Proportions that are not finite put the dot at 0; ones beyond the ends at the nearer end.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (samePixels (render (100, 100, [&] (juce::Graphics& g) { drawHandle (g, component, nan, -1.0e30f); }), image));
}

TEST_F (PanelDrawing, LabelBoxShowsItsTextInCapitals)
{
    const auto image = render (60, 20, [&] (juce::Graphics& g)
    {
        drawLabelBox (g, component, "Grain", { 0.0f, 0.0f, 60.0f, 20.0f });
    });

    // Glyph numbers belong to a typeface, so the comparison needs the same font as the label box
    // and fails on lower-case letters.
    const juce::Font font (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::italic);
    EXPECT_EQ (recording->glyphNumbers(), visibleGlyphsOf (font, "GRAIN"));
    EXPECT_EQ (image.getPixelAt (2, 10), colour (StyleSheet::schemeAccentShadeId));
}
