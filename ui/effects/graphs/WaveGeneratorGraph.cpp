#include "ui/effects/graphs/WaveGeneratorGraph.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "dsp/oscillators/LFO_Generator.h"
#include "params/model/MidiParam.h"
#include "ui/effects/drawing/PanelDrawing.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // The trace is drawn at this size until the first resize gives it the graph's.
    constexpr int initialImageWidth = 400, initialImageHeight = 20;

    // Smaller sizes keep the image and the selector where they are.
    constexpr int smallestSize = 11;

    // The selector in the top-right corner.
    constexpr int boxWidth = 40, boxHeight = 20, boxMargin = 2;

    // Fades of the selector, in ms.
    constexpr int fadeInOnEnterMs = 250;
    constexpr int fadeOutOnExitMs = 1000;
    constexpr int fadeWhileDraggingMs = 500;

    // Fewer waiting values than this are left for the next paint: too few to draw a stretch.
    constexpr int fewestDrawn = 11;

    // The oscillator's values lie within -1..1; anything this large or not finite comes from a
    // runaway signal and is drawn as 0.
    constexpr float largestTraceValue = 10.0f;

    // Samples fill the middle half of the height at full "Amp".
    constexpr float traceScale = 0.5f;

    constexpr float traceThickness = 1.3f;

    // The area's fill is bright towards the extremes and fades into the background between
    // these proportions of the height around the centre line.
    constexpr float fillTop = 0.1f, fillBottom = 0.9f;
    constexpr double fillFadeStart = 0.45, fillFadeEnd = 0.55;
    constexpr float fillBrightening = 0.2f;
}

WaveGeneratorGraph::WaveGeneratorGraph (LFO_Generator* generatorToShow)
    : generator (generatorToShow),
      scrollImage (juce::Image::RGB, initialImageWidth, initialImageHeight, true),
      history ((size_t) historyLength, 0.0f)
{
    addAndMakeVisible (waveformBox);
    waveformBox.addChangeListener (this);
    refreshWaveform();

    // A fresh graph keeps its selector out of the way until the mouse comes.
    waveformBox.setVisible (false);

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setOpaque (true);
    startTimer (tickIntervalMs);
}

WaveGeneratorGraph::~WaveGeneratorGraph()
{
    stopTimer();
    animator.cancelAllAnimations (false);
    waveformBox.removeChangeListener (this);
}

void WaveGeneratorGraph::setGenerator (LFO_Generator* generatorToShow)
{
    if (generatorToShow == generator)
        return;

    generator = generatorToShow;
    refreshWaveform();
    repaint();
}

void WaveGeneratorGraph::refreshWaveform()
{
    if (generator != nullptr)
        waveformBox.setSelectedIndex ((int) generator->waveType.get());
}

//==============================================================================
void WaveGeneratorGraph::paint (juce::Graphics& g)
{
    updateShiftedColours();

    if (generator == nullptr)
    {
        g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));
    }
    else
    {
        if (generator->displayQueue.getNumReady() >= fewestDrawn)
            drawNewStretch (generator->displayQueue.readAll (history, historyWritePos));

        g.drawImage (scrollImage, getLocalBounds().toFloat());
    }

    if (isPadBound())
        drawHandle (g, *this, xParam->getProportion(), yParam->getProportion());

    drawCornerSheen (g, *this);
    drawDirectionalBevel (g, *this, true, juce::Colour());
}

/** Moves the image left by the width the n new samples take and draws them in the freed columns. */
void WaveGeneratorGraph::drawNewStretch (int n)
{
    if (n <= 0)
        return;

    const auto w = scrollImage.getWidth();
    const auto h = (float) scrollImage.getHeight();
    const auto e = (int) ((juce::int64) n * w / historyLength);
    const auto v = (float) (w - e - 1);

    const auto background = findColour (StyleSheet::schemeDeepBackgroundId);
    scrollImage.moveImageSection (0, 0, e, 0, w, scrollImage.getHeight());
    scrollImage.clear ({ w - e, 0, e, scrollImage.getHeight() }, background);

    const auto brightness = background.getBrightness();
    const auto traceColour = background.withBrightness (brightness + 0.5f - std::floor (brightness + 0.5f));
    const auto fillColour = background.withBrightness (juce::jmin (1.0f, brightness + fillBrightening));

    juce::Path trace, area;
    trace.startNewSubPath (v, lastTraceY);
    area.startNewSubPath (v, h / 2.0f);
    area.lineTo (v, lastTraceY);

    for (int k = 0; k < n; ++k)
    {
        const auto x = std::trunc ((float) k / (float) n * (float) e + v);
        const auto y = (1.0f - (tracePoint (k) + 1.0f) * 0.5f) * h;

        trace.lineTo (x, y);
        area.lineTo (x, y);

        if (k == n - 1)
        {
            area.lineTo (x + 1.0f, y);
            area.lineTo (x + 1.0f, h / 2.0f);
        }

        lastTraceY = y;
    }

    juce::Graphics ig (scrollImage);

    juce::ColourGradient fill (fillColour, 0.0f, fillTop * h, fillColour, 0.0f, fillBottom * h, false);
    fill.addColour (fillFadeStart, background);
    fill.addColour (fillFadeEnd, background);
    ig.setGradientFill (fill);
    ig.fillPath (area);

    ig.setColour (traceColour);
    ig.strokePath (trace, juce::PathStrokeType (traceThickness, juce::PathStrokeType::curved, juce::PathStrokeType::square));

    historyWritePos = (historyWritePos + n) % historyLength;
}

/** The k-th new sample as drawn: scaled into the middle half of the height and by "Amp". */
float WaveGeneratorGraph::tracePoint (int k) const noexcept
{
    const auto sample = history[(size_t) ((k + historyWritePos) % historyLength)];
    const auto usable = std::isfinite (sample) && std::abs (sample) < largestTraceValue ? sample : 0.0f;
    const auto amount = yParam != nullptr ? finiteProportion (yParam->getProportion()) : 1.0f;
    return usable * traceScale * amount;
}

void WaveGeneratorGraph::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (w < smallestSize || h < smallestSize)
        return;

    scrollImage = juce::Image (juce::Image::RGB, w, h, false);
    scrollImage.clear (scrollImage.getBounds(), findColour (StyleSheet::schemeDeepBackgroundId));
    waveformBox.setBounds (w - boxWidth - boxMargin, boxMargin, boxWidth, boxHeight);
}

void WaveGeneratorGraph::timerCallback()
{
    if (isShowing())
        repaint();
}

void WaveGeneratorGraph::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &waveformBox || generator == nullptr)
        return;

    const auto shape = waveformBox.getSelectedIndex();

    // The selector also reports the graph's own showing of the current shape; setting that
    // again would only drop the oscillator's queued corrections.
    if (juce::isPositiveAndBelow (shape, numLfoShapes) && shape != (int) generator->waveType.get())
        generator->setShape (shape);
}

//==============================================================================
void WaveGeneratorGraph::mouseEnter (const juce::MouseEvent& e)
{
    ColorShiftingComponent::mouseEnter (e);
    waveformBox.toFront (false);
    animator.fadeIn (&waveformBox, fadeInOnEnterMs);
}

void WaveGeneratorGraph::mouseExit (const juce::MouseEvent& e)
{
    ColorShiftingComponent::mouseExit (e);

    if (! isMouseOver (true))
        animator.fadeOut (&waveformBox, fadeOutOnExitMs);
}

void WaveGeneratorGraph::mouseDown (const juce::MouseEvent& e)
{
    if (isPadBound())
    {
        const auto at = padProportions (e, *this);
        beginPadEdit (*xParam, at.x);
        beginPadEdit (*yParam, at.y);
    }

    if (hideBoxWhileDragging)
        animator.fadeOut (&waveformBox, fadeWhileDraggingMs);
}

void WaveGeneratorGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (! isPadBound())
        return;

    const auto at = padProportions (e, *this);
    setPadValue (*xParam, at.x);
    setPadValue (*yParam, at.y);
}

void WaveGeneratorGraph::mouseUp (const juce::MouseEvent&)
{
    if (hideBoxWhileDragging)
        animator.fadeIn (&waveformBox, fadeWhileDraggingMs);

    if (isPadBound())
    {
        xParam->endChangeGesture();
        yParam->endChangeGesture();
    }
}
