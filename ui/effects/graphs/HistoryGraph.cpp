#include "ui/effects/graphs/HistoryGraph.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/compressor/CompressorProcessor.h"
#include "ui/effects/drawing/PanelDrawing.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // The chart is drawn at this size until the first resize gives it the graph's.
    constexpr int initialImageSize = 400;
    constexpr int initialHistoryLength = 500;

    // Smaller graphs keep the chart and history they have rather than squeeze them.
    constexpr int smallestResize = 30;

    // The level scale: +6 dB at a quarter of the height down, -100 dB at three quarters.
    constexpr float topLevelDb = 6.0f, floorDb = -100.0f;

    // The gain scale of the top half: 0 … -60 dB, or ±40 dB in the modes that boost.
    constexpr float deepestCutDb = 60.0f, widestBoostDb = 40.0f;
    constexpr float gainTop = 4.0f;

    // The background's threshold band: blue at the threshold, fading into the gradient 5 % of
    // the height either side. The threshold's place: 0 at -100 dB over a 120 dB span.
    constexpr float thresholdSpanDb = 120.0f;
    constexpr double bandHalfWidth = 0.05, bandMixOffset = 0.2;
    const juce::Colour thresholdBlue { 0xff0000ff };

    constexpr float traceThickness = 0.7f;

    // The readout: a 4-pixel dot and the value in a 40 × 20 box to its right.
    constexpr float readoutDot = 4.0f;
    constexpr int readoutGap = 3, readoutWidth = 40, readoutHeight = 20;

    // The zoom control: a 22-pixel square 3 pixels in from the top-right corner, its plus
    // from a quarter to nearly half of it across the rates.
    constexpr int zoomSize = 22, zoomInsetRight = 25, zoomInsetTop = 3;
    constexpr float plusBase = 0.25f, plusGrowth = 0.23f, rateSpan = 2000.0f;

    // The zoom moves the rate in steps of 10 points per second per pixel.
    constexpr float rateStep = 10.0f;

    float finiteDb (float v) noexcept      { return std::isfinite (v) ? v : floorDb; }

    /** The gradient's colour point k set to c, when the gradient has that point. */
    void setPoint (juce::ColourGradient& gradient, int k, juce::Colour c)
    {
        if (k < gradient.getNumColours())
            gradient.setColour (k, c);
    }

    juce::Colour darkened (juce::Colour a, float brightnessFactor, float hueTurn)
    {
        return a.withMultipliedBrightness (brightnessFactor).withRotatedHue (hueTurn);
    }
}

/** The paths of one new strip, mapped into the image. */
struct HistoryGraph::Strip
{
    juce::Path input, output, gain, inputArea, outputArea;
    double threshold = 0.0;
};

//==============================================================================
HistoryGraph::ZoomButton::ZoomButton (CompressorProcessor& processorToZoom)
    : processor (processorToZoom)
{
}

float HistoryGraph::ZoomButton::plusSize (float width, float rate) noexcept
{
    const auto a = (rate - CompressorProcessor::slowestHistoryRate) / rateSpan;
    return 2.0f * width * (plusBase + plusGrowth * (std::isfinite (a) ? a : 0.0f));
}

void HistoryGraph::ZoomButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto size = plusSize (w, processor.historyRate.load());
    drawZoomPlus (g, { w / 2.0f - size / 2.0f, w / 2.0f - size / 2.0f, size, size });
}

void HistoryGraph::ZoomButton::mouseDown (const juce::MouseEvent&)
{
    const auto rate = processor.historyRate.load();
    dragStartRate = std::isfinite (rate) ? rate : CompressorProcessor::defaultHistoryRate;
}

void HistoryGraph::ZoomButton::mouseDrag (const juce::MouseEvent& e)
{
    const auto steps = dragStartRate / rateStep + (float) (e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY());
    processor.historyRate = juce::jlimit (CompressorProcessor::slowestHistoryRate, CompressorProcessor::fastestHistoryRate, steps * rateStep);
    repaint();
}

//==============================================================================
HistoryGraph::HistoryGraph (CompressorProcessor& processorToShow)
    : processor (processorToShow),
      historyImage (juce::Image::ARGB, initialImageSize, initialImageSize, true),
      historyGraphics (std::make_unique<juce::Graphics> (historyImage)),
      inputHistory ((size_t) initialHistoryLength, 0.0f),
      outputHistory ((size_t) initialHistoryLength, 0.0f),
      gainHistory ((size_t) initialHistoryLength, 0.0f),
      historyLength (initialHistoryLength),
      zoomButton (processorToShow)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    historyGraphics->fillAll (findColour (StyleSheet::schemeBackgroundId));
    addAndMakeVisible (zoomButton);
    setOpaque (true);
    startTimer (tickIntervalMs);
}

HistoryGraph::~HistoryGraph()
{
    stopTimer();
}

void HistoryGraph::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (w < smallestResize || h < smallestResize)
        return;

    historyGraphics.reset();
    historyImage = historyImage.rescaled (w, h, juce::Graphics::mediumResamplingQuality);
    historyGraphics = std::make_unique<juce::Graphics> (historyImage);

    historyLength = w;

    for (auto* history : { &inputHistory, &outputHistory, &gainHistory })
        history->resize ((size_t) historyLength, 0.0f);

    // A shorter ring keeps the next write inside it.
    writeIndex %= historyLength;

    zoomButton.setBounds (w - zoomInsetRight, zoomInsetTop, zoomSize, zoomSize);
}

void HistoryGraph::mouseDrag (const juce::MouseEvent& e)
{
    setPadValue (processor.getEffectParameter (CompressorProcessor::thresholdIndex), padProportions (e, *this).y);
}

//==============================================================================
void HistoryGraph::paint (juce::Graphics& g)
{
    if (processor.inputHistoryFifo[0].getNumReady() >= minimumDrain)
        if (const auto count = drainHistories(); count > 0)
            drawNewStrip (count);

    g.drawImageAt (historyImage, 0, 0);

    if (isMouseOver())
        drawReadout (g, getMouseXYRelative().x);
}

/** Moves every waiting value into the rings; returns how many all three took. */
int HistoryGraph::drainHistories()
{
    const auto nI = processor.inputHistoryFifo[0].readAll (inputHistory, writeIndex);
    const auto nG = processor.gainHistoryFifo[0].readAll (gainHistory, writeIndex);
    const auto nO = processor.outputHistoryFifo[0].readAll (outputHistory, writeIndex);
    const auto count = juce::jmin (nI, nG, nO);

    writeIndex = (writeIndex + count) % historyLength;
    return count;
}

bool HistoryGraph::boostsGain() const noexcept
{
    const auto mode = processor.compressorMode.load();
    return mode == CompressorProcessor::upwardCompression || mode == CompressorProcessor::upwardExpansion;
}

/** One trace's newest count values as y = -value from the column after its last one, with
    single points at the ends of its scale so that the scale fixes the strip's height.
*/
juce::Path HistoryGraph::traceFor (const std::vector<float>& history, float& last, int count, std::initializer_list<float> extent) const
{
    const auto w = (float) historyImage.getWidth();
    juce::Path trace;

    for (const auto y : extent)
        trace.startNewSubPath (w, y);

    trace.startNewSubPath (w - (float) count - 1.0f, last);

    for (int k = 0; k < count; ++k)
    {
        const auto index = (writeIndex - count + k + historyLength) % historyLength;
        const auto v = index >= 0 && index < (int) history.size() ? finiteDb (history[(size_t) index]) : 0.0f;
        trace.lineTo ((float) (int) (w - (float) count + (float) k), -v);
        last = -v;
    }

    return trace;
}

HistoryGraph::Strip HistoryGraph::buildStrip (int count)
{
    const auto w = (float) historyImage.getWidth();
    const auto h = historyImage.getHeight();
    const auto left = w - (float) count - 1.0f;

    Strip strip;
    strip.input = traceFor (inputHistory, lastInput, count, { -topLevelDb, -floorDb });
    strip.output = traceFor (outputHistory, lastOutput, count, { -topLevelDb, -floorDb });
    strip.gain = boostsGain() ? traceFor (gainHistory, lastGain, count, { 0.0f, widestBoostDb, -widestBoostDb })
                              : traceFor (gainHistory, lastGain, count, { 0.0f, deepestCutDb });

    const juce::Rectangle<float> levelBand (left, (float) (h / 4), (float) count + 1.0f, (float) (h / 2));
    const auto levelMapping = strip.input.getTransformToScaleToFit (levelBand, false);
    strip.input.applyTransform (levelMapping);
    strip.output.applyTransform (levelMapping);
    strip.gain.applyTransform (strip.gain.getTransformToScaleToFit ({ left, gainTop, (float) count + 1.0f, (float) (h / 2) - gainTop }, false));

    for (auto [trace, area] : { std::pair { &strip.input, &strip.inputArea }, std::pair { &strip.output, &strip.outputArea } })
    {
        const auto bounds = trace->getBounds();
        *area = *trace;
        area->lineTo (bounds.getRight(), (float) h);
        area->lineTo (bounds.getX(), (float) h);
        area->closeSubPath();
    }

    const auto bounds = strip.input.getBounds();
    const auto thresholdDb = processor.getEffectParameter (CompressorProcessor::thresholdIndex).getUnitValue();
    strip.threshold = ((double) bounds.getBottom() - (double) ((thresholdDb - floorDb) / thresholdSpanDb) * (double) bounds.getHeight()) / (double) h;
    return strip;
}

void HistoryGraph::drawNewStrip (int count)
{
    const auto w = historyImage.getWidth(), h = historyImage.getHeight();

    historyImage.moveImageSection (0, 0, count, 0, w - count, h);
    updateShiftedColours();
    fillStrip (buildStrip (count), count);
}

/** The strip's background with the threshold band, the two level areas and the three traces. */
void HistoryGraph::fillStrip (const Strip& strip, int count)
{
    auto& g = *historyGraphics;
    const auto w = historyImage.getWidth(), h = historyImage.getHeight();

    // The new columns and the one that joins them on; strokes stop at its edge.
    const juce::Graphics::ScopedSaveState unclipped (g);
    g.reduceClipRegion (w - count - 1, 0, count + 1, h);
    const auto a = findColour (StyleSheet::schemeRaisedId);
    const auto b = findColour (StyleSheet::schemeDeepBackgroundId).interpolatedWith (juce::Colours::black, 0.5f);
    const auto lines = findColour (StyleSheet::schemeTextId);
    const auto q = strip.threshold;

    juce::ColourGradient gradient (b, 0.0f, 0.0f, a, 0.0f, (float) h, false);

    if (std::isfinite (q))
    {
        gradient.addColour (juce::jlimit (0.0, 1.0, q - bandHalfWidth), b.interpolatedWith (a, (float) (q - bandMixOffset)));
        gradient.addColour (juce::jlimit (0.0, 1.0, q), thresholdBlue);
        gradient.addColour (juce::jlimit (0.0, 1.0, q + bandHalfWidth), b.interpolatedWith (a, (float) (q + bandMixOffset)));
    }

    setPoint (gradient, 2, darkened (a, 0.4f, -0.1f));
    g.setGradientFill (gradient);
    g.fillRect (w - juce::jmin (w, count), 0, juce::jmin (w, count), h);

    for (const auto& [k, factor] : { std::pair { 0, 0.6f }, { 1, 0.6f }, { 2, 0.66f }, { 3, 0.5f }, { 4, 0.5f } })
        setPoint (gradient, k, darkened (a, factor, -0.07f));

    g.setGradientFill (gradient);
    g.fillPath (strip.inputArea);

    const juce::PathStrokeType stroke (traceThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    g.setColour (lines.withBrightness (0.4f).withRotatedHue (-0.07f));
    g.strokePath (strip.input, stroke);

    const auto boosting = boostsGain();
    const auto pale = lines.interpolatedWith (juce::Colours::white, 0.75f);
    setPoint (gradient, 0, boosting ? pale.withAlpha (0.6f) : pale);
    setPoint (gradient, 1, boosting ? withBrightnessTimes (lines, 1.1f).withAlpha (0.5f) : withBrightnessTimes (lines, 1.1f).withAlpha ((juce::uint8) 178));
    setPoint (gradient, 2, boosting ? lines.withMultipliedBrightness (0.9f).withAlpha (0.3f) : lines.withMultipliedBrightness (0.9f).withAlpha ((juce::uint8) 128));

    for (const auto k : { 3, 4 })
        setPoint (gradient, k, boosting ? a.withAlpha (0.4f) : a.withAlpha ((juce::uint8) 178));

    g.setGradientFill (gradient);
    g.fillPath (strip.outputArea);

    g.setColour (lines.withBrightness (0.8f));
    g.strokePath (strip.output, stroke);

    g.setColour (findColour (StyleSheet::schemeAccentId));
    g.strokePath (strip.gain, stroke);
}

//==============================================================================
int HistoryGraph::historyIndexAt (int x) const noexcept
{
    return ((writeIndex - getWidth() + x) % historyLength + historyLength) % historyLength;
}

int HistoryGraph::levelReadoutY (float db, int h) noexcept
{
    return (int) ((0.75f - 0.5f * juce::jlimit (0.0f, 1.0f, (finiteDb (db) - floorDb) / (topLevelDb - floorDb))) * (float) h);
}

int HistoryGraph::gainReadoutY (float db, int h) noexcept
{
    return (int) ((0.5f - 0.5f * juce::jlimit (0.0f, 1.0f, (finiteDb (db) + deepestCutDb) / deepestCutDb)) * (float) h + gainTop);
}

/** The three values under the mouse, each as a dot on its scale and a number beside it. */
void HistoryGraph::drawReadout (juce::Graphics& g, int x)
{
    const auto i = (size_t) historyIndexAt (x);
    const auto h = getHeight();

    const auto mark = [&g, x] (float value, int y)
    {
        g.fillEllipse ((float) x - readoutDot / 2.0f, (float) y - readoutDot / 2.0f, readoutDot, readoutDot);
        g.drawText (juce::String (value, 1), x + readoutGap, y, readoutWidth, readoutHeight, juce::Justification::centredLeft, true);
    };

    g.setColour (findColour (StyleSheet::schemeTextId));

    if (i < inputHistory.size() && i < outputHistory.size())
    {
        mark (finiteDb (inputHistory[i]), levelReadoutY (inputHistory[i], h));
        mark (finiteDb (outputHistory[i]), levelReadoutY (outputHistory[i], h));
    }

    g.setColour (findColour (StyleSheet::schemeAccentId));

    if (i < gainHistory.size())
        mark (finiteDb (gainHistory[i]), gainReadoutY (gainHistory[i], h));
}
