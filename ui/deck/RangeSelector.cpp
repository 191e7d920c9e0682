/*
 * Polls the processor for the values behind an output curve and draws that curve with a dot for
 * the current speed. A timer tick compares four readings with the ones last shown and asks for a
 * repaint when they differ; paint then reads them again. The curve is sampled into a path in
 * component coordinates and handed to a static panel painter, which refits it, strokes it and lays
 * the guide band on top. The dot comes last.
 */
#include "ui/deck/RangeSelector.h"

#include "base/style/StyleSheet.h"
#include "deck/QL_Varazoviva_AP.h"

namespace
{
    // The span of the deck's "FreqShift" range, -16 .. 16.
    constexpr float speedSpan = 32.0f;

    constexpr float dotSize = 8.0f;
    constexpr juce::uint8 dotAlpha = 128;

    constexpr int smallestPanelWidth = 20;
    constexpr int curveInset = 8;
    constexpr float curveThickness = 1.3f;

    constexpr int stripInset = 4, stripHeight = 6;

    // Hands the null case on to the strip. The timer callback and paint dereference the result, so
    // both test the processor first.
    const MidiParam* speedOf (QL_Varazoviva_AP* processor)
    {
        return processor != nullptr ? &processor->getOutputDeck().currentSpeedDisplay : nullptr;
    }
}

RangeSelector::RangeSelector (QL_Varazoviva_AP* outputProcessor)
    : ViewTimer (this),
      processor (outputProcessor),
      speedStrip (speedOf (outputProcessor))
{
    setInterceptsMouseClicks (false, false);
    speedStrip.startTimer (stripRepaintMs);
    addAndMakeVisible (speedStrip);
    startTimer (curveRepaintMs);
}

RangeSelector::~RangeSelector()
{
    // Both timers stop while the strip and the state that the callbacks use still exist.
    speedStrip.stopTimer();
    stopTimer();
}

void RangeSelector::resized()
{
    speedStrip.setBounds (stripInset, stripInset, getWidth() - 2 * stripInset, stripHeight);
}

float RangeSelector::curveValue (float u, float skew, bool symmetric) noexcept
{
    // The symmetric curve folds at the middle, so 0.25 and 0.75 both give a base of 0.5. With a
    // skew of 2 that becomes 0.5 ^ 0.5, about 0.71; unfolded, 0.25 gives 0.5. The skew is a
    // divisor and must not be 0.
    const auto base = symmetric ? std::abs (2.0f * u - 1.0f) : u;
    return std::pow (base, 1.0f / skew);
}

void RangeSelector::timerCallback()
{
    // These are the four readings paint uses. A further input to the drawing has to be added here
    // too, or its changes won't trigger a repaint.
    if (processor != nullptr
         && shownCurve.changeTo (processor->range.getUnitValue(), processor->skew.getUnitValue(),
                                 processor->isSymmetric(), speedOf (processor)->getUnitValue()))
        repaint();
}

void RangeSelector::paint (juce::Graphics& g)
{
    if (processor == nullptr)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    const auto range = processor->range.getUnitValue();
    const auto skew = processor->skew.getUnitValue();
    const auto symmetric = processor->isSymmetric();
    const auto v = speedOf (processor)->getUnitValue();

    // The processor keeps the skew positive; anything else has no curve to show.
    if (! (skew > 0.0f) || ! std::isfinite (skew))
        return;

    // The range is a percentage: 50 gives a span of 16. A speed of 5 is then 4 above the neutral
    // 1, so e is 0.25 and f, its place across the width, 0.625. A zero span or a speed that isn't
    // finite puts the dot in the middle.
    const auto span = range / 100.0f * speedSpan;
    const auto e = span > 0.0f && std::isfinite (v) ? juce::jlimit (-1.0f, 1.0f, (v - 1.0f) / span) : 0.0f;
    const auto f = e * 0.5f + 0.5f;
    // The same formula as curveValue at u = f, since 2f - 1 is e again.
    const auto y = std::pow (symmetric ? std::abs (e) : f, 1.0f / skew);

    if (w > 0)
    {
        juce::Path curve;

        // The end point is included so that u reaches 1. Heights are flipped because y grows
        // downwards.
        for (int x = 0; x <= w; ++x)
        {
            const juce::Point<float> p ((float) x, (1.0f - curveValue ((float) x / (float) w, skew, symmetric)) * (float) h);

            if (x == 0)
                curve.startNewSubPath (p);
            else
                curve.lineTo (p);
        }

        // This fills the whole component, so the dot has to be drawn afterwards.
        drawCurvePanel (g, *this, curve);
    }

    if (std::isfinite (y))
    {
        g.setColour (findColour (StyleSheet::schemeAccentId).withAlpha (dotAlpha));
        g.fillEllipse (((float) w - dotSize) * f, ((float) h - dotSize) * (1.0f - y), dotSize, dotSize);
    }
}

void RangeSelector::drawCurvePanel (juce::Graphics& g, juce::Component& component, juce::Path path)
{
    const auto w = component.getWidth();
    const auto h = component.getHeight();

    if (w < smallestPanelWidth)
        return;

    const auto k = component.findColour (StyleSheet::schemeDeepBackgroundId);
    g.fillAll (k);

    const auto inner = juce::Rectangle<int> (curveInset, curveInset, w - 2 * curveInset, h - 2 * curveInset).toFloat();
    const auto bounds = path.getBounds();

    // Width and height stretch independently. A path without extent in one direction can't be
    // scaled to fit and stays as it is.
    if (! inner.isEmpty() && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
        path.applyTransform (juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (bounds, inner));

    // Moves the brightness by half the scale in whichever direction fits: 0.2 becomes 0.7 and 0.8
    // becomes 0.3, so the stroke stands out on dark and light backgrounds.
    const auto m = k.withBrightness (std::fmod (k.getBrightness() + 0.5f, 1.0f));
    const auto edge = m.withRotatedHue (0.2f).withAlpha ((juce::uint8) 51);

    const juce::Point<float> centre ((float) w * 0.5f, (float) h * 0.5f);
    // Radial, with its rim through the top left corner, so the edge colour is reached just at the
    // corners.
    juce::ColourGradient gradient (m, centre, edge, {}, true);
    gradient.addColour (0.7, m.withAlpha ((juce::uint8) 204));
    g.setGradientFill (gradient);
    g.strokePath (path, juce::PathStrokeType (curveThickness));

    drawAxisGuide (g, component);
}

void RangeSelector::drawAxisGuide (juce::Graphics& g, juce::Component& component)
{
    const auto w = (float) component.getWidth();
    const auto h = (float) component.getHeight();
    const auto g0 = component.findColour (StyleSheet::schemeTextId).interpolatedWith (juce::Colours::white, 0.5f)
                                                                    .withAlpha ((juce::uint8) 26);

    juce::Path band;
    band.startNewSubPath (6.0f, h - 6.0f);
    band.lineTo (6.0f, 12.0f);
    band.quadraticTo (4.0f, 4.0f, 12.0f, 6.0f);
    band.lineTo (w - 6.0f, 6.0f);
    band.lineTo (w - 6.0f, 18.0f);
    band.lineTo ((float) ((int) w / 3), 18.0f);
    band.quadraticTo (12.0f, 12.0f, 18.0f, (float) ((int) h / 3));
    band.lineTo (18.0f, h - 6.0f);
    band.closeSubPath();

    // Two fills with mirrored directions light one arm each. At x = 6 this one has faded out by y
    // = 24, while the second lasts until y = 78.
    g.setGradientFill (juce::ColourGradient (g0, 0.0f, 0.0f, g0.withAlpha (0.0f), 6.0f, 24.0f, false));
    g.fillPath (band);
    g.setGradientFill (juce::ColourGradient (g0, 0.0f, 0.0f, g0.withAlpha (0.0f), 24.0f, 6.0f, false));
    g.fillPath (band);
}
