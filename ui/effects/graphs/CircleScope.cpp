/*
 * Plots queued output samples in polar form over a fading, turning copy of what was drawn before.
 * Each paint that gets past the size checks first moves the drift on, then reads a batch, plots
 * it, feeds the trail image back into itself, strokes the new trace and stretches the image into
 * the component. The angle, the last point, the feedback transform and the image persist between
 * paints, so successive batches join into one moving figure. Where both parameters are bound, the
 * mouse handlers edit them, and their values steer the drift.
 */
#include "ui/effects/graphs/CircleScope.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "params/model/MidiParam.h"
#include "ui/effects/drawing/PanelDrawing.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // Smaller scopes show only their frame.
    constexpr int smallestScope = 20;

    // At most about this many points are plotted per paint, however many samples wait.
    constexpr int pointsPerPaint = 150;

    // A sample louder than this is placed as if it were this loud: four times full scale
    // already lies well outside the image.
    constexpr float loudestSample = 4.0f;

    // The two strokes of the trace, and the hue turn of the second.
    constexpr float firstStrokeWidth = 1.7f, secondStrokeWidth = 1.2f, secondStrokeHueTurn = 0.2f;

    // Where the pad values stand while either parameter is unbound.
    constexpr float unboundPadValue = 0.5f;

    float placeable (float s) noexcept
    {
        // A NaN would otherwise reach the path, its bounds and lastPoint, which the next paint
        // uses again.
        return std::isfinite (s) ? juce::jlimit (-loudestSample, loudestSample, s) : 0.0f;
    }
}

// trailGraphics draws into trailImage for the scope's whole life, so trailImage must stay declared
// before it, and giving trailImage a different image would leave the context drawing into the old
// one.
CircleScope::CircleScope (RingModProcessor& processorToShow, CircleScopeDrift::RandomSource randomSource)
    : trailImage (juce::Image::ARGB, trailSize, trailSize, true),
      trailGraphics (std::make_unique<juce::Graphics> (trailImage)),
      processor (processorToShow),
      samples ((size_t) sampleRoom, 0.0f),
      drift (std::move (randomSource))
{
    setOpaque (true);
    startTimer (tickIntervalMs);
}

CircleScope::~CircleScope()
{
    stopTimer();
}

bool CircleScope::driftsNow() const
{
    const auto position = sharedData->playHead.getPosition();
    const auto playing = position.hasValue() && position->getIsPlaying();
    // Without a host position the song counts as stopped. While it plays, this holds for the whole
    // first beat, so a beat of 500 ms lets about 12 paints walk the settings.
    return ! playing || sharedData->playHead.getBeatInBar() == 1;
}

juce::Point<float> CircleScope::padPoint() const noexcept
{
    if (! isPad())
        return { unboundPadValue, unboundPadValue };

    return { finiteProportion (xParam->getProportion()), finiteProportion (yParam->getProportion()) };
}

void CircleScope::driftColour (float x)
{
    // The hue builds up from paint to paint while the saturation is replaced. With hueSpeed at
    // 0.01 and x at 0.5, a full hue circle takes 200 paints, or 8 seconds; x = 0 holds the hue
    // still.
    traceColour = traceColour.withRotatedHue (x * drift.hueSpeed)
                             .withSaturation (drift.saturation)
                             .withAlpha ((juce::uint8) 255);
}

juce::Path CircleScope::plotTrace (int n, juce::Point<float>& previousLast)
{
    // 511 samples give a step of about 3.4 and so about 150 points; 100 samples keep a step of 1
    // and are all plotted.
    const auto step = juce::jmax ((double) n / pointsPerPaint, 1.0);
    // Full scale lies 150 pixels from the centre at 300, so a sample of 2 just reaches the image's
    // edge. A negative sample lands on the opposite side of the centre.
    const auto radius = (float) trailSize / 4.0f;
    const auto centre = (float) trailSize / 2.0f;

    // Saved before the loop overwrites lastPoint, because strokeTrace starts its gradient where
    // the previous batch ended.
    previousLast = lastPoint;
    juce::Path trace;

    for (double s = 0.0; s < n; s += step)
    {
        const auto index = (size_t) s;
        const auto v = index < samples.size() ? placeable (samples[index]) : 0.0f;
        traceAngle += drift.angleStep;

        juce::Point<float> p (centre + v * radius * std::cos (traceAngle),
                              centre + v * radius * std::sin (traceAngle));

        // The oldest samples of the batch are carried as far as the last feedback moved the
        // image, the newest not at all.
        p += (p.transformedBy (feedbackTransform) - p) * (float) (1.0 - s / n);

        if (s == 0.0)
            trace.startNewSubPath (p);
        else
            trace.lineTo (p);

        lastPoint = p;
    }

    return trace;
}

void CircleScope::feedBack()
{
    trailImage.multiplyAllAlphas (drift.fade);
    // A deep copy is needed because the image is both source and target here. The copy is drawn
    // over the faded original, which is not cleared.
    const auto copy = trailImage.createCopy();
    const auto centre = (float) trailSize / 2.0f;

    // A rotation of 1 would be a quarter turn. Turn and zoom share the image's centre, so the
    // middle of the figure stays put. plotTrace reads this transform at the next paint.
    feedbackTransform = juce::AffineTransform::rotation (drift.rotation * juce::MathConstants<float>::halfPi, centre, centre)
                            .scaled (1.0f + drift.zoomStep, 1.0f + drift.zoomStep, centre, centre);

    if (copy.isValid() && ! trailGraphics->isClipEmpty())
        trailGraphics->drawImageTransformed (copy, feedbackTransform);
}

void CircleScope::strokeTrace (const juce::Path& trace, juce::Point<float> previousLast)
{
    // driftColour leaves the alpha at 255, so a fade of 0.8 gives 204. The limit keeps a fade
    // above 1 from overflowing the 8-bit alpha.
    const auto fadedAlpha = juce::jmin (255, juce::roundToInt (traceColour.getAlpha() * drift.fade));
    const auto faded = traceColour.withAlpha ((juce::uint8) fadedAlpha);
    auto& tg = *trailGraphics;

    // The context persists, so this setting also applies to the copy feedBack draws from the next
    // paint on.
    tg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    tg.setGradientFill (juce::ColourGradient (faded, previousLast, traceColour, lastPoint, true));
    tg.strokePath (trace, juce::PathStrokeType (firstStrokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto centre = (float) trailSize / 2.0f, quarter = (float) trailSize / 4.0f;
    // This radial gradient is clear at the centre and reaches full colour about 212 pixels out
    // (150 across and 150 up), so the second stroke shows mainly on loud samples.
    tg.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000), centre, centre,
                                              traceColour.withRotatedHue (secondStrokeHueTurn), quarter, quarter, true));
    tg.strokePath (trace, juce::PathStrokeType (secondStrokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void CircleScope::paint (juce::Graphics& g)
{
    if (! isShowing())
        return;

    const auto w = getWidth(), h = getHeight();

    if (w < smallestScope || h < smallestScope)
    {
        drawInsetFrame (g, *this);
        return;
    }

    const auto pad = padPoint();

    // Only the slow settings wait for the beat; colour and angle move on even when the batch turns
    // out too small to draw.
    if (driftsNow())
        drift.walkSlowSettings (pad.y);

    driftColour (pad.x);
    drift.stepAngle();

    const auto n = processor.scopeFifo.read (samples.data(), (int) samples.size() - 1);

    if (n < minimumBatch)
        return;

    juce::Point<float> previousLast;
    // Must run before feedBack, which replaces the transform that the plotting relies on.
    const auto trace = plotTrace (n, previousLast);
    const auto bounds = trace.getBounds();

    // A trace of silence lies on the centre; the feedback's rotation about the centre in floats
    // can still spread it by a fraction of a pixel, which counts as silence too.
    if (bounds.getWidth() < silentTraceExtent || bounds.getHeight() < silentTraceExtent)
    {
        // Returning before feedBack freezes the afterglow during silence; it resumes fading from
        // the same picture when a signal returns.
        drawInsetFrame (g, *this);
        return;
    }

    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));
    feedBack();
    // Stroked after the feedback, so the new trace goes in at full strength and is first faded and
    // moved by the next paint.
    strokeTrace (trace, previousLast);

    // The square image is stretched to fit, so rings become ellipses in a scope that is not
    // square.
    g.drawImage (trailImage, juce::Rectangle<int> (1, 1, w - 2, h - 2).toFloat());

    if (isPad())
        drawHandle (g, *this, pad.x, pad.y);

    drawCornerSheen (g, *this);
    drawInsetFrame (g, *this);
}

void CircleScope::mouseDown (const juce::MouseEvent& e)
{
    // Both pointers are dereferenced below. They are read afresh at each mouse event, so the
    // binding has to stay the same from press to release for the edit to begin and end on the same
    // parameters.
    if (! isPad())
        return;

    const auto at = padProportions (e, *this);
    beginPadEdit (*xParam, at.x);
    beginPadEdit (*yParam, at.y);
}

void CircleScope::mouseDrag (const juce::MouseEvent& e)
{
    if (! isPad())
        return;

    const auto at = padProportions (e, *this);
    setPadValue (*xParam, at.x);
    setPadValue (*yParam, at.y);
}

void CircleScope::mouseUp (const juce::MouseEvent&)
{
    if (! isPad())
        return;

    xParam->endChangeGesture();
    yParam->endChangeGesture();
}
