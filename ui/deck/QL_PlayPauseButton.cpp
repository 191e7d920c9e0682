/*
 * Paints the pad in three layers: a filled body, a gradient rim and an icon. Whether the bound
 * parameter is non-zero picks both the icon and the accent colour that rim and icon share. The
 * paint method builds the outline once and uses it for body and rim, then hands the accent on to
 * the icon's painter. Nothing is cached between paints, so a change of value, size or connected
 * edges shows at the next repaint.
 */
#include "ui/deck/QL_PlayPauseButton.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "ui/widgets/ParameterIcons.h"

namespace
{
    // The pad turns its hue a little with its position, like the panels around it.
    constexpr float hueTurnPerPixel = 1.3f / 15000.0f;

    // The pad's body is its background colour darkened by this much.
    constexpr float darkening = 0.4f;
    constexpr float bodyStroke = 0.7f;
    constexpr float rimStroke = 1.7f;
    constexpr float hoverBrightening = 1.5f;

    constexpr float iconFillBrightening = 1.4f;
    constexpr float iconOutlineBrightening = 0.7f;
    constexpr float iconOutlineThickness = 1.0f;
    constexpr int smallestIconSide = 10, largestIconSide = 30;

    // Below this the rim's inward transform would fold over.
    constexpr int smallestPadSide = 3;

    // Angles run clockwise from twelve o'clock, as JUCE counts them, and an arc covers the quarter
    // turn after fromAngle. The centre, angle and radius serve a curved corner, the square point a
    // plain one.
    void addCorner (juce::Path& path, bool curved, float cx, float cy, float fromAngle, float r,
                    juce::Point<float> square, bool startsPath)
    {
        if (! curved)
        {
            if (startsPath)
                path.startNewSubPath (square);
            else
                path.lineTo (square);
            return;
        }

        // The line from the previous corner has to end where the arc begins, so that point is
        // worked out first. The arc then continues the same sub-path.
        const auto arcStart = juce::Point<float> (cx, cy).getPointOnCircumference (r, fromAngle);

        if (startsPath)
            path.startNewSubPath (arcStart);
        else
            path.lineTo (arcStart);

        path.addCentredArc (cx, cy, r, r, 0.0f, fromAngle, fromAngle + juce::MathConstants<float>::halfPi);
    }
}

void QL_PlayPauseButton::addCornerRoundedRectangle (juce::Path& path, float x, float y, float w, float h, float r,
                                                    bool curveTopLeft, bool curveTopRight,
                                                    bool curveBottomLeft, bool curveBottomRight)
{
    using C = juce::MathConstants<float>;
    // Each arc starts a quarter turn after the one before, beginning at nine o'clock on the left
    // edge. The bottom right corner comes before the bottom left, unlike the parameters, to keep
    // the outline clockwise.
    addCorner (path, curveTopLeft, x + r, y + r, 1.5f * C::pi, r, { x, y }, true);
    addCorner (path, curveTopRight, x + w - r, y + r, 0.0f, r, { x + w, y }, false);
    addCorner (path, curveBottomRight, x + w - r, y + h - r, C::halfPi, r, { x + w, y + h }, false);
    addCorner (path, curveBottomLeft, x + r, y + h - r, C::pi, r, { x, y + h }, false);
    path.closeSubPath();
}

juce::Rectangle<int> QL_PlayPauseButton::iconBox (int w, int h)
{
    const auto q = juce::jmax (w / 4, h / 4);
    // A 25 by 25 pad has q = 6, which leaves 13 - 12 = 1; the limit raises that to 10 and the box
    // lands at (7, 7).
    const auto s = juce::jlimit (smallestIconSide, largestIconSide, juce::jmin (w - 2 * q, h) - 2 * q);
    return { (w - s) / 2, (h - s) / 2, s, s };
}

bool QL_PlayPauseButton::isPlaying() const
{
    // A missing parameter or value object counts as stopped, so painting needs no deck.
    auto* play = getMidiParam();
    return play != nullptr && play->getValueObject() != nullptr && play->getValueObject()->getValue() != 0.0f;
}

juce::Path QL_PlayPauseButton::padOutline() const
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto edges = getConnectedEdges();
    const auto left = (edges & juce::Button::ConnectedOnLeft) != 0;
    const auto right = (edges & juce::Button::ConnectedOnRight) != 0;
    const auto top = (edges & juce::Button::ConnectedOnTop) != 0;
    const auto bottom = (edges & juce::Button::ConnectedOnBottom) != 0;

    juce::Path path;
    // A corner is curved only if neither edge meeting there is connected: a neighbour on the left
    // squares both left corners. A 25 by 25 pad gets a 23 by 23 outline of radius 11, almost a
    // circle.
    addCornerRoundedRectangle (path, 1.0f, 1.0f, (float) (w - 2), (float) (h - 2), (float) (juce::jmin (w / 2, h / 2) - 1),
                               ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    return path;
}

void QL_PlayPauseButton::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (w < smallestPadSide || h < smallestPadSide)
        return;

    // The hue is a fraction of a full turn: a pad at x = 300 turns by 0.026, and the accent by
    // half of that.
    const auto hueTurn = (float) getX() * hueTurnPerPixel;
    const auto c1 = (isPlaying() ? findColour (StyleSheet::schemeGreenId) : juce::Colours::olive).withRotatedHue (hueTurn * 0.5f);
    const auto outline = padOutline();

    const auto c4 = withChannelsDarkened (findColour (StyleSheet::schemeBackgroundId), darkening).withRotatedHue (hueTurn);
    g.setColour (c4);
    g.fillPath (outline);
    g.strokePath (outline, juce::PathStrokeType (bodyStroke));

    auto a = findColour (StyleSheet::schemeOutlineId).withRotatedHue (hueTurn).interpolatedWith (c1, 0.5f);
    auto b = c4.interpolatedWith (c1, 0.5f);

    // Hovering brightens the rim alone; body and icon keep their colours.
    if (isMouseOver (true))
    {
        a = withBrightnessTimes (a, hoverBrightening);
        b = withBrightnessTimes (b, hoverBrightening);
    }

    g.setGradientFill (juce::ColourGradient::vertical (a, 0.0f, b, (float) h));
    // The transform maps 0..w onto 1..w - 1, which draws the rim just inside the body's edge. At w
    // = 25 the outline's left side moves from 1 to 1.92.
    g.strokePath (outline, juce::PathStrokeType (rimStroke),
                  juce::AffineTransform::scale (1.0f - 2.0f / (float) w, 1.0f - 2.0f / (float) h).translated (1.0f, 1.0f));

    paintIcon (g, c1);
}

void QL_PlayPauseButton::paintIcon (juce::Graphics& g, juce::Colour c1)
{
    juce::DrawablePath icon;
    auto* play = getMidiParam();

    // Without a parameter the pad still shows its pause shape in its own colours.
    if (play != nullptr && play->getValueObject() != nullptr)
        makeOffIcon (*play->getValueObject(), icon);

    // The icon comes from the look-and-feel in use if that is a StyleSheet, else from the
    // installed one.
    auto* sheet = dynamic_cast<StyleSheet*> (&getLookAndFeel());
    auto* shape = (sheet != nullptr ? *sheet : StyleSheet::getInstalled()).getIcon (isPlaying() ? IconSet::play : IconSet::pause);

    if (shape == nullptr)
        return;

    // These setters run after makeOffIcon so that the path, fill and stroke given here are the
    // ones drawn.
    icon.setPath (shape->getPath());
    icon.setFill (withBrightnessTimes (c1, iconFillBrightening));
    icon.setStrokeFill (withBrightnessTimes (c1, iconOutlineBrightening));
    icon.setStrokeType (juce::PathStrokeType (iconOutlineThickness));
    icon.drawWithin (g, iconBox (getWidth(), getHeight()).toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}
