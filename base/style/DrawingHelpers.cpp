/*
 * Paints the shading, bevels, panel boxes and fitted text that widgets share, straight into the
 * Graphics passed in. Larger drawings are built from smaller ones: the inset frame ends with the
 * directional bevel, the titled panel starts with the panel box, and a fitted line takes its font
 * from fontToFit. No state is kept between calls, so a result follows from the arguments, the
 * component's current size, place and colours, and the default scheme. The drawing functions leave
 * their last colour, fill or font set on g, so a caller that goes on painting must set its own.
 */
#include "base/style/DrawingHelpers.h"

#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"

namespace
{
    // Hue turn per pixel of position, so equal widgets side by side differ slightly.
    constexpr float huePerPixel = 1.0f / 15000.0f;

    // Buttons smaller than this have no room for a body.
    constexpr int minimumButtonSize = 10;

    // Frames need room for their two-pixel line on both sides and some inside.
    constexpr int minimumFrameSize = 8;

    // Shared by the panel box and the title strip laid over it, so their rounded corners stay
    // alike.
    constexpr float panelCornerSize = 4.0f;

    // The spinner's triangles span this share of the right-hand square, centred in it.
    constexpr float arrowsInset = 0.3f, arrowsTip = 0.5f, arrowsOutset = 0.7f;

    // Outlines round their corners by a 25th of the shorter side, within these bounds.
    constexpr float outlineCornerDivisor = 25.0f;
    // With the divisor of 25, the lower bound holds up to a shorter side of 50 pixels and the
    // upper one from 133 pixels on. drawDirectionalBevel has the same three numbers as literals,
    // so a change here must be made there too if outline and bevel are to keep matching.
    constexpr float smallestOutlineCorner = 2.0f, largestOutlineCorner = 5.32f;
    constexpr float outlineThickness = 1.0f;

    // The inner shadow fades from this alpha at the edge to nothing this many pixels inside.
    constexpr float innerShadowAlpha = 0.35f;
    // An upper limit: drawInnerShadow uses less on components under 12 pixels wide or high.
    constexpr float innerShadowDepth = 6.0f;
    constexpr int titleStripHeight = 30;
    constexpr float titleFontHeight = 20.0f;

    bool hasNoArea (const juce::Component& c) noexcept
    {
        return c.getWidth() <= 0 || c.getHeight() <= 0;
    }

    // The corners must be given in order round the shape; in any other order the edges would
    // cross.
    juce::Path makeQuad (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d)
    {
        juce::Path p;
        p.addQuadrilateral (a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
        return p;
    }

    /** Fills one bevel edge with base, shaded by f, fading out from the outer to the inner line. */
    void fillBevelEdge (juce::Graphics& g, const juce::Path& edge, juce::Colour base, float f,
                        juce::Point<float> outer, juce::Point<float> inner)
    {
        // The shaded colour holds for 60% of the way and fades over the rest: on an edge 5 pixels
        // thick, 3 pixels are solid and 2 fade out. The clear end keeps base's red, green and
        // blue, so the fade does not pass through black.
        const auto lit = base.withMultipliedBrightness (f);
        juce::ColourGradient gradient (lit, outer, base.withAlpha ((juce::uint8) 0), inner, false);
        gradient.addColour (0.6, lit);

        g.setGradientFill (gradient);
        g.fillPath (edge);
    }
}

//==============================================================================
void drawButtonShape (juce::Graphics& g, juce::Component& button, bool isHighlighted, bool isDown, bool isOn)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    if (w < minimumButtonSize || h < minimumButtonSize)
        return;

    const auto c = button.findColour (isDown ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    // The caps leave headroom for the state changes below. Without them a bright or opaque source
    // colour would already be at the limit, and highlighted or on would look no different.
    const auto b0 = juce::jlimit (0.0f, 0.5f, c.getBrightness());
    const auto s0 = juce::jlimit (0.0f, 0.3f, c.getSaturation());
    const auto a0 = juce::jlimit (0.0f, 0.6f, c.getFloatAlpha());

    auto b1 = isHighlighted ? b0 + 0.2f : b0;

    if (button.isEnabled())
        b1 += 0.2f;

    const auto& properties = button.getProperties();
    // The mere presence of "alwaysOn" counts, whatever its value, whereas "square" is read as a
    // boolean.
    const auto on = isOn || properties.contains ("alwaysOn");

    // An enabled button whose b0 is 0.5 gets b1 = 0.7, which gives 0.525 when off and 0.9 when on.
    // Highlighted as well, b1 is 0.9, giving 0.675 when off and, limited from 1.1, 1.0 when on.
    const auto s2 = juce::jlimit (0.0f, 0.7f, on ? s0 + 0.4f : s0);
    const auto b2 = juce::jlimit (0.0f, 1.0f, on ? b1 + 0.2f : b1 * 0.75f);
    const auto a2 = on ? a0 : a0 * 0.5f;

    // The position is relative to the parent: a button at (300, 150) turns by 450 / 15000 = 0.03
    // of the colour circle. The rotation wraps round, so large positions are harmless to the hue's
    // range.
    const auto fill = c.withBrightness (b2)
                       .withSaturation (s2)
                       .withAlpha (a2)
                       .withRotatedHue ((float) (button.getX() + button.getY()) * huePerPixel);
    const auto shade = fill.withMultipliedBrightness (0.7f);

    const auto square = (bool) properties.getWithDefault ("square", false);
    const juce::Rectangle<int> body (1, 1, w - 2, h - 2);
    // Integer division. The smallest height let through, 10, gives 10 / 3 - 2 = 1, so the size
    // check above also keeps this radius positive.
    const auto cornerSize = (float) (h / 3 - 2);

    // Radial: the fill colour sits at the top left corner and the shade is reached at the bottom
    // right one.
    juce::ColourGradient gradient (fill, 0.0f, 0.0f, shade, (float) w, (float) h, true);
    g.setGradientFill (gradient);

    if (square)
        g.fillRect (body);
    else
        g.fillRoundedRectangle (body.toFloat(), cornerSize);

    // The 1 is the index of the gradient's second colour, not a position. The outline thus starts
    // from the same colour as the body but ends much darker.
    gradient.setColour (1, fill.withMultipliedBrightness (0.3f));
    g.setGradientFill (gradient);

    if (square)
        g.drawRect (body, 1);
    else
        g.drawRoundedRectangle (body.toFloat(), cornerSize, 1.0f);
}

// Uses the same square and inset as drawSpinnerArrows, so the two must change together. For a 100
// x 20 component the square starts at 80 and the triangles at 80 + 0.3 * 20 = 86.
float spinnerArrowsLeft (const juce::Component& c)
{
    const auto m = (float) juce::jmin (c.getWidth(), c.getHeight());
    return (float) c.getWidth() - m + arrowsInset * m;
}

void drawSpinnerArrows (juce::Graphics& g, juce::Component& c)
{
    if (hasNoArea (c))
        return;

    // The square's side is the shorter dimension and its heights count from the top, so in a
    // component taller than it is wide the arrows sit in the top part.
    const auto m = (float) juce::jmin (c.getWidth(), c.getHeight());
    const auto left = (float) c.getWidth() - m;

    auto colour = c.findColour (StyleSheet::schemeTextId);

    if (! c.isEnabled())
        colour = colour.withMultipliedAlpha (0.3f);

    juce::Path arrows;
    // The tip at 0.25 lies above the base at 0.45, so this one points up; the next mirrors it
    // about 0.5, leaving a gap of a tenth of the square between them.
    arrows.addTriangle (left + arrowsTip * m, 0.25f * m, left + arrowsOutset * m, 0.45f * m, left + arrowsInset * m, 0.45f * m);
    arrows.addTriangle (left + arrowsTip * m, 0.75f * m, left + arrowsOutset * m, 0.55f * m, left + arrowsInset * m, 0.55f * m);

    g.setColour (colour);
    g.fillPath (arrows);
}

void drawInsetFrame (juce::Graphics& g, juce::Component& c)
{
    if (c.getWidth() < minimumFrameSize || c.getHeight() < minimumFrameSize)
        return;

    g.setColour (c.findColour (StyleSheet::schemeDeepBackgroundId));
    // The rectangle starts half a pixel outside the component and the line grows inwards, so 1.5
    // of its 2 pixels fall inside.
    g.drawRect (juce::Rectangle<float> (-0.5f, -0.5f, (float) c.getWidth() + 1.0f, (float) c.getHeight() + 1.0f), 2.0f);

    // A default Colour is the all-zero value that the bevel replaces with the raised colour. Drawn
    // second, the bevel lies over the frame's line where they overlap.
    drawDirectionalBevel (g, c, isLightScheme(), juce::Colour());
}

void drawCornerSheen (juce::Graphics& g, juce::Component& c)
{
    if (hasNoArea (c))
        return;

    const auto w = (float) c.getWidth();
    const auto h = (float) c.getHeight();

    const auto sheen = c.findColour (StyleSheet::schemeTextId).interpolatedWith (juce::Colours::white, 0.5f);
    const auto strong = sheen.withAlpha ((juce::uint8) 26);
    const auto clear = sheen.withAlpha ((juce::uint8) 0);

    // The band is an L with rounded corners and arms 12 pixels thick, from 6 to 18 pixels inside
    // the top and left edges.
    juce::Path band;
    band.startNewSubPath (6, h - 6);
    band.lineTo (6, 12);
    band.quadraticTo (4, 4, 12, 6);
    band.lineTo (w - 6, 6);
    band.lineTo (w - 6, 18);
    band.lineTo (w / 3, 18);
    band.quadraticTo (12, 12, 18, h / 3);
    band.lineTo (18, h - 6);
    band.closeSubPath();

    g.setGradientFill (juce::ColourGradient (strong, 0, 0, clear, 6, 24, false));
    g.fillPath (band);
    g.setGradientFill (juce::ColourGradient (strong, 0, 0, clear, 24, 6, false));
    g.fillPath (band);
}

void drawDirectionalBevel (juce::Graphics& g, juce::Component& c, bool lightScheme, juce::Colour base)
{
    if (hasNoArea (c))
        return;

    // Compares the whole ARGB value, so a clear colour with non-zero red, green or blue is used as
    // it stands.
    if (base.getARGB() == 0)
        base = c.findColour (StyleSheet::schemeRaisedId);

    const auto w = (float) c.getWidth();
    const auto h = (float) c.getHeight();
    const auto t = juce::jlimit (2.0f, 5.32f, juce::jmin (w, h) / 25.0f);

    // The light falls from the top centre of the screen; on light schemes from below instead.
    const auto geometry = ScreenGeometry::of (c);
    // A component centred under the light gives an angle of a full turn, so cos is 1 and sin 0.
    // One as far right of the centre as it is down gives cos 0.71 and sin -0.71, which brightens
    // its left edge.
    const auto angle = std::atan2 ((float) (geometry.componentCentre.x - geometry.displayCentre().x),
                                   (float) -geometry.componentCentre.y)
                       + juce::MathConstants<float>::pi;
    const auto sign = lightScheme ? -1.0f : 1.0f;
    const auto cs = sign * std::cos (angle);
    const auto sn = sign * std::sin (angle);

    // Factors stay within 0.2 and 1, and opposite edges add up to 1.2. Under the centre on a dark
    // scheme the top gets 1.0, the bottom 0.2 and the sides 0.6; a light scheme swaps top and
    // bottom.
    fillBevelEdge (g, makeQuad ({ 0, 0 }, { w, 0 }, { w - t, t }, { t, t }),
                   base, 0.6f + 0.4f * cs, { 0, 0 }, { 0, t });
    fillBevelEdge (g, makeQuad ({ 0, h }, { w, h }, { w - t, h - t }, { t, h - t }),
                   base, 0.6f - 0.4f * cs, { 0, h }, { 0, h - t });
    fillBevelEdge (g, makeQuad ({ w, 0 }, { w - t, t }, { w - t, h - t }, { w, h }),
                   base, 0.6f + 0.4f * sn, { w, 0 }, { w - t, 0 });
    fillBevelEdge (g, makeQuad ({ 0, 0 }, { t, t }, { t, h - t }, { 0, h }),
                   base, 0.6f - 0.4f * sn, { 0, 0 }, { t, 0 });
}

bool isLightScheme()
{
    // Asks the default look-and-feel and no component, so colours set on a single widget do not
    // change the answer.
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (StyleSheet::schemeSeedTintId).getBrightness() >= 0.5f;
}

void drawPanelBox (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float rimHueOffset)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    if (w <= 0.0f || h <= 0.0f)
        return;

    // Inset by a pixel so that the fill's edge is hidden beneath the rims drawn next.
    g.setColour (colour);
    g.fillRoundedRectangle (x + 1, y + 1, juce::jmax (0.0f, w - 2), juce::jmax (0.0f, h - 2), panelCornerSize);

    const auto hueX = x + rimHueOffset;
    // The light hue belongs to the left edge and the dark one to the right. A box ending at 300
    // and a neighbour starting there both turn by 300 / 15000 = 0.02 at the shared edge.
    const auto light = colour.withMultipliedBrightness (1.35f).withRotatedHue (hueX * huePerPixel);
    const auto dark = colour.withMultipliedBrightness (0.75f).withRotatedHue ((hueX + w) * huePerPixel);

    g.setGradientFill (juce::ColourGradient (light, 0.2f * w, 0.2f * h, dark, 0.9f * w, 0.9f * h, true));
    g.drawRoundedRectangle (x + 1.5f, y + 1.5f, juce::jmax (0.0f, w - 3), juce::jmax (0.0f, h - 3), panelCornerSize, 1.5f);

    // The same gradient with its colours swapped, so the two rims shade in opposite directions.
    // This one covers 0 to 1.5 pixels from the edge and overlaps the first, which covers 0.75 to
    // 2.25; the order decides which shows in between.
    g.setGradientFill (juce::ColourGradient (dark, 0.2f * w, 0.2f * h, light, 0.9f * w, 0.9f * h, true));
    g.drawRoundedRectangle (x + 0.75f, y + 0.75f, juce::jmax (0.0f, w - 1.5f), juce::jmax (0.0f, h - 1.5f), panelCornerSize, 1.5f);
}

void drawOutline (juce::Graphics& g, juce::Component& c, std::optional<juce::Colour> colour)
{
    if (hasNoArea (c))
        return;

    const auto area = c.getLocalBounds().toFloat();
    const auto corner = juce::jlimit (smallestOutlineCorner, largestOutlineCorner,
                                      juce::jmin (area.getWidth(), area.getHeight()) / outlineCornerDivisor);

    g.setColour (colour.value_or (c.findColour (StyleSheet::schemeRaisedId)));
    // A stroke is centred on its path, so half the thickness is taken off to keep the whole line
    // inside the bounds.
    g.drawRoundedRectangle (area.reduced (outlineThickness * 0.5f), corner, outlineThickness);
}

void drawInnerShadow (juce::Graphics& g, juce::Component& c)
{
    if (hasNoArea (c))
        return;

    const auto area = c.getLocalBounds().toFloat();
    const auto edge = c.findColour (StyleSheet::schemeTextId).withAlpha (innerShadowAlpha);
    const auto clear = edge.withAlpha (0.0f);
    // At most half of each dimension, so strips from opposite edges meet but do not overlap: a
    // component 8 pixels high gets a depth of 4.
    const auto depth = juce::jmin (innerShadowDepth, area.getWidth() * 0.5f, area.getHeight() * 0.5f);

    const auto fillEdge = [&] (juce::Rectangle<float> strip, juce::Point<float> from, juce::Point<float> to)
    {
        g.setGradientFill (juce::ColourGradient (edge, from, clear, to, false));
        g.fillRect (strip);
    };

    // The strips overlap in the corners, where two layers of 0.35 add up to about 0.58, so the
    // shadow is deepest there.
    fillEdge (area.withHeight (depth), area.getTopLeft(), area.getTopLeft().translated (0.0f, depth));
    fillEdge (area.withTrimmedTop (area.getHeight() - depth), area.getBottomLeft(), area.getBottomLeft().translated (0.0f, -depth));
    fillEdge (area.withWidth (depth), area.getTopLeft(), area.getTopLeft().translated (depth, 0.0f));
    fillEdge (area.withTrimmedLeft (area.getWidth() - depth), area.getTopRight(), area.getTopRight().translated (-depth, 0.0f));
}

void drawTitledPanel (juce::Graphics& g, juce::Component& c, const juce::String& title)
{
    if (hasNoArea (c))
        return;

    drawPanelBox (g, c.getLocalBounds().toFloat(), c.findColour (StyleSheet::schemePanelId));

    const juce::Rectangle<int> strip (0, 0, c.getWidth(), titleStripHeight);

    // An alpha of 153 is 60%, so the panel box painted before it shows through; the title has to
    // come last.
    g.setColour (c.findColour (StyleSheet::schemeRaisedId).withAlpha ((juce::uint8) 153));
    g.fillRoundedRectangle (strip.toFloat(), panelCornerSize);

    g.setColour (c.findColour (StyleSheet::schemeAccentId));
    g.setFont (juce::Font (titleFontHeight));
    g.drawText (title, strip, juce::Justification::centred, true);
}

juce::String capitaliseFirstLetter (const juce::String& s)
{
    if (s.isEmpty())
        return s;

    // The rest keeps its case, so "midi CC" becomes "Midi CC". A single character works too, as
    // the second substring is then empty.
    return s.substring (0, 1).toUpperCase() + s.substring (1);
}

juce::Colour withBrightnessTimes (juce::Colour c, float factor)
{
    return c.withBrightness (juce::jmin (1.0f, c.getBrightness() * factor));
}

juce::Colour withChannelsDarkened (juce::Colour c, float amount)
{
    // Dividing keeps the channels from going below zero however large amount is: 0.25 gives a
    // factor of 0.8. The amount must stay above -1.
    const auto factor = 1.0f / (1.0f + amount);
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * factor, c.getFloatGreen() * factor,
                                        c.getFloatBlue() * factor, c.getFloatAlpha());
}

float smallestTextHeightFor (const juce::Component& c)
{
    // Only a view drawn smaller needs a larger font; a larger one shows 9 px larger anyway.
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (&c);
    // At a scale of 0.75 the result is 12, which shows as 9 on screen. The test for a positive
    // scale also prevents a division by zero.
    return scale > 0.0f && scale < 1.0f ? smallestTextHeight / scale : smallestTextHeight;
}

juce::Font readableFont (const juce::Font& font, const juce::Component& c)
{
    return font.withHeight (juce::jmax (font.getHeight(), smallestTextHeightFor (c)));
}

juce::Font fontToFit (juce::Font font, const juce::String& text, float width, float height, float smallest)
{
    // The height limit comes first because the width measured next depends on it. The smallest
    // size wins over the area, so a height of 6 still gives a 9-pixel font by default.
    font = font.withHeight (juce::jmax (smallest, juce::jmin (font.getHeight(), height)));
    const auto textWidth = font.getStringWidthFloat (text);

    // Width grows roughly in step with height, so one correction is enough: text 100 wide at
    // height 16 in a width of 75 gets height 12. At the smallest size it may still be too wide.
    if (textWidth > width && textWidth > 0.0f)
        font = font.withHeight (juce::jmax (smallest, font.getHeight() * width / textWidth));

    return font;
}

void drawFittedLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
                     juce::Justification justification, float minimumHorizontalScale, float smallest)
{
    // The font shrinks first; drawFittedText then narrows whatever is still too wide on its single
    // line.
    g.setFont (fontToFit (font, text, (float) area.getWidth(), (float) area.getHeight(), smallest));
    g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
}
