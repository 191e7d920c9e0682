#include "ui/effects/graphs/FFTGraphView.h"

#include "base/style/StyleSheet.h"
#include "effects/fft/FFTProcessor.h"

#include <cmath>

namespace
{
    // The trail is drawn at this size until the first resize gives it the view's.
    constexpr int initialTrailWidth = 500, initialTrailHeight = 300;
    constexpr int initialViewSize = 300;

    // Views this small or smaller keep the trail they have rather than squeeze it.
    constexpr int smallestTrailSize = 20;

    // Views smaller than this draw nothing and leave the trail as it is.
    constexpr int smallestPaintedSize = 50;

    // The band counts, and the widths up to which the smaller counts do.
    constexpr int fewBands = 128, someBands = 256, manyBands = 512;
    constexpr int fewBandsWidth = 300, someBandsWidth = 640;

    // Band values up to this fit the image: 0 at the bottom, this at the top.
    constexpr float tallestBand = 4.0f;

    // The newest curve: a faint fill under a line.
    constexpr float fillOpacity = 0.125f;
    constexpr float traceThickness = 1.2f;

    // The trail drifts by a two-hundredth of the width right and a hundredth of the height up
    // each frame, at least two pixels either way (and one more up).
    constexpr int driftWidthDivisor = 200, driftHeightDivisor = 100, smallestDrift = 2;

    // The image is drawn this far inside the view.
    constexpr float imageInset = 2.0f;

    // The trace colours: purple's hue at this saturation, at a brightness opposite the
    // background's, turning through almost the whole hue circle from left to right.
    constexpr float traceSaturation = 0.7f;
    constexpr double brightnessTurn = 0.6, lowestBrightness = 0.2, brightnessSpan = 0.8;
    constexpr float hueSpan = 0.95f;

    float finiteOrZero (float v) noexcept   { return std::isfinite (v) ? v : 0.0f; }
}

FFTGraphView::FFTGraphView (FFTProcessor& analyserToShow)
    : analyser (analyserToShow),
      trailImage (juce::Image::ARGB, initialTrailWidth, initialTrailHeight, true, juce::NativeImageType()),
      trailGraphics (std::make_unique<juce::Graphics> (trailImage))
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    startTimer (tickIntervalMs);
    setSize (initialViewSize, initialViewSize);
}

FFTGraphView::~FFTGraphView()
{
    stopTimer();
}

int FFTGraphView::bandsForWidth (int width) noexcept
{
    return width <= fewBandsWidth ? fewBands : (width <= someBandsWidth ? someBands : manyBands);
}

//==============================================================================
void FFTGraphView::timerCallback()
{
    if (! isShowing())
        return;

    const auto sinceLastBlock = juce::Time::getMillisecondCounter() - analyser.lastCaptureTime.load();
    signalActive = sinceLastBlock < activityWindowMs;

    if (signalActive && activityLevel < maxActivityLevel)
        activityLevel += activityRise;
    else if (! signalActive && activityLevel > 0.0f)
        activityLevel -= activityFall;

    activityLevel = juce::jlimit (0.0f, maxActivityLevel, activityLevel);
    repaint();
}

//==============================================================================
void FFTGraphView::resized()
{
    trailGraphics.reset();

    if (getWidth() > smallestTrailSize && getHeight() > smallestTrailSize)
        trailImage = trailImage.rescaled (getWidth(), getHeight());

    trailGraphics = std::make_unique<juce::Graphics> (trailImage);
    makeTraceGradient();
}

/** The brush of the trace: transparent at the low end, then round the hue circle. */
void FFTGraphView::makeTraceGradient()
{
    const auto base = findColour (StyleSheet::schemeDeepBackgroundId);
    const juce::Colour purple (juce::Colours::purple.getHue(), traceSaturation, juce::Colours::purple.getBrightness(), (juce::uint8) 255);
    const auto brightness = lowestBrightness + brightnessSpan * std::fmod ((double) base.getBrightness() + brightnessTurn, 1.0);
    const auto c = purple.withBrightness ((float) brightness);

    traceGradient = juce::ColourGradient (c.withAlpha ((juce::uint8) 0), 0.0f, 0.0f,
                                          c.withRotatedHue (hueSpan), (float) trailImage.getWidth(), 0.0f, false);

    for (const auto stop : { 0.2f, 0.4f, 0.6f, 0.8f })
        traceGradient.addColour (stop, c.withRotatedHue (stop));

    trailGraphics->setGradientFill (traceGradient);
}

//==============================================================================
void FFTGraphView::paint (juce::Graphics& g)
{
    if (getWidth() < smallestPaintedSize || getHeight() < smallestPaintedSize)
        return;

    rebuildSpectrumPath();
    trailImage.multiplyAllAlphas (fade);

    if (const auto a = activityLevel / maxActivityLevel; a > 0.0f)
    {
        trailGraphics->setOpacity (a * fillOpacity);
        trailGraphics->fillPath (spectrumPath);
        trailGraphics->setOpacity (a);
        trailGraphics->strokePath (spectrumPath, juce::PathStrokeType (traceThickness, juce::PathStrokeType::curved,
                                                                        juce::PathStrokeType::butt));
    }

    ageTrail();
    g.drawImage (trailImage, getLocalBounds().toFloat().reduced (imageInset));
}

/** Greys the trail while no audio arrives and moves it up and to the right. */
void FFTGraphView::ageTrail()
{
    if (! signalActive && (trailImage.isARGB() || trailImage.isRGB()))
        trailImage.desaturate();

    const auto dx = juce::jmax (smallestDrift, getWidth() / driftWidthDivisor);
    const auto dy = -(juce::jmax (smallestDrift, getHeight() / driftHeightDivisor) + 1);
    trailImage.moveImageSection (dx, dy, 0, 0, trailImage.getWidth(), trailImage.getHeight());
}

/** The newest frame's bands across the image, squeezed down when a band rises above the top. */
void FFTGraphView::rebuildSpectrumPath()
{
    const auto w = (float) trailImage.getWidth();
    const auto h = (float) trailImage.getHeight();

    if (trailImage.getWidth() < smallestTrailSize || trailImage.getHeight() < smallestTrailSize)
        return;

    const auto numBands = bandsForWidth (getWidth());

    // While the analyser changes its frame size the previous bands are shown again.
    if (! analyser.getMelSpectrum (numBands, bands) || (int) bands.size() < numBands)
        bands.resize ((size_t) numBands, 0.0f);

    spectrumPath.clear();
    spectrumPath.startNewSubPath (0.0f, 0.0f);
    spectrumPath.startNewSubPath (0.0f, h);

    if (! analyser.signalPresent.load())
        return;

    auto largest = 0.0f;

    for (int i = 0; i < numBands; ++i)
    {
        const auto v = finiteOrZero (bands[(size_t) i]);
        spectrumPath.lineTo ((float) i, (1.0f - v / tallestBand) * h);
        largest = juce::jmax (largest, v);
    }

    spectrumPath.lineTo ((float) numBands, h);

    const auto bounds = spectrumPath.getBounds();

    if (largest > 0.0f && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f && std::isfinite (bounds.getHeight()))
        spectrumPath.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                                         .scaled (w / bounds.getWidth(), h / bounds.getHeight()));
}
