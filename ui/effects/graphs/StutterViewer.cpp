#include "ui/effects/graphs/StutterViewer.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/zidorid/GlitchProcessor.h"

#include <cmath>

namespace
{
    // At these sizes or smaller only the background is drawn.
    constexpr int narrowestBlank = 49, lowestBlank = 9;

    // The envelope's base colour: the background's turned by 0.1, at 0.7 brightness and saturation.
    constexpr float baseHueTurn = 0.1f, baseBrightness = 0.7f, baseSaturation = 0.7f;

    // Levels in dB / 6 from −54 dB (0) to full scale (0.6): (log2 level + 9) / 15.
    constexpr double levelOffset = 9.0, levelRange = 15.0;

    // A column's brightness 0.2 at silence and 1 at full scale, its hue turned by 0.3 at silence.
    constexpr double columnBrightness = 0.8, silentBrightness = 0.2;
    constexpr float silentHueTurn = 0.3f;

    // The outline: from the base at full brightness, half saturated, in the middle to a darker
    // neighbour at the bottom edge.
    constexpr float outlineSaturation = 0.5f, outlineHueTurn = 0.15f, outlineDarkening = 0.4f;
    constexpr float outlineThickness = 1.5f;

    constexpr juce::uint8 shadeAlpha = 0x99, captionAlpha = 0x99;
    constexpr int lineInset = 2;
    constexpr float captionHeight = 12.0f;

    /** RMS of count samples from start; a sample that is not finite counts as 0. */
    float rmsOf (const float* samples, int start, int count) noexcept
    {
        double sum = 0.0;

        for (int i = start; i < start + count; ++i)
            if (std::isfinite (samples[i]))
                sum += (double) samples[i] * samples[i];

        return (float) std::sqrt (sum / count);
    }

    float envelopeHeight (float rms) noexcept
    {
        if (rms <= 0.0f)
            return 0.0f;

        return juce::jmax (0.0f, (float) ((std::log2 ((double) rms) + levelOffset) / levelRange));
    }
}

StutterViewer::StutterViewer (GlitchProcessor& processorToShow)
    : processor (processorToShow)
{
    setOpaque (true);
    setWantsKeyboardFocus (false);
    startTimer (tickIntervalMs);
}

StutterViewer::~StutterViewer()
{
    stopTimer();
}

//==============================================================================
void StutterViewer::paint (juce::Graphics& g)
{
    updateShiftedColours();

    const auto w = getWidth(), h = getHeight();
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    if (w <= narrowestBlank || h <= lowestBlank)
        return;

    const auto base = findColour (StyleSheet::schemeDeepBackgroundId).withRotatedHue (baseHueTurn)
                          .withBrightness (baseBrightness).withSaturation (baseSaturation);

    readColumnLevels (w);
    const auto gradient = buildEnvelope (base, w, h);

    g.setGradientFill (gradient);
    g.fillPath (envelope);
    g.fillRect (0, h / 2, w, 1);

    const auto outline = base.withBrightness (1.0f).withSaturation (outlineSaturation);
    const auto outlineEdge = outline.withRotatedHue (outlineHueTurn).withMultipliedBrightness (outlineDarkening);
    g.setGradientFill (juce::ColourGradient (outline, (float) (w / 2), (float) (h / 2), outlineEdge, (float) (w / 4), (float) h, true));
    g.strokePath (envelope, juce::PathStrokeType (outlineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    paintWindow (g, w, h);
    paintWritePosition (g, w, h);

    drawCornerSheen (g, *this);
    drawDirectionalBevel (g, *this, true, juce::Colour());

    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (captionAlpha));
    g.setFont (juce::Font (captionHeight, juce::Font::italic));
    g.drawText ("Input", juce::Rectangle<float> (4.0f, 2.0f, 50.0f, captionHeight), juce::Justification::centredLeft, true);
}

/** One level per column x = 1 … w − 2 (the RMS of channel 0 over the column's samples), read
    under the snapshot's lock; all 0 while the measure holds fewer samples than columns.
*/
void StutterViewer::readColumnLevels (int w)
{
    columnLevels.assign ((size_t) w, 0.0f);

    processor.captureSnapshot.read ([&] (const juce::AudioBuffer<float>& measure)
    {
        const auto a = measure.getNumSamples();
        const auto n = a / w;

        if (n < 1 || measure.getNumChannels() == 0)
            return;

        const auto* samples = measure.getReadPointer (0);

        for (int x = 1; x <= w - 2; ++x)
        {
            const auto start = juce::jmin (a - n, (int) ((double) a * x / w));
            columnLevels[(size_t) x] = rmsOf (samples, start, n);
        }
    });
}

/** The envelope from the right edge to the left and its mirror image; returns its fill, one
    colour stop per column, brightest where the measure is loudest and fading towards the ends.
*/
juce::ColourGradient StutterViewer::buildEnvelope (juce::Colour base, int w, int h)
{
    const auto h2 = (float) (h / 2);
    juce::ColourGradient gradient (base, (float) w, h2, base, 0.0f, h2, false);

    envelope.clear();
    envelope.startNewSubPath ((float) w, h2);

    for (auto x = w - 2; x >= 1; --x)
    {
        const auto c = (double) x / w;
        const auto f = envelopeHeight (columnLevels[(size_t) x]);
        const auto m = std::abs (x - w / 2);
        const auto k = 1.0f - 2.0f * (float) m / (float) w;

        const auto colour = base.withBrightness ((float) (columnBrightness * f + silentBrightness))
                                .withRotatedHue (silentHueTurn * (1.0f - f))
                                .withMultipliedBrightness (k);
        gradient.addColour (1.0 - c, colour);
        envelope.lineTo ((float) x, h2 - f * h2);
    }

    envelope.lineTo (0.0f, h2);
    envelope.addPath (juce::Path (envelope), juce::AffineTransform::verticalFlip ((float) h));
    return gradient;
}

/** The window's ends as lines, everything outside it shaded; nothing for ends outside the
    measure or a measure of no length.
*/
void StutterViewer::paintWindow (juce::Graphics& g, int w, int h)
{
    const auto s = sharedData->getSamplesPerMeasure();
    const auto start = processor.segmentStart.get(), end = processor.segmentEnd.get();

    if (s <= 0 || ! juce::isPositiveAndNotGreaterThan (start, s) || ! juce::isPositiveAndNotGreaterThan (end, s))
        return;

    const auto r = (float) start / (float) s * (float) w;
    const auto e = (float) end / (float) s * (float) w;

    if (h - lineInset > lineInset)
    {
        g.setColour (findColour (StyleSheet::schemeRaisedId));
        g.fillRect ((int) r, lineInset, 1, h - 2 * lineInset);
        g.fillRect ((int) e, lineInset, 1, h - 2 * lineInset);
    }

    g.setColour (juce::Colours::black.withAlpha (shadeAlpha));

    if (r > e)
    {
        g.fillRect (e, 0.0f, r - e, (float) h);
        return;
    }

    g.fillRect (0.0f, 0.0f, r, (float) h);
    g.fillRect (e, 0.0f, (float) w - e, (float) h);
}

/** A line where the processor writes; at the left edge while the song has no tempo or the
    device no rate.
*/
void StutterViewer::paintWritePosition (juce::Graphics& g, int w, int h)
{
    const auto s = sharedData->getSamplesPerMeasure();
    const auto running = sharedData->playHead.getBpmOrDefault() > 0.0 && sharedData->deviceSetup.sampleRate != 0.0;
    const auto p = running && s > 0 ? (double) processor.writePosition.get() / s : 0.0;

    if (h - lineInset <= lineInset)
        return;

    g.setColour (findColour (StyleSheet::schemeAccentId));
    g.fillRect ((int) (w * juce::jlimit (0.0, 1.0, p)), lineInset, 1, h - 2 * lineInset);
}
