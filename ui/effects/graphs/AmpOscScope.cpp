/*
 * Strokes the queue's samples into an image that is kept between frames, so older traces linger as
 * an afterglow. The timer only advances the random walks and asks for a repaint; it is paint that
 * drains the queue, ages the image, adds the new trace and copies the result to the screen. The
 * drawing context is bound to the image and has to be renewed whenever the image is replaced.
 */
#include "ui/effects/graphs/AmpOscScope.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "dsp/blocks/SampleFifo.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int initialImageWidth = 500, initialImageHeight = 100;

    // Random values stay just below 1, so that a walk step is strictly within ±half a step.
    constexpr float largestRandom = 0.9999999f;

    // The drift's starting spread and the walks' step divisors (pixels per frame).
    constexpr float initialDriftXSpread = 3.0f, initialDriftYSpread = 10.0f, driftSpeedSpread = 10.0f;
    constexpr float driftXStepDivisor = 30.0f, driftYStepDivisor = 20.0f, fadeStepDivisor = 20.0f;

    // The trace spans at least this far either side of 0, and the middle 90 % of the height.
    constexpr float smallestExtent = 1.1f, verticalMargin = 0.05f;

    // A louder sample is drawn as if it were this loud, so the path stays within float range.
    constexpr float loudestSample = 1000.0f;
    constexpr float largestPeak = 2.0f;

    // How the peak turns and brightens the trace, and how much less the afterglow keeps.
    constexpr float hueTurnPerPeak = 0.35f, saturationPerPeak = 0.9f, leastSaturation = 0.1f;
    constexpr float fadeControlWeight = 0.2f, fadeBase = 0.7f, fadePerPeak = 0.2f;

    constexpr float traceWidth = 1.5f;

    // Clamping alone would let NaN through, and a single such point would spoil the bounds the
    // path is scaled by.
    float drawable (float s) noexcept
    {
        return std::isfinite (s) ? juce::jlimit (-loudestSample, loudestSample, s) : 0.0f;
    }

    /** A drift as whole pixels; a drift past the image's size moves everything out of it. */
    int wholePixels (float drift, int size) noexcept
    {
        // The conversion truncates towards 0: drifts of 1.7 and -1.7 move the image by one pixel,
        // and a drift below one pixel leaves it in place.
        return std::isfinite (drift) ? (int) juce::jlimit ((float) -size, (float) size, drift) : 0;
    }

    float brightnessOf (float peak) noexcept       { return 0.5f * peak + 0.5f; }
    float saturationOf (float peak) noexcept       { return saturationPerPeak * peak + leastSaturation; }
}

// The initialisers depend on the order of declaration in the class: the image comes before the
// context that draws into it, and the random generator before the drifts and the speed drawn from
// it.
AmpOscScope::AmpOscScope (SampleFifo* queueToShow)
    : trailImage (juce::Image::ARGB, initialImageWidth, initialImageHeight, true),
      trailGraphics (std::make_unique<juce::Graphics> (trailImage)),
      queue (queueToShow),
      random (juce::Time::currentTimeMillis()),
      driftX (initialDriftXSpread * (nextRandom() - 0.5f)),
      driftY (initialDriftYSpread * (nextRandom() - 0.5f)),
      driftSpeed (driftSpeedSpread * nextRandom()),
      ring ((size_t) ringLength, 0.0f)
{
    setOpaque (true);
    startTimer (tickIntervalMs);
}

AmpOscScope::~AmpOscScope()
{
    stopTimer();
}

float AmpOscScope::nextRandom() noexcept
{
    return juce::jmin (random.nextFloat(), largestRandom);
}

void AmpOscScope::timerCallback()
{
    // With a drift speed of 6 a step stays within 0.1 pixel sideways and 0.15 vertically. The
    // drifts may wander without bound and are limited only when turned into whole pixels, whereas
    // the fade control is clamped here.
    driftX += (nextRandom() - 0.5f) * driftSpeed / driftXStepDivisor;
    driftY += (nextRandom() - 0.5f) * driftSpeed / driftYStepDivisor;
    fadeControl = juce::jlimit (0.0f, 1.0f, fadeControl + (nextRandom() - 0.5f) * driftSpeed / fadeStepDivisor);
    repaint();
}

float AmpOscScope::peakOf (const std::vector<float>& samples) noexcept
{
    auto peak = 0.0f;

    for (auto s : samples)
        peak = juce::jmax (peak, drawable (s));

    return juce::jmin (peak, largestPeak);
}

// A control of 0.8 and a peak of 0.5 give 0.16 + 0.7 - 0.1 = 0.76. For a control within 0 … 1 and
// a peak within 0 … 2 the result runs from 0.3 to 0.9, so old traces fade on every frame, and
// faster the louder the signal.
float AmpOscScope::fadeFactor (float control, float peak) noexcept
{
    return fadeControlWeight * control + fadeBase - fadePerPeak * peak;
}

juce::Colour AmpOscScope::centreColour (juce::Colour text, float peak) noexcept
{
    return text.withRotatedHue (hueTurnPerPeak * peak).withBrightness (brightnessOf (peak)).withSaturation (saturationOf (peak));
}

juce::Colour AmpOscScope::edgeColour (juce::Colour background, float peak) noexcept
{
    return withBrightnessTimes (background, brightnessOf (peak)).withSaturation (saturationOf (peak));
}

void AmpOscScope::drainQueue()
{
    if (queue->getNumReady() < 1)
        return;

    const auto n = queue->readAll (ring, writeIndex);
    // The position wraps at the ring's end: 290 plus 20 samples read continues at 10.
    writeIndex = (writeIndex + n) % ringLength;
}

juce::Path AmpOscScope::tracePath() const
{
    juce::Path path;
    // These two starting points draw nothing but widen the path's bounds. Without them the scaling
    // in paint would stretch even a faint signal to the full height.
    path.startNewSubPath (0.0f, smallestExtent);
    path.startNewSubPath (0.0f, -smallestExtent);
    path.startNewSubPath (0.0f, drawable (ring[0]));

    for (size_t i = 1; i < ring.size(); ++i)
        path.lineTo ((float) i, drawable (ring[i]));

    return path;
}

void AmpOscScope::stepTrailImage (float peak)
{
    const auto w = trailImage.getWidth(), h = trailImage.getHeight();

    trailImage.multiplyAllAlphas (fadeFactor (fadeControl, peak));
    trailImage.moveImageSection (wholePixels (driftX, w), wholePixels (driftY, h), 0, 0, w, h);
}

void AmpOscScope::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    if (queue == nullptr)
        return;

    drainQueue();

    const auto w = trailImage.getWidth(), h = trailImage.getHeight();
    auto path = tracePath();
    path.applyTransform (path.getTransformToScaleToFit (juce::Rectangle<float> (0.0f, verticalMargin * (float) h, (float) w,
                                                                                (1.0f - 2.0f * verticalMargin) * (float) h),
                                                        false));

    const auto peak = peakOf (ring);
    // Ageing comes before stroking, so the new trace starts undimmed and in its true place.
    stepTrailImage (peak);

    const auto centre = centreColour (findColour (StyleSheet::schemeTextId), peak);
    const auto edge = edgeColour (findColour (StyleSheet::schemeBackgroundId), peak);
    trailGraphics->setGradientFill (juce::ColourGradient (centre, (float) (w / 2), (float) (h / 2), edge, 0.0f, (float) (h / 2), true));
    trailGraphics->strokePath (path, juce::PathStrokeType (traceWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.drawImageAt (trailImage, 0, 0);
    drawCornerSheen (g, *this);
    // A recessed edge in either scheme: the scope sits behind the panel's face.
    drawDirectionalBevel (g, *this, true, juce::Colours::transparentBlack);
}

void AmpOscScope::resized()
{
    if (getWidth() < smallestImage || getHeight() < smallestImage)
        return;

    // The old context is released before its image is replaced; if it were kept, new traces would
    // go into an image that is no longer shown. Rescaling instead of starting empty carries the
    // afterglow through a resize.
    trailGraphics.reset();
    trailImage = trailImage.rescaled (getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality);
    trailGraphics = std::make_unique<juce::Graphics> (trailImage);
}
