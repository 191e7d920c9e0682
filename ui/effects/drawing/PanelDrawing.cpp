/*
 * Paints the captions, curves, pad dots and zoom plus of the effect panels through free functions
 * that keep nothing between calls. Apart from the zoom plus, which is plain white, each takes its
 * colours from the component passed in. The caption functions leave their last colour and font set
 * in the graphics context, while drawHandle restores it because it narrows the clip region.
 */
#include "ui/effects/drawing/PanelDrawing.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    constexpr float labelCornerSize = 4.0f;
    constexpr float labelFontHeight = 10.0f;

    // A curve graph needs room for its 8-pixel margins and some curve between them.
    constexpr int minimumCurveGraphWidth = 20;
    constexpr float curveMargin = 8.0f;
    constexpr float curveThickness = 1.3f;

    // A pad needs room for its dot inside the 1-pixel border.
    constexpr int minimumPadSize = 10;
    constexpr float handleDiameter = 10.0f;
    constexpr float handleOutline = 1.3f;
    // 153 of 255 is an opacity of 0.6, so the curve under the dot shows through.
    constexpr juce::uint8 handleFillAlpha = 153;

    // Section captions: small italic capitals, over a line at half opacity.
    constexpr float sectionFontHeight = 10.0f;
    constexpr juce::uint8 sectionLineAlpha = 0x80;

    // The zoom plus's strokes, on a 10-pixel grid.
    constexpr float plusStart = 2.0f, plusMiddle = 5.0f, plusEnd = 8.0f, plusStroke = 1.0f;

    /** Whether a path with these bounds can be stretched to fit: finite, with width and height. */
    bool isDrawable (juce::Rectangle<float> bounds) noexcept
    {
        // The stretch divides by the width and height, so a flat line or an empty path has to be
        // turned away here. Infinite sizes would pass the comparisons with zero, hence the
        // separate finite tests.
        return std::isfinite (bounds.getX()) && std::isfinite (bounds.getY())
            && std::isfinite (bounds.getWidth()) && std::isfinite (bounds.getHeight())
            && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f;
    }

    /** The curve's gradient: the background's brightness turned half-way round, fading and
        turning towards the corners.
    */
    juce::ColourGradient curveGradient (juce::Colour background, float w, float h)
    {
        // The result stays in 0..1 and lies half the range from the background: 0.2 becomes 0.7,
        // and 0.9 becomes 1.4 and wraps to 0.4. The curve thus stands out on dark and light
        // backgrounds alike.
        const auto brightness = std::fmod ((double) background.getBrightness() + 0.5, 1.0);
        const auto centre = background.withBrightness ((float) brightness);
        const auto corner = centre.withRotatedHue (0.2f).withAlpha ((juce::uint8) 0x33);

        juce::ColourGradient gradient (centre, w / 2.0f, h / 2.0f, corner, 0.0f, 0.0f, true);
        // The radius runs from the middle to a corner, so all four corners end alike. Up to 70% of
        // it the hue is unchanged and the opacity falls to 0.8 (0xCC); the hue turn and the drop
        // to 0.2 (0x33) happen beyond that.
        gradient.addColour (0.7, centre.withAlpha ((juce::uint8) 0xCC));
        return gradient;
    }
}

void drawLabelBox (juce::Graphics& g, juce::Component& c, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (c.findColour (StyleSheet::schemeAccentShadeId));
    g.fillRoundedRectangle (area, labelCornerSize);

    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), labelFontHeight, juce::Font::italic));
    g.setColour (c.findColour (StyleSheet::schemeAccentContrastId));
    g.drawText (text.toUpperCase(), area, juce::Justification::centred, false);
}

void drawCurveGraph (juce::Graphics& g, juce::Component& c, juce::Path path)
{
    if (c.getWidth() < minimumCurveGraphWidth)
        return;

    const auto w = (float) c.getWidth();
    const auto h = (float) c.getHeight();
    const auto background = c.findColour (StyleSheet::schemeDeepBackgroundId);

    g.setColour (background);
    g.fillRect (0.0f, 0.0f, w, h);

    if (isDrawable (path.getBounds()))
    {
        // The path is a copy, so the caller's stays as it was. In a 200 by 100 component it ends
        // up spanning 8..192 across and 8..92 down. Stroking comes after the stretch, which would
        // otherwise distort the line's thickness.
        path.scaleToFit (curveMargin, curveMargin, w - 2.0f * curveMargin, h - 2.0f * curveMargin, false);

        g.setGradientFill (curveGradient (background, w, h));
        g.strokePath (path, juce::PathStrokeType (curveThickness, juce::PathStrokeType::mitered,
                                                  juce::PathStrokeType::butt));
    }

    drawCornerSheen (g, c);
}

void drawHandle (juce::Graphics& g, juce::Component& c, float nx, float ny)
{
    const auto w = c.getWidth();
    const auto h = c.getHeight();

    if (w < minimumPadSize || h < minimumPadSize)
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (1, 1, w - 2, h - 2);

    const auto x = (float) w * finiteProportion (nx);
    // Graphics coordinates grow downwards, so the proportion is taken off the height: ny = 0.25 in
    // a component 100 high gives y = 75. At 0 or 1 the dot's centre lies on an edge and the clip
    // hides its outer half.
    const auto y = (float) h - (float) h * finiteProportion (ny);
    const juce::Rectangle<float> dot (x - handleDiameter / 2.0f, y - handleDiameter / 2.0f, handleDiameter, handleDiameter);
    const auto colour = c.findColour (StyleSheet::schemeAccentId);

    g.setColour (colour.withAlpha (handleFillAlpha));
    g.fillEllipse (dot);
    g.setColour (colour);
    g.drawEllipse (dot, handleOutline);
}

void drawSectionHeader (juce::Graphics& g, juce::Component& c, const juce::String& text, juce::Rectangle<int> area)
{
    const auto x = (float) area.getX(), y = (float) area.getY();
    const auto w = (float) area.getWidth(), h = (float) area.getHeight();

    // The glow's radius is half the width, so the panel colour is reached at both top corners and
    // holds beyond that distance.
    g.setGradientFill (juce::ColourGradient (c.findColour (StyleSheet::schemeRaisedId), x + w / 2.0f, y,
                                             c.findColour (StyleSheet::schemePanelId), x, y, true));
    g.fillRect (area);

    g.setColour (c.findColour (StyleSheet::schemeDimTextId));
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), sectionFontHeight, juce::Font::italic));
    g.drawText (text.toUpperCase(), area, juce::Justification::centred, true);

    g.setColour (c.findColour (StyleSheet::schemeTextId).withAlpha (sectionLineAlpha));
    g.drawLine (x, y + h, x + w, y + h);
}

void drawZoomPlus (juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::Path strokes;
    strokes.startNewSubPath (plusMiddle, plusStart);
    strokes.lineTo (plusMiddle, plusEnd);
    strokes.startNewSubPath (plusStart, plusMiddle);
    strokes.lineTo (plusEnd, plusMiddle);

    juce::DrawablePath plus;
    plus.setPath (strokes);
    // Both strokes are open lines that enclose no area, so what shows is the stroke fill. The
    // stroke is stretched along with the shape and thickens as area grows.
    plus.setFill (juce::Colours::white);
    plus.setStrokeFill (juce::Colours::white);
    plus.setStrokeThickness (plusStroke);
    plus.drawWithin (g, area, juce::RectanglePlacement::stretchToFit, 1.0f);
}
