#include "ui/effects/graphs/Goniometer.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "dsp/blocks/SampleFifo.h"
#include "params/model/MidiParam.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>
#include <cstring>

namespace
{
    // The trail is drawn at this size until the first resize gives it the scope's.
    constexpr int initialTrailSize = 400;

    // Smaller scopes keep the trail they have rather than squeeze it.
    constexpr int minimumTrailSize = 100;

    // The arrays start with room for this many samples per channel and only grow.
    constexpr int initialSampleRoom = 200;

    // A sample of an unstable effect is placed as if it were this loud at most: four times
    // full scale already lies outside the image.
    constexpr float loudestSample = 4.0f;

    // Levels are shown over this many dB below full scale.
    constexpr float levelRangeDb = 100.0f;

    // The smoothed level follows the per-sample level this slowly (about 250 samples).
    constexpr float levelSmoothing = 0.996f;

    // What the first beat of the bar may move the feedback settings by, and their bounds.
    constexpr float rotationStep = 0.01f, zoomStep = 0.01f, fadeStep = 0.05f;
    constexpr float minimumRotation = -0.05f, maximumRotation = 0.05f;
    constexpr float minimumZoom = 0.95f, maximumZoom = 1.5f;
    constexpr float minimumFade = 0.5f, maximumFade = 0.99f;
    constexpr float largestRandom = 0.9999999f;

    constexpr float traceThickness = 2.4f;
    constexpr float markerDiameter = 10.0f, markerThickness = 1.2f;
    constexpr float captionFontHeight = 12.0f;

    /** s made finite (0 otherwise) and within the loudest a scope places. */
    float placeable (float s) noexcept
    {
        return std::isfinite (s) ? juce::jlimit (-loudestSample, loudestSample, s) : 0.0f;
    }

    /** A level on the scope's scale: 0 at -100 dB or below, 1 at full scale and above. */
    float scaledLevel (float v) noexcept
    {
        const auto db = v > 0.0f ? juce::jmax (20.0f * std::log10 (v), -levelRangeDb) : -levelRangeDb;
        return juce::jlimit (0.0f, 1.0f, (db + levelRangeDb) / levelRangeDb);
    }

    /** Adds a step of up to `step` either way to value, within the bounds. */
    void walk (float& value, float step, float lowest, float highest)
    {
        const auto r = juce::jmin (juce::Random::getSystemRandom().nextFloat(), largestRandom);
        value = juce::jlimit (lowest, highest, value + step - 2.0f * step * r);
    }

    /** Copies every pixel of one ARGB image into another of the same size. */
    void copyPixels (const juce::Image& from, juce::Image& to)
    {
        const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData target (to, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < source.height; ++y)
            std::memcpy (target.getLinePointer (y), source.getLinePointer (y), (size_t) (source.width * source.pixelStride));
    }
}

Goniometer::Goniometer (SampleFifo& leftSamplesIn, SampleFifo& rightSamplesIn)
    : leftFifo (leftSamplesIn),
      rightFifo (rightSamplesIn),
      leftSamples ((size_t) initialSampleRoom, 0.0f),
      rightSamples ((size_t) initialSampleRoom, 0.0f),
      trailImage (juce::Image::ARGB, initialTrailSize, initialTrailSize, true),
      feedbackImage (juce::Image::ARGB, initialTrailSize, initialTrailSize, true),
      trailGraphics (std::make_unique<juce::Graphics> (trailImage))
{
    // The scope stands out from its panel: more saturated, half-way round the colour wheel.
    saturationFactor = 1.4f;
    hueOffset = 0.5f;

    setOpaque (true);
    startTimer (tickIntervalMs);
}

Goniometer::~Goniometer()
{
    stopTimer();
}

void Goniometer::setXYParameters (MidiParam* x, MidiParam* y)
{
    xParam = x;
    yParam = y;
}

//==============================================================================
void Goniometer::timerCallback()
{
    repaint();

    const auto count = leftFifo.getNumReady();

    if (count < minimumBatch)
        return;

    if (leftSamples.size() < (size_t) count)
    {
        leftSamples.resize ((size_t) count, 0.0f);
        rightSamples.resize ((size_t) count, 0.0f);
    }

    leftFifo.readAll (leftSamples, 0);
    rightFifo.readAll (rightSamples, 0);

    if (sharedData->playHead.getBeatInBar() == 1)
        walkFeedbackSettings();

    trailImage.multiplyAllAlphas (fade);
    strokeTrace (plotSamples (count));
    feedBack();
}

void Goniometer::walkFeedbackSettings()
{
    walk (rotation, rotationStep, minimumRotation, maximumRotation);
    walk (zoom, zoomStep, minimumZoom, maximumZoom);
    walk (fade, fadeStep, minimumFade, maximumFade);
}

/** Sets one pixel per sample pair, coloured by its level, and returns the path through them. */
juce::Path Goniometer::plotSamples (int count)
{
    const auto w = trailImage.getWidth(), h = trailImage.getHeight();
    const auto base = findColour (StyleSheet::schemeTextId);
    juce::Image::BitmapData pixels (trailImage, juce::Image::BitmapData::readWrite);
    juce::Path trace;

    for (int i = 0; i < count; ++i)
    {
        const auto left = placeable (leftSamples[(size_t) i]);
        const auto right = placeable (rightSamples[(size_t) i]);
        const auto x = w / 2 + (int) ((float) (w / 4) * left);
        const auto y = h / 2 + (int) ((float) (h / 4) * right);

        if (i == 0)
            trace.startNewSubPath ((float) x, (float) y);
        else
            trace.lineTo ((float) x, (float) y);

        const auto n = scaledLevel (std::abs (0.5f * left) + std::abs (0.5f * right));

        if (juce::isPositiveAndBelow (x, w) && juce::isPositiveAndBelow (y, h))
            pixels.setPixelColour (x, y, base.withRotatedHue (0.5f * n)
                                             .withSaturation (0.6f * std::sqrt (n) + 0.4f)
                                             .withAlpha ((juce::uint8) 255));

        smoothedLevel = levelSmoothing * smoothedLevel + (1.0f - levelSmoothing) * n;
    }

    return trace;
}

/** Strokes the trace with a glow from the centre whose colour and reach follow the level. */
void Goniometer::strokeTrace (const juce::Path& trace)
{
    const auto s = smoothedLevel;
    const auto w = (float) trailImage.getWidth(), h = (float) trailImage.getHeight();
    const auto inner = findColour (StyleSheet::schemeTextId)
                           .withRotatedHue (0.6f * s + 0.05f)
                           .withBrightness (0.75f * s + 0.25f)
                           .withSaturation (s);
    const auto outer = inner.withRotatedHue (0.1f);

    juce::ColourGradient glow (inner.withAlpha ((juce::uint8) 128), w / 2.0f, h / 2.0f,
                               outer.withAlpha ((juce::uint8) 26), 0.0f, 0.0f, true);
    glow.addColour (0.2 * s + 0.4, outer.withAlpha ((juce::uint8) 76));

    trailGraphics->setGradientFill (glow);
    trailGraphics->strokePath (trace, juce::PathStrokeType (traceThickness, juce::PathStrokeType::mitered,
                                                            juce::PathStrokeType::butt));
}

/** Draws the trail onto itself turned and zoomed about the centre. */
void Goniometer::feedBack()
{
    const auto cx = (float) (trailImage.getWidth() / 2), cy = (float) (trailImage.getHeight() / 2);

    copyPixels (trailImage, feedbackImage);
    trailGraphics->drawImageTransformed (feedbackImage,
                                         juce::AffineTransform::rotation (rotation * juce::MathConstants<float>::halfPi, cx, cy)
                                             .scaled (zoom, zoom, cx, cy));
}

//==============================================================================
void Goniometer::resized()
{
    if (getWidth() < minimumTrailSize || getHeight() < minimumTrailSize)
        return;

    replaceTrail (trailImage.rescaled (getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality));
}

void Goniometer::replaceTrail (const juce::Image& image)
{
    trailGraphics.reset();
    trailImage = image;
    feedbackImage = juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    trailGraphics = std::make_unique<juce::Graphics> (trailImage);
}

void Goniometer::paint (juce::Graphics& g)
{
    updateShiftedColours();

    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));
    g.drawImageAt (trailImage, 0, 0);

    const auto w = (float) getWidth(), h = (float) getHeight();

    if (isPad())
    {
        const auto x = w * finiteProportion (xParam->getProportion());
        const auto y = h - h * finiteProportion (yParam->getProportion());

        g.setColour (findColour (StyleSheet::schemeAccentId));
        g.drawEllipse (x - markerDiameter / 2.0f, y - markerDiameter / 2.0f, markerDiameter, markerDiameter, markerThickness);
    }

    g.setColour (findColour (StyleSheet::schemeRaisedId));
    g.setFont (juce::Font (captionFontHeight, juce::Font::italic));
    g.drawText ("stereo", juce::Rectangle<int> (7, 7, getWidth(), 12), juce::Justification::centredLeft, true);

    drawCornerSheen (g, *this);
    drawDirectionalBevel (g, *this, true, juce::Colour());
}

//==============================================================================
void Goniometer::mouseDown (const juce::MouseEvent& e)
{
    if (! isPad())
        return;

    const auto at = padProportions (e, *this);
    beginPadEdit (*xParam, at.x);
    beginPadEdit (*yParam, at.y);
}

void Goniometer::mouseDrag (const juce::MouseEvent& e)
{
    if (! isPad())
        return;

    const auto at = padProportions (e, *this);
    setPadValue (*xParam, at.x);
    setPadValue (*yParam, at.y);
}

void Goniometer::mouseUp (const juce::MouseEvent&)
{
    if (! isPad())
        return;

    xParam->endChangeGesture();
    yParam->endChangeGesture();
}
