/*
 * Draws the envelope as a chain of quadratic curves and turns vertical drags into slope and
 * sustain changes. Each paint first refreshes the segment widths from the stage times; the curve,
 * the hover band and the mouse test then share that copy, so the mouse is matched against what was
 * last painted. Moving the mouse picks the segment, pressing stores the starting values, and
 * dragging writes new values relative to them. The timer and the envelope's change messages only
 * ask for a repaint.
 */
#include "ui/effects/graphs/ADSR_GenGraph.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/envelopes/ADSR_Generator.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // With the decay stage the sustain takes this share of the width and the timed stages the rest.
    constexpr float sustainShare = 0.2f;
    constexpr float timedShare = 1.0f - sustainShare;

    // The curve is drawn within the graph less these margins.
    constexpr float insetX = 4.0f, insetTop = 8.0f, insetHeight = 12.0f;

    // The curve's colours turn with the envelope's total time: this many ms turn them by 0.3.
    constexpr double hueTurnTime = 20000.0;
    constexpr float hueTurnPerTotal = 0.3f;

    constexpr float curveThickness = 1.2f;
    constexpr float darkeningAlpha = 0.8f;
    constexpr float runningThickness = 2.2f;

    // Tolerances of the walk along the running segment and of its length.
    constexpr float walkTolerance = 0.36f;
    constexpr float lengthTolerance = 0.6f;

    // The dot's glow reaches this far at silence, and this much further at full level.
    constexpr float dotReach = 4.0f, dotReachPerLevel = 7.0f;

    constexpr float hoverAlpha = 0.13f;
    constexpr float hoverInset = 4.0f;

    // A drag of this many pixels moves a slope or the sustain across its whole range.
    constexpr float dragRange = 100.0f;

    // A time that is NaN, infinite, zero or negative counts as 0, so it takes no width and cannot
    // spoil the sum the other times are divided by.
    float finiteTime (double ms) noexcept
    {
        return std::isfinite (ms) && ms > 0.0 ? (float) ms : 0.0f;
    }

    // At level 0 the accent colour keeps its hue at half brightness; at level 1 it has full
    // brightness and a hue a tenth of a turn further on.
    juce::Colour runningColour (juce::Colour accent, float level) noexcept
    {
        return accent.withBrightness (0.5f * level + 0.5f).withRotatedHue (0.1f * level);
    }
}

/** The curve in component coordinates (y = 0 full level, y = H silence) and the running segment. */
struct ADSR_GenGraph::Curve
{
    // The running path repeats one piece of the outline and stays empty while the envelope is
    // idle.
    juce::Path outline, running;
};

ADSR_GenGraph::ADSR_GenGraph (ADSR_Generator& envelopeToShow)
    : adsr (envelopeToShow)
{
    setName ("Envelope");
    // Repaints as the mouse enters or leaves, so the hover band comes and goes without waiting for
    // the timer.
    setRepaintsOnMouseActivity (true);
    adsr.addChangeListener (this);
    startTimer (tickIntervalMs);
    setSize (defaultWidth, defaultHeight);
}

ADSR_GenGraph::~ADSR_GenGraph()
{
    adsr.removeChangeListener (this);
    stopTimer();
}

//==============================================================================
ADSR_GenGraph::Widths ADSR_GenGraph::computeWidths() const noexcept
{
    const auto a = finiteTime (adsr.getAttackTime());
    const auto d = finiteTime (adsr.getDecayTime());
    const auto r = finiteTime (adsr.getReleaseTime());

    if (adsr.isDecayEnabled())
    {
        // Times of 100, 200 and 100 ms give 0.2, 0.4 and 0.2, which with the sustain's 0.2 fill
        // the width.
        const auto total = a + d + r;
        return total > 0.0f ? Widths { timedShare * a / total, timedShare * d / total, sustainShare, timedShare * r / total }
                            : Widths {};
    }

    // Here 100 and 300 ms give 0.25 and 0.75. Decay and sustain have no width, so their boundaries
    // coincide with the attack's end.
    const auto total = a + r;
    return total > 0.0f ? Widths { a / total, 0.0f, 0.0f, r / total } : Widths {};
}

float ADSR_GenGraph::stageProgress() const noexcept
{
    double stageTime = 0.0;

    switch (adsr.getStage())
    {
        case AdsrStage::Attack:   stageTime = adsr.getAttackTime(); break;
        case AdsrStage::Decay:    stageTime = adsr.getDecayTime(); break;
        case AdsrStage::Release:  stageTime = adsr.getReleaseTime(); break;
        case AdsrStage::Sustain:
        case AdsrStage::Idle:     return 0.0f;
    }

    // A position of 50 in a stage of 200 gives 0.25. A stage without length gives 0 instead of
    // dividing by it, and a position past the stage's end, as after shortening its time, is held
    // at 1. Finiteness is tested first because the clamp would let NaN through.
    const auto p = stageTime > 0.0 ? adsr.getStagePosition() / stageTime : 0.0;
    return std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, (float) p) : 0.0f;
}

ADSR_GenGraph::Curve ADSR_GenGraph::buildCurve() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto full = adsr.isDecayEnabled();
    // The sustain as a depth below the top: a proportion of 0.75 gives 0.25, a plateau a quarter
    // of the way down. Without the decay stage the depth is 0, so the release falls from the peak.
    const auto m = full ? 1.0f - finiteProportion (adsr.sustainParam.getProportion()) : 0.0f;
    const auto attackSlope = finiteProportion (adsr.attackSlopeParam.getProportion());
    const auto decaySlope = finiteProportion (adsr.decaySlopeParam.getProportion());
    const auto releaseSlope = finiteProportion (adsr.releaseSlopeParam.getProportion());

    const auto attackEnd = w * widths.attack;
    const auto decayEnd = w * (widths.attack + widths.decay);
    const auto sustainEnd = w * (widths.attack + widths.decay + widths.sustain);
    const auto releaseStart = full ? sustainEnd : attackEnd;

    const juce::Point<float> silence (0.0f, h), peak (attackEnd, 0.0f), sustainStart (decayEnd, h * m);
    // Each control point lies halfway across its segment, and the slope moves only its height: 0
    // puts it level with the segment's upper end, 1 with its lower end, and 0.5 on the straight
    // line between them.
    const juce::Point<float> attackControl (attackEnd / 2.0f, h * attackSlope);
    const juce::Point<float> decayControl (attackEnd + (decayEnd - attackEnd) / 2.0f, h * m * decaySlope);
    // With m = 0.25 and a slope of 0.5 the height is h - 0.5 * 0.75 * h = 0.625 h, midway between
    // the release's start at 0.25 h and the bottom.
    const juce::Point<float> releaseControl (releaseStart + (w - releaseStart) / 2.0f, h - (1.0f - releaseSlope) * (1.0f - m) * h);
    const juce::Point<float> releaseFrom (releaseStart, h * m), end (w, h);

    Curve curve;
    // The outline is left open. Filling closes it along the bottom, since it starts and ends at
    // silence, while the stroke draws no base line.
    curve.outline.startNewSubPath (silence);
    curve.outline.quadraticTo (attackControl, peak);

    if (full)
    {
        curve.outline.quadraticTo (decayControl, sustainStart);
        curve.outline.lineTo (releaseFrom);
    }

    curve.outline.quadraticTo (releaseControl, end);

    switch (adsr.getStage())
    {
        case AdsrStage::Attack:
            curve.running.startNewSubPath (silence);
            curve.running.quadraticTo (attackControl, peak);
            break;

        case AdsrStage::Decay:
            curve.running.startNewSubPath (peak);
            curve.running.quadraticTo (decayControl, sustainStart);
            break;

        case AdsrStage::Sustain:
            curve.running.startNewSubPath (sustainStart);
            curve.running.lineTo (decayEnd + sustainShare * w, h * m);
            break;

        case AdsrStage::Release:
            curve.running.startNewSubPath (releaseFrom);
            curve.running.quadraticTo (releaseControl, end);
            break;

        case AdsrStage::Idle:
            break;
    }

    // Both are drawn within the inset area, stretched on each axis.
    const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                         .getTransformToFit ({ 0.0f, 0.0f, w, h }, { insetX, insetTop, w - 2.0f * insetX, h - insetHeight });
    // Both paths need the same transform, or the lit segment would not lie on the outline. A graph
    // of 150 by 200 puts the curve between x = 4 and 146 and between y = 8 and 196.
    curve.outline.applyTransform (fit);
    curve.running.applyTransform (fit);
    return curve;
}

//==============================================================================
void ADSR_GenGraph::paint (juce::Graphics& g)
{
    updateShiftedColours();
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    widths = computeWidths();

    // Without any attack or release width only the background is painted. A graph no larger than
    // the insets stops here too, as the curve's target area would be empty or negative.
    if (widths.attack + widths.release <= 0.0f || getWidth() <= 2.0f * insetX || getHeight() <= insetHeight)
        return;

    const auto curve = buildCurve();
    drawCurve (g, curve);
    drawRunningSegment (g, curve);

    // The hovered segment keeps its last value after the mouse has left, so the mouse itself has
    // to be tested as well.
    if (isMouseOver (false))
        drawHoveredBand (g);

    drawCornerSheen (g, *this);
    drawDirectionalBevel (g, *this, true, juce::Colour());
}

void ADSR_GenGraph::drawCurve (juce::Graphics& g, const Curve& curve) const
{
    const auto total = finiteTime (adsr.getAttackTime()) + finiteTime (adsr.getDecayTime()) + finiteTime (adsr.getReleaseTime());
    // A total of 5000 ms gives t = 0.3 * 5000 / 20000 = 0.075 of a full hue turn; the centre
    // colour turns by half of that.
    const auto t = hueTurnPerTotal * (float) (total / hueTurnTime);
    const auto raised = findColour (StyleSheet::schemeRaisedId);
    const auto centre = findColour (StyleSheet::schemeAccentId).withRotatedHue (0.5f * t);
    const auto outer = raised.withRotatedHue (t).withBrightness (0.0f);

    // The gradient is radial, from the middle of the top edge out to the bottom right corner.
    juce::ColourGradient gradient (centre, (float) (getWidth() / 2), 0.0f, outer, (float) getWidth(), (float) getHeight(), true);
    gradient.addColour (0.66, raised.withRotatedHue (0.8f * t));
    gradient.addColour (0.8, raised.withRotatedHue (t));

    g.setGradientFill (gradient);
    g.strokePath (curve.outline, juce::PathStrokeType (curveThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    g.fillPath (curve.outline);
    // The dark layer covers the fill and the inner half of the stroke, so the curve's outer rim
    // stays bright against a dim interior. Filling before stroking would change that look.
    g.setColour (juce::Colours::black.withAlpha (darkeningAlpha));
    g.fillPath (curve.outline);
}

void ADSR_GenGraph::drawRunningSegment (juce::Graphics& g, const Curve& curve) const
{
    const auto level = finiteProportion (adsr.getLevel());
    const auto colour = runningColour (findColour (StyleSheet::schemeAccentId), level);

    g.setColour (colour);
    g.strokePath (curve.running, juce::PathStrokeType (runningThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    const auto p = stageProgress();

    // Progress is 0 in the sustain stage and when idle, so the sustain line is lit but carries no
    // dot.
    if (p == 0.0f || curve.running.isEmpty())
        return;

    // Progress in time is used as a share of the path's length, not of its width: at 0.5 the dot
    // has covered half of the bent line.
    const auto at = curve.running.getPointAlongPath (p * curve.running.getLength ({}, lengthTolerance), {}, walkTolerance);
    const auto dot = colour.withRotatedHue (0.1f * level).withMultipliedBrightness (1.0f + 0.3f * level);

    // The gradient ends fully transparent, so filling the whole component leaves just a round
    // glow, with a radius of 4 at silence and 11 at full level.
    g.setGradientFill (juce::ColourGradient (dot, at, dot.withAlpha (0.0f), at.translated (0.0f, dotReach + dotReachPerLevel * level), true));
    g.fillAll();
}

void ADSR_GenGraph::drawHoveredBand (juce::Graphics& g) const
{
    // Running sums of the shares: 0.2, 0.4, 0.2 and 0.2 give bounds at 0, 0.2, 0.6, 0.8 and 1.
    // Segment 2 on a graph 150 wide then spans x = 32.4 to 89.2.
    const float ends[] = { 0.0f,
                           widths.attack,
                           widths.attack + widths.decay,
                           widths.attack + widths.decay + widths.sustain,
                           widths.attack + widths.decay + widths.sustain + widths.release };

    // Segments count from 1, so this rejects 0, the state before any segment was hovered, ahead of
    // the array access.
    if (! juce::isPositiveAndBelow (hoveredSegment - 1, 4))
        return;

    const auto span = (float) getWidth() - 2.0f * hoverInset;
    const auto left = hoverInset + ends[hoveredSegment - 1] * span;
    const auto right = hoverInset + ends[hoveredSegment] * span;

    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (hoverAlpha));
    g.fillRect (left, hoverInset, right - left, std::trunc ((float) getHeight() - 2.0f * hoverInset));
}

//==============================================================================
void ADSR_GenGraph::mouseMove (const juce::MouseEvent& e)
{
    const auto w = (float) getWidth();
    const auto x = e.position.x;
    const auto& s = widths;

    // Only upper bounds are tested, so the order from left to right matters and the first match
    // wins. Decay and sustain without width share the attack's bound and are passed over. Beyond
    // the last bound the earlier choice stays.
    if (x <= w * s.attack)                                         hoveredSegment = 1;
    else if (x <= w * (s.attack + s.decay))                        hoveredSegment = 2;
    else if (x <= w * (s.attack + s.decay + s.sustain))            hoveredSegment = 3;
    else if (x <= w * (s.attack + s.decay + s.sustain + s.release)) hoveredSegment = 4;

    repaint();
}

// The distance of a drag is measured from the press, so it must be added to the values held then;
// adding it to the current values would count the same movement again with each event.
void ADSR_GenGraph::mouseDown (const juce::MouseEvent&)
{
    pressedAttackSlope = adsr.attackSlopeParam.getProportion();
    pressedDecaySlope = adsr.decaySlopeParam.getProportion();
    pressedSustain = adsr.sustainParam.getProportion();
    pressedReleaseSlope = adsr.releaseSlopeParam.getProportion();
}

void ADSR_GenGraph::mouseDrag (const juce::MouseEvent& e)
{
    // Positive is downwards. A drag of 25 pixels down gives 0.25, which takes a slope from 0.4 to
    // 0.65 but a sustain from 0.4 to 0.15.
    const auto d = (float) e.getDistanceFromDragStartY() / dragRange;
    const auto write = [] (MidiParam& p, float proportion) { p.setNormalisedValue (finiteProportion (proportion), true, 0.0); };

    // No mouse move arrives while a button is held, so a drag stays with the segment it began on
    // even when the mouse crosses into another.
    switch (hoveredSegment)
    {
        case 1:  write (adsr.attackSlopeParam, pressedAttackSlope + d); break;
        case 2:  write (adsr.decaySlopeParam, pressedDecaySlope + d); break;
        case 3:  write (adsr.sustainParam, pressedSustain - d); break;
        case 4:  write (adsr.releaseSlopeParam, pressedReleaseSlope + d); break;
        default: return;
    }

    repaint();
}

void ADSR_GenGraph::timerCallback()
{
    // Twenty repaints a second keep the dot and the lit segment moving, whether or not the
    // envelope announces a change.
    repaint();
}

void ADSR_GenGraph::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}
