#include "ui/effects/editors/StutterUI.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/stutter/StutterProcessor.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    using P = StutterProcessor::ParameterIndex;

    // The image holds 1.5 pixels per screen pixel across and 0.75 of the viewer's height (one
    // and a half pixels per pixel of each half).
    constexpr float imageWidthScale = 1.5f, imageHeightScale = 0.75f;

    // The grain's shade while the effect is off and while it is on.
    constexpr juce::uint8 grainAlphaOff = 76, grainAlphaOn = 178;

    // The window ticks: 10 high from y 2; the length ticks 5 high from y 14; none under 4 px.
    constexpr float smallestTick = 4.0f;
    constexpr float windowTickTop = 2.0f, windowTickHeight = 10.0f;
    constexpr float lengthTickTop = 14.0f, lengthTickHeight = 5.0f;

    constexpr float outlineThickness = 1.2f;

    /** RMS of a channel's samples start..end; 0 without the channel or samples, a sample that
        is not finite counting as 0.
    */
    float rmsOf (const juce::AudioBuffer<float>& measure, int channel, int start, int end) noexcept
    {
        if (channel >= measure.getNumChannels() || end <= start)
            return 0.0f;

        const auto* samples = measure.getReadPointer (channel);
        double sum = 0.0;

        for (int i = start; i < end; ++i)
            if (std::isfinite (samples[i]))
                sum += (double) samples[i] * samples[i];

        return (float) std::sqrt (sum / (end - start));
    }
}

StutterUI::MeasureViewer::MeasureViewer (StutterProcessor& processorToShow)
    : processor (processorToShow),
      waveImage (juce::Image::RGB, initialImageWidth, initialImageHeight, true),
      positionParam (parameterOrNull (P::positionIndex)),
      lengthParam (parameterOrNull (P::sizeIndex)),
      enabledParam (parameterOrNull (P::enabledIndex))
{
    processor.addChangeListener (this);

    for (int half = 0; half < MeasureSnapshot::numHalves; ++half)
        seenLandings[(size_t) half] = processor.halfSnapshot.getLandings (half);

    juce::Graphics g (waveImage);
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));
    startTimer (tickIntervalMs);
}

StutterUI::MeasureViewer::~MeasureViewer()
{
    processor.removeChangeListener (this);
    stopTimer();
}

/** The processor's parameter of that index, or null beyond its reported parameters (the
    accessor would make one).
*/
MidiParam* StutterUI::MeasureViewer::parameterOrNull (int index) const
{
    return index < processor.ObjectWithParamArray::getNumParameters() ? processor.ObjectWithParamArray::getParameter (index) : nullptr;
}

//==============================================================================
void StutterUI::MeasureViewer::timerCallback()
{
    auto drewAny = false;

    // The half after the one drawn last goes first, in case both landed since the last tick.
    const auto first = drawnIndex == 0 ? 0 : 1;

    for (int k = 0; k < MeasureSnapshot::numHalves; ++k)
    {
        const auto half = (first + k) % MeasureSnapshot::numHalves;
        const auto landings = processor.halfSnapshot.getLandings (half);

        if (landings == seenLandings[(size_t) half])
            continue;

        seenLandings[(size_t) half] = landings;
        drawHalf (half);
        drewAny = true;
    }

    if (drewAny)
        repaint();
}

/** Draws the columns of one half of the measure into the image, joined to the last stretch;
    after the second half the next drawing starts again at the left edge.
*/
void StutterUI::MeasureViewer::drawHalf (int half)
{
    int n = 0, c = 0, g0 = 0, f = 0;

    processor.halfSnapshot.read ([&] (const juce::AudioBuffer<float>& measure)
    {
        n = measure.getNumSamples();
        c = n / waveImage.getWidth();

        if (c < 1)
            return;

        g0 = MeasureSnapshot::halfStart (half, n) / c;
        f = MeasureSnapshot::halfEnd (half, n) / c;

        if (f > g0)
            readColumnLevels (measure, g0, f, c);
    });

    const auto e = MeasureSnapshot::halfEnd (half, n);
    drawnIndex = e;

    if (c >= 1 && f > g0)
    {
        const auto ih = (float) waveImage.getHeight();
        const auto trace = findColour (StyleSheet::schemeTextId);

        juce::Graphics g (waveImage);
        g.setColour (juce::Colours::black);
        g.fillRect (g0, 0, f - g0, waveImage.getHeight());

        juce::ColourGradient gradient (trace, (float) g0, 0.0f, trace, (float) f, 0.0f, false);
        juce::Path line;
        line.startNewSubPath (lastPoint);

        for (int x = g0; x <= f; ++x)
        {
            const auto q = columnLevels[(size_t) (x - g0)];
            lastPoint = { (float) x, q * ih };
            line.lineTo (lastPoint);

            const auto colour = trace.withMultipliedBrightness (q);

            if (x == g0)
                gradient.setColour (0, colour);
            else if (x == f)
                gradient.setColour (gradient.getNumColours() - 1, colour);
            else if (x % 2 == 0)
                gradient.addColour ((double) (x - g0) / (f - g0), colour);
        }

        auto shape = line;
        shape.lineTo ((float) f, 0.0f);
        shape.lineTo ((float) g0, 0.0f);
        shape.closeSubPath();

        g.setGradientFill (gradient);
        g.fillPath (shape);
        g.setColour (juce::Colours::white);
        g.strokePath (line, juce::PathStrokeType (outlineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (e == n || f == g0)
    {
        drawnIndex = 0;
        lastPoint.x = 0.0f;
    }
}

/** Q = the mean of the two channels' RMS for each column first … last, c samples from x·c on,
    cut at the end of the measure. Runs under the snapshot's lock.
*/
void StutterUI::MeasureViewer::readColumnLevels (const juce::AudioBuffer<float>& measure, int first, int last, int c)
{
    const auto n = measure.getNumSamples();
    columnLevels.assign ((size_t) (last - first + 1), 0.0f);

    for (int x = first; x <= last; ++x)
    {
        const auto start = juce::jmin (n, x * c), end = juce::jmin (n, start + c);
        columnLevels[(size_t) (x - first)] = 0.5f * rmsOf (measure, 0, start, end) + 0.5f * rmsOf (measure, 1, start, end);
    }
}

void StutterUI::MeasureViewer::resized()
{
    const auto width = juce::jmax (1, (int) (imageWidthScale * (float) getWidth()));
    const auto height = juce::jmax (1, (int) (imageHeightScale * (float) getHeight()));
    waveImage = waveImage.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
}

//==============================================================================
juce::Colour StutterUI::MeasureViewer::grainColour (bool effectOn)
{
    return juce::Colours::lightcyan.withAlpha (effectOn ? grainAlphaOn : grainAlphaOff);
}

void StutterUI::MeasureViewer::paint (juce::Graphics& g)
{
    updateShiftedColours();

    const auto w = getWidth(), h = getHeight();
    const auto iw = (float) waveImage.getWidth(), ih = (float) waveImage.getHeight();

    // The image's top edge on the centre line: flipped above it, as it stands below it.
    g.drawImageTransformed (waveImage, juce::AffineTransform::scale ((float) w / iw, -(float) (h / 2) / ih)
                                                             .translated (0.0f, (float) (h / 2)));
    g.drawImage (waveImage, 0, h / 2, w, h / 2, 0, 0, waveImage.getWidth(), waveImage.getHeight());

    const auto n = processor.getMeasureLength();

    if (n > 0 && h > 0)
    {
        g.setColour (juce::Colours::gold);
        g.fillRect ((int) ((juce::int64) drawnIndex * w / n), 0, 1, h);

        paintGrain (g, w, h, n);
        paintTicks (g, w, n);
    }

    drawCornerSheen (g, *this);
    drawDirectionalBevel (g, *this, true, juce::Colour());
}

/** The grain's span, brighter while the effect is on, and the line where it plays. */
void StutterUI::MeasureViewer::paintGrain (juce::Graphics& g, int w, int h, int n)
{
    const auto on = enabledParam != nullptr && enabledParam->getValue() != 0.0f;
    const auto start = (double) processor.getGrainStart();
    const auto length = processor.grainLengthSamples() * processor.rateTarget();

    g.setColour (grainColour (on));
    g.fillRect ((float) (start * w / n), 0.0f, (float) (w * length / n), (float) h);

    const auto offset = (double) (juce::int64) processor.getGrainReadPosition();
    g.fillRect ((int) ((juce::int64) (offset + start) * w / n), 0, 1, h);
}

/** A grey tick per grain window and a sky-blue one per grain length, across the top. */
void StutterUI::MeasureViewer::paintTicks (juce::Graphics& g, int w, int n)
{
    const auto row = [&] (juce::Colour colour, double samples, float top, float height)
    {
        const auto step = (float) (w * samples / n);

        if (! (step > smallestTick) || w <= 0)
            return;

        g.setColour (colour);

        for (auto x = 0.0f; x < (float) w; x += step)
            g.fillRect (x + 1.0f, top, step - 2.0f, height);
    };

    row (juce::Colours::grey, processor.windowLengthSamples(), windowTickTop, windowTickHeight);
    row (juce::Colours::skyblue, processor.grainLengthSamples(), lengthTickTop, lengthTickHeight);
}

//==============================================================================
void StutterUI::MeasureViewer::mouseDown (const juce::MouseEvent& e)
{
    if (enabledParam != nullptr)
        enabledParam->setValueNotifyingHost (1.0f);

    if (processor.liveParam.getUnitValue() != 0.0f)
        processor.enabledParam.setValueNotifyingHost (1.0f);

    const auto at = padProportions (e, *this);

    if (positionParam != nullptr)
        beginPadEdit (*positionParam, at.x);

    if (lengthParam != nullptr)
        beginPadEdit (*lengthParam, at.y);
}

void StutterUI::MeasureViewer::mouseDrag (const juce::MouseEvent& e)
{
    const auto at = padProportions (e, *this);

    if (positionParam != nullptr)
        setPadValue (*positionParam, at.x);

    if (lengthParam != nullptr)
        setPadValue (*lengthParam, at.y);
}

void StutterUI::MeasureViewer::mouseUp (const juce::MouseEvent&)
{
    if (enabledParam != nullptr && processor.liveParam.getUnitValue() != 0.0f)
        enabledParam->setValueNotifyingHost (0.0f);

    for (auto* parameter : { positionParam, lengthParam })
        if (parameter != nullptr)
            parameter->endChangeGesture();
}
