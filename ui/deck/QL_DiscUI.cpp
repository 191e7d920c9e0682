/*
 * Draws a deck's turning platter and turns mouse drags on it into scratch targets. A timer
 * compares the deck's measure phase and linked-player state with the last ones seen and asks for a
 * repaint on a change; painting then reads the deck afresh, so the compared values never reach the
 * drawing. One angle, the phase times a full turn, places both the level ring and the needle. The
 * mouse path runs apart from this: a press starts the scratcher, and drags and the release act
 * only while it is active.
 */
#include "ui/deck/QL_DiscUI.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "ui/deck/DeckParameter.h"

namespace
{
    // The platter is drawn in its own, slightly more saturated and hue-turned shade.
    constexpr float discSaturationFactor = 1.2f;
    constexpr float discHueOffset = 0.1f;

    constexpr float outlineThickness = 2.0f;
    constexpr float ringThickness = 1.0f;
    constexpr float ringHueTurn = 0.2f, rimHueTurn = 0.1f;
    constexpr float brightening = 1.2f;
    constexpr juce::uint8 ringFadeAlpha = 26;
    constexpr juce::uint8 needleAlpha = 204;
    constexpr float needleThickness = 4.0f;
    constexpr int spindleSize = 4;
    constexpr float linkedRingInset = 6.0f;   // inside the platter's outline, clear of the overview ring

    // A path without width or height counts as empty, which also covers the ring built from no
    // points.
    bool hasArea (const juce::Path& p)
    {
        const auto b = p.getBounds();
        return b.getWidth() > 0.0f && b.getHeight() > 0.0f;
    }
}

QL_DiscUI::QL_DiscUI (Turntable* shownDeck)
    : ViewTimer (this),
      deck (shownDeck),
      scratcher (shownDeck)
{
    saturationFactor = discSaturationFactor;
    hueOffset = discHueOffset;
    startTimer (repaintIntervalMs);
}

QL_DiscUI::~QL_DiscUI()
{
    stopTimer();
}

//==============================================================================
float QL_DiscUI::scratchTarget (const juce::MouseEvent& e) const
{
    // Each axis is rounded by itself, and y grows downwards, so subtracting it makes up count as
    // forward: 10 pixels right and 5 up give 10 − (−5) = 15, which at a sensitivity of 0.5 becomes
    // a target of 15.
    const auto d = juce::roundToInt (e.position.x - e.mouseDownPosition.x)
                 - juce::roundToInt (e.position.y - e.mouseDownPosition.y);
    const auto sensitivity = deck != nullptr ? deck->valueOf (Turntable::sensitivityIndex) : 0.0f;
    return sensitivity * (2.0f * (float) d);
}

void QL_DiscUI::mouseDown (const juce::MouseEvent& e)
{
    if (e.originalComponent != this || deck == nullptr)
        return;

    scratcher.startScratch (scratchTarget (e));
    deck->focus();
}

void QL_DiscUI::mouseDrag (const juce::MouseEvent& e)
{
    // The target is measured from the press point, not from the previous drag event, so merged
    // events lose no distance.
    if (deck != nullptr && scratcher.isActive())
        scratcher.moveScratch (scratchTarget (e));
}

void QL_DiscUI::mouseUp (const juce::MouseEvent&)
{
    if (deck != nullptr && scratcher.isActive())
        scratcher.stopScratch();
}

//==============================================================================
QL_DiscUI::Ring QL_DiscUI::buildRing (const juce::Array<float>& levels, int w, int h, float angle)
{
    Ring ring;
    const auto n = levels.size();

    if (n <= 0)
        return ring;

    using C = juce::MathConstants<float>;
    const auto m = juce::jmin ((9 * h) / 10, (9 * w) / 10);
    // At level 1 a spoke runs from the centre to 2r + 1: in a 200 × 200 view m is 180, r is 45 and
    // the spoke ends 91 pixels out, inside the platter's radius of 99.
    const auto r = (float) m * 0.25f;
    // The circle shows only the middle quarter of the points: with n = 400, q is 150 and the index
    // runs from 150 to 249, reaching the overview's middle, 200, at i = n / 2.
    const auto q = (float) (n / 2) - 0.125f * (float) n;
    const juce::Point<float> centre ((float) (w / 2), (float) (h / 2));

    for (int i = 0; i < n; ++i)
    {
        // The quarter turn back puts point 0 at the top for angle 0, and so point n / 2 at the
        // bottom, exactly where the needle points; change one and the other must follow.
        const auto phi = std::fmod (C::twoPi * (float) i / (float) n + angle - C::halfPi, C::twoPi);
        const auto level = levels[juce::jlimit (0, n - 1, (int) (q + 0.25f * (float) i))];
        const juce::Point<float> direction (std::cos (phi), std::sin (phi));
        const auto inner = centre + direction * (r - r * level);
        // The extra pixel keeps a spoke visible at level 0.
        const auto outer = centre + direction * (r + r * level + 1.0f);

        ring.spokes.startNewSubPath (inner);
        ring.spokes.lineTo (outer);

        // The rim stays open because its first and last points come from opposite ends of the
        // excerpt; closing it would draw a step the levels don't have.
        if (i == 0)
            ring.rim.startNewSubPath (outer);
        else
            ring.rim.lineTo (outer);

        if (i == n / 2)
            ring.now = outer;
    }

    return ring;
}

void QL_DiscUI::timerCallback()
{
    if (deck != nullptr && shownTurn.changeTo (deck->getMeasurePhase(), deck->hasPlayingLinkedPlayers()))
        repaint();
}

void QL_DiscUI::paint (juce::Graphics& g)
{
    updateShiftedColours();

    const auto w = getWidth();
    const auto h = getHeight();
    // Half of the outline's thickness falls outside the ellipse; the 2 pixels taken off keep it
    // within the bounds.
    const auto diameter = (float) (juce::jmin (w, h) - 2);
    const auto raised = findColour (StyleSheet::schemeRaisedId);

    if (diameter > 0.0f)
    {
        const juce::Rectangle<float> platter (((float) w - diameter) * 0.5f, ((float) h - diameter) * 0.5f, diameter, diameter);
        g.setColour (findColour (StyleSheet::schemeBackgroundId));
        g.fillEllipse (platter);
        g.setColour (raised);
        g.drawEllipse (platter, outlineThickness);

        // A ring inside the outline while sample players follow this deck.
        if (deck != nullptr && deck->hasPlayingLinkedPlayers())
        {
            deck->prepareLinkedPlayerDrawing (g);
            g.drawEllipse (platter.reduced (linkedRingInset), outlineThickness);
        }
    }

    const auto angle = juce::MathConstants<float>::twoPi * (deck != nullptr ? deck->getMeasurePhase() : 0.0f);

    if (deck != nullptr)
        paintRing (g, angle);

    const juce::Point<float> centre ((float) (w / 2), (float) (h / 2));
    g.setColour (withBrightnessTimes (raised, brightening).withAlpha (needleAlpha));
    // Angle 0 points straight down and the needle turns clockwise, so phase 0.25 points left. A
    // view under 2 pixels gives a negative diameter, limited here to a needle of no length.
    g.drawLine ({ centre, centre + juce::Point<float> (-std::sin (angle), std::cos (angle)) * (juce::jmax (0.0f, diameter) * 0.5f) },
                needleThickness);

    g.setColour (raised);
    g.fillEllipse ((float) ((w - spindleSize) / 2), (float) ((h - spindleSize) / 2), (float) spindleSize, (float) spindleSize);
}

void QL_DiscUI::paintRing (juce::Graphics& g, float angle)
{
    const auto points = overviewPointsPerPixel * getWidth();

    if (points <= 0)
        return;

    deck->computeLevelOverview (points, overviewMeasures);
    overview = deck->getLevelOverview();

    const auto ring = buildRing (overview, getWidth(), getHeight(), angle);
    const auto c1 = findColour (StyleSheet::schemeRaisedId).withRotatedHue (ringHueTurn);
    const juce::Point<float> centre ((float) (getWidth() / 2), (float) (getHeight() / 2));

    // The gradient is radial about the current position, not about the disc: the ring is strongest
    // there and has faded fully at the distance of the disc's centre.
    juce::ColourGradient gradient (c1, ring.now, c1.withAlpha (ringFadeAlpha), centre, true);

    if (hasArea (ring.spokes))
    {
        g.setGradientFill (gradient);
        g.strokePath (ring.spokes, juce::PathStrokeType (ringThickness));
    }

    if (hasArea (ring.rim))
    {
        const auto c2 = withBrightnessTimes (c1.withRotatedHue (rimHueTurn), brightening);
        // Replaces only the first stop, so the rim keeps the spokes' fade; the spokes must be
        // stroked before this.
        gradient.setColour (0, c2);
        g.setGradientFill (gradient);
        g.strokePath (ring.rim, juce::PathStrokeType (ringThickness));
    }
}
