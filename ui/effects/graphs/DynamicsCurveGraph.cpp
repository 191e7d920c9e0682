#include "ui/effects/graphs/DynamicsCurveGraph.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/compressor/CompressorProcessor.h"
#include "ui/effects/drawing/PanelDrawing.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // The trail is drawn at this size until the first resize gives it the graph's.
    constexpr int initialTrailSize = 400;

    // Smaller graphs keep the trail they have rather than squeeze it.
    constexpr int minimumTrailSize = 30;

    // Alpha kept by the trail on each paint: about a second of fading at the tick rate.
    constexpr float trailFade = 0.85f;

    constexpr float pointDiameter = 7.0f;
    constexpr juce::uint8 pointFillAlpha = 128;

    // The operating point's hue turns by this much per pixel right or down.
    constexpr float pointHuePerPixel = 1.0f / 300.0f;

    // The detector bar hangs from y = 5 and stops 5 pixels above the bottom.
    constexpr float barX = 12.0f, barMargin = 5.0f, barThickness = 10.0f;
    constexpr float barHuePerScale = 0.15f;

    // Levels are placed on the scales by dB; silence is put this low.
    constexpr float silenceDb = -200.0f;

    // The scale floor when "Threshold" gives none below 0 dB, as the compressor creates it.
    constexpr float fallbackFloorDb = -48.0f;

    // Levels far off the scales are placed this many scales away, so that every coordinate
    // stays a modest number however wild the level.
    constexpr float furthestScale = 4.0f;

    constexpr float labelFontHeight = 9.0f;
    constexpr juce::uint8 labelAlpha = 128;

    // The shading's stripe: opaque enough to see, with a hard edge just past its middle.
    constexpr juce::uint8 shadingAlpha = 64;
    constexpr double shadingEdgeOffset = 0.005;

    bool shadesBelowTheCurve (int mode) noexcept
    {
        return mode == CompressorProcessor::upwardCompression || mode == CompressorProcessor::upwardExpansion;
    }
}

DynamicsCurveGraph::DynamicsCurveGraph (CompressorProcessor& processorToShow)
    : processor (processorToShow),
      trailImage (juce::Image::ARGB, initialTrailSize, initialTrailSize, true),
      trailGraphics (std::make_unique<juce::Graphics> (trailImage))
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    trailGraphics->fillAll (findColour (StyleSheet::schemeDeepBackgroundId));
    setOpaque (true);
    startTimer (tickIntervalMs);
}

DynamicsCurveGraph::~DynamicsCurveGraph()
{
    stopTimer();
}

//==============================================================================
void DynamicsCurveGraph::timerCallback()
{
    processor.rebuildTransferCurve();
    repaint();
}

void DynamicsCurveGraph::resized()
{
    if (getWidth() < minimumTrailSize || getHeight() < minimumTrailSize)
        return;

    trailGraphics.reset();
    trailImage = trailImage.rescaled (getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality);
    trailGraphics = std::make_unique<juce::Graphics> (trailImage);
}

//==============================================================================
void DynamicsCurveGraph::paint (juce::Graphics& g)
{
    updateShiftedColours();

    // The curve graph's background leaves out graphs too narrow for a curve; an opaque
    // component covers its area whatever its size.
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));
    drawCurveGraph (g, *this, processor.curvePath);
    shadeActingSide (g);

    trailImage.multiplyAllAlphas (trailFade);
    markOperatingPoint();
    g.drawImage (trailImage, getLocalBounds().toFloat());

    drawDetectorBar (g);
    drawScaleLabels (g);
    drawDirectionalBevel (g, *this, true, juce::Colour());
}

/** A faint stripe through the centre, filled only on the side of the curve where the
    compressor acts: the curve is stretched over the graph and closed round that side.
*/
void DynamicsCurveGraph::shadeActingSide (juce::Graphics& g) const
{
    auto region = processor.curvePath;

    // Before the first rebuild there is no curve to shade against.
    if (region.getBounds().isEmpty())
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    region.scaleToFit (0.0f, 0.0f, w, h, false);

    const auto below = shadesBelowTheCurve (processor.compressorMode.load());

    if (below)
    {
        region.lineTo (w, 0.0f);
        region.lineTo (w, h);
        region.lineTo (0.0f, h);
    }
    else
    {
        region.lineTo (w, 0.0f);
        region.lineTo (0.0f, 0.0f);
        region.lineTo (0.0f, h);
    }

    region.closeSubPath();

    const auto cx = getWidth() / 2, cy = getHeight() / 2;
    const auto m = (float) (juce::jmin (cx, cy) / 4), M = (float) (juce::jmax (cx, cy) / 4);
    const auto colour = findColour (StyleSheet::schemeRaisedId);
    const auto clear = colour.withAlpha ((juce::uint8) 0);

    juce::ColourGradient stripe (clear, (float) cx - m, (float) cy - M, clear, (float) cx + m, (float) cy + M, false);
    stripe.addColour (0.5, colour.withAlpha (shadingAlpha));
    stripe.addColour (below ? 0.5 + shadingEdgeOffset : 0.5 - shadingEdgeOffset, clear);

    g.setGradientFill (stripe);
    g.fillPath (region);
}

/** The operating point, input level across and output level up, into the trail. */
void DynamicsCurveGraph::markOperatingPoint()
{
    const auto x = (float) trailImage.getWidth() * scalePosition (processor.inputLevel.load());
    const auto y = (1.0f - scalePosition (processor.outputLevel.load())) * (float) trailImage.getHeight();
    const auto colour = findColour (StyleSheet::schemeAccentId).withRotatedHue ((x + y) * pointHuePerPixel);
    const juce::Rectangle<float> point (x - pointDiameter / 2.0f, y - pointDiameter / 2.0f, pointDiameter, pointDiameter);

    trailGraphics->setColour (colour.withAlpha (pointFillAlpha));
    trailGraphics->fillEllipse (point);
    trailGraphics->setColour (colour);
    trailGraphics->drawEllipse (point, 1.0f);
}

/** The left detector level as a bar from the top: none at 0 dB, the full height at the floor. */
void DynamicsCurveGraph::drawDetectorBar (juce::Graphics& g) const
{
    const auto e = juce::jlimit (0.0f, 1.0f, scalePosition (processor.detectorLevel[0].load()));
    const auto length = ((float) getHeight() - 2.0f * barMargin) * (1.0f - e);

    if (! (length > 0.0f))
        return;

    const auto colour = findColour (StyleSheet::schemeAccentId).withRotatedHue (barHuePerScale * e);
    const auto top = colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() / 10.0f)));

    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, colour, 0.0f, (float) getHeight(), false));
    g.drawLine (barX, barMargin, barX, barMargin + length, barThickness);
}

void DynamicsCurveGraph::drawScaleLabels (juce::Graphics& g) const
{
    const auto w = getWidth(), h = getHeight();

    g.setFont (labelFontHeight);
    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (labelAlpha));
    g.drawText ("0", 5, 5, 10, 10, juce::Justification::left, false);
    g.drawText ("-60 dB", 5, h - 15, 30, 10, juce::Justification::left, false);
    g.drawText ("0", w - 12, h - 15, 10, 10, juce::Justification::left, false);
}

float DynamicsCurveGraph::scalePosition (float level) const noexcept
{
    const auto* values = processor.getEffectParameter (CompressorProcessor::thresholdIndex).getValueObject();
    auto floorDb = values != nullptr ? values->getActiveMode().currentRange.start : fallbackFloorDb;

    if (! (floorDb < 0.0f))
        floorDb = fallbackFloorDb;

    const auto v = std::isfinite (level) ? level : 0.0f;
    const auto db = v > 0.0f ? juce::jmax (20.0f * std::log10 (v), silenceDb) : silenceDb;
    return juce::jlimit (-furthestScale, furthestScale, (db - floorDb) / -floorDb);
}

//==============================================================================
void DynamicsCurveGraph::mouseDown (const juce::MouseEvent& e)
{
    const auto at = padProportions (e, *this);
    beginPadEdit (processor.getEffectParameter (CompressorProcessor::thresholdIndex), at.y);
    beginPadEdit (processor.getEffectParameter (CompressorProcessor::ratioIndex), at.x);
}

void DynamicsCurveGraph::mouseDrag (const juce::MouseEvent& e)
{
    const auto at = padProportions (e, *this);
    setPadValue (processor.getEffectParameter (CompressorProcessor::thresholdIndex), at.y);
    setPadValue (processor.getEffectParameter (CompressorProcessor::ratioIndex), at.x);
}

void DynamicsCurveGraph::mouseUp (const juce::MouseEvent&)
{
    processor.getEffectParameter (CompressorProcessor::thresholdIndex).endChangeGesture();
    processor.getEffectParameter (CompressorProcessor::ratioIndex).endChangeGesture();
}
