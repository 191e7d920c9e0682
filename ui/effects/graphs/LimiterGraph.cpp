/*
 * Draws six level traces, an input and an output for each of three stages, in one of two views
 * that the toggle button picks at paint time. Each paint drains the stages' FIFOs into
 * levelHistories, so painting is also what consumes the data, and the timer asks for it only
 * during playback. The time graph reads those vectors as rings through historyWriteIndices. The
 * waveform view fills them from the start instead and adds the new points to a picture that
 * frameImage and feedbackImage carry from paint to paint.
 */
#include "ui/effects/graphs/LimiterGraph.h"

#include "base/style/StyleSheet.h"
#include "effects/limiter/LimiterProcessor.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    constexpr int imageSize = 400;

    // The stage colours as words, so that panels' tables built at start-up can use them.
    constexpr juce::uint32 stageArgb[] { 0xff5f9ea0, 0xffdaa520, 0xff8b008b };
    // Default-constructed and so fully transparent: gradients that begin or end with it let the
    // background through.
    const juce::Colour clearColour;

    // The picture step: each new point shrinks the picture this much about its bottom-right corner.
    constexpr float stepScaleX = 0.995f, stepScaleY = 0.9995f;

    // Levels run from 0 dB at the top to this at the bottom; a level that is not finite is silent,
    // and one beyond the range either way is drawn at this distance.
    constexpr float floorDb = -100.0f, loudestDb = 100.0f;

    // The time graph's inset round each band, and its traces.
    constexpr int bandInset = 4;
    constexpr float outputTraceWidth = 1.3f, waveTraceWidth = 2.7f;
    constexpr float hueStepPerTrace = 0.05f;
    constexpr float gradientStart = 0.1f, gradientEnd = 0.6f, areaAlphaShare = 0.2f;
    constexpr juce::uint8 gradientEndAlpha = 84, waveAreaAlpha = 128;

    // Threshold lines leave this margin at either end.
    constexpr int lineMargin = 3;

    // The view button's icon: four strokes from the bottom of a 25-pixel square up to these heights.
    constexpr float iconBottom = 20.0f, iconStroke = 2.0f;
    constexpr std::array<std::pair<float, float>, 4> iconStrokes { { { 5.0f, 10.0f }, { 10.0f, 4.0f }, { 15.0f, 6.0f }, { 20.0f, 12.0f } } };
    const juce::Colour iconColour (0xffffd700);
    constexpr int buttonInset = 5, buttonSize = 20;

    // Keeps NaN and infinities out of path coordinates: either gives -100, while 130 gives 100.
    float levelDb (float v) noexcept
    {
        return std::isfinite (v) ? juce::jlimit (floorDb, loudestDb, v) : floorDb;
    }

    /** The newest-first index i steps back in a ring whose next write goes to writeIndex. */
    size_t stepsBack (int writeIndex, int i) noexcept
    {
        // The remainder of a negative number is negative in C++, hence the added n and second
        // remainder: with writeIndex 0 and i 0, -1 % 300 is -1, and adding 300 gives entry 299,
        // the last one written.
        const auto n = LimiterGraph::historyLength;
        return (size_t) (((writeIndex - 1 - i) % n + n) % n);
    }

    std::unique_ptr<juce::Drawable> iconIn (juce::Colour colour)
    {
        juce::Path strokes;

        for (const auto& [x, top] : iconStrokes)
            strokes.addLineSegment ({ x, iconBottom, x, top }, iconStroke);

        auto icon = std::make_unique<juce::DrawablePath>();
        icon->setPath (strokes);
        icon->setFill (colour);
        icon->setStrokeThickness (iconStroke);
        return icon;
    }
}

juce::Colour LimiterGraph::stageColour (int stage) noexcept
{
    // An index outside the enum picks the nearest stage's colour instead of reading past the
    // array.
    return juce::Colour (stageArgb[juce::jlimit (0, (int) numStages - 1, stage)]);
}

LimiterGraph::LimiterGraph (LimiterProcessor& processorToShow)
    : processor (processorToShow),
      feedbackImage (juce::Image::ARGB, imageSize, imageSize, true),
      frameImage (juce::Image::ARGB, imageSize, imageSize, true)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setUpViewButton();

    // Full size from the start: drainForWaveform reads up to historyLength values straight through
    // data(), which does not grow a vector.
    for (auto& history : levelHistories)
        history.assign ((size_t) historyLength, 0.0f);

    // JUCE does not paint what lies behind an opaque component, so each view has to cover the
    // whole area, which both do with fillAll.
    setOpaque (true);
    startTimer (tickIntervalMs);
}

LimiterGraph::~LimiterGraph()
{
    stopTimer();
}

void LimiterGraph::setUpViewButton()
{
    const auto off = iconIn (iconColour.withMultipliedBrightness (0.5f));
    const auto on = iconIn (iconColour);
    // DrawableButton keeps its own copies of the images, so both icons may go out of scope here.
    // The first slot is shown while the button is off, the fifth while it is on.
    viewButton.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
    viewButton.setClickingTogglesState (true);
    viewButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    viewButton.setColour (juce::TextButton::buttonColourId, findColour (StyleSheet::schemeBackgroundId));
    viewButton.setTooltip ("Waveform View");
    addAndMakeVisible (viewButton);
}

bool LimiterGraph::isPlaying() const
{
    // A play head may have no position to give; that counts as not playing.
    const auto position = sharedData->playHead.getPosition();
    return position.hasValue() && position->getIsPlaying();
}

void LimiterGraph::timerCallback()
{
    if (isPlaying())
        repaint();
}

std::array<CompressorProcessor*, 3> LimiterGraph::stagesInParameterOrder() const noexcept
{
    // The order must match the Stage enum, since drawThresholdLines uses one index for both the
    // stage and its colour.
    return { &processor.compressor, &processor.expander, &processor.gate };
}

float LimiterGraph::thresholdOf (const CompressorProcessor& stage) const noexcept
{
    // Kept finite because the line position computed from it is cast to int, which is undefined
    // for NaN.
    return finiteProportion (stage.getEffectParameter (CompressorProcessor::thresholdIndex).getProportion());
}

void LimiterGraph::resized()
{
    const auto w = getWidth(), h = getHeight();

    // Also keeps a zero width or height away from rescaled.
    if (w < smallestLayout || h < smallestLayout)
        return;

    viewButton.setBounds (buttonInset, buttonInset, buttonSize, buttonSize);
    // Both images change size together: composeFrame takes its pivot from one and draws into the
    // other. Rescaling keeps the picture drawn so far, stretched to the new size.
    feedbackImage = feedbackImage.rescaled (w, h, juce::Graphics::mediumResamplingQuality);
    frameImage = frameImage.rescaled (w, h, juce::Graphics::mediumResamplingQuality);
}

void LimiterGraph::paint (juce::Graphics& g)
{
    if (viewButton.getToggleState())
        paintTimeGraph (g);
    else
        paintWaveform (g);
}

//==============================================================================
void LimiterGraph::drainForTimeGraph()
{
    const auto stages = stagesInParameterOrder();

    for (int k = 0; k < numTraces; ++k)
    {
        // Traces come in pairs: k / 2 is the stage, an even k its input and an odd k its output,
        // so k = 3 is the expander's output.
        auto& stage = *stages[(size_t) (k / 2)];
        auto& fifo = k % 2 == 0 ? stage.inputHistoryFifo[0] : stage.outputHistoryFifo[0];

        if (fifo.getNumReady() < 1)
            continue;

        const auto n = fifo.readAll (levelHistories[(size_t) k], historyWriteIndices[(size_t) k]);
        // Advances by the number of values read and wraps at the ring's end: from 290, 25 new
        // values lead to 15.
        historyWriteIndices[(size_t) k] = (historyWriteIndices[(size_t) k] + n) % historyLength;
    }
}

void LimiterGraph::paintTimeGraph (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));
    drainForTimeGraph();

    auto colour = stageColour (compStage);

    for (int k = 0; k < numTraces; ++k)
    {
        // Each stage's input in its own colour, turned a little for every trace after it.
        colour = k % 2 == 0 && k > 0 ? stageColour (k / 2) : colour.withRotatedHue (hueStepPerTrace);
        paintTimeTrace (g, k, colour);
    }

    drawThresholdLines (g, true);
    drawVignette (g);
}

juce::Path LimiterGraph::timeTrace (const std::vector<float>& history, int writeIndex, juce::Rectangle<float> band)
{
    // The two single points hold the scale at 0 … -100 dB, whatever the values.
    juce::Path trace;
    trace.startNewSubPath (0.0f, 0.0f);
    trace.startNewSubPath (0.0f, 1.0f);

    for (int i = 0; i < historyLength; ++i)
    {
        const auto index = stepsBack (writeIndex, i);
        // The division maps 0 dB to 0 and -100 dB to 1, so -50 dB lands at 0.5. An index past the
        // end of history reads as 0 dB.
        const juce::Point<float> p ((float) i, index < history.size() ? levelDb (history[index]) / floorDb : 0.0f);

        if (i == 0)
            trace.startNewSubPath (p);
        else
            trace.lineTo (p);
    }

    // False lets width and height scale independently, so the 300 points fill the band whatever
    // its shape.
    trace.applyTransform (trace.getTransformToScaleToFit (band, false));
    return trace;
}

void LimiterGraph::paintTimeTrace (juce::Graphics& g, int k, juce::Colour colour)
{
    const auto w = getWidth(), h = getHeight(), u = k / 2;
    // With h = 300 the middle band starts at 104 and is 92 high, ending at 196. Below a height of
    // 27 the insets use up the whole band and nothing is drawn.
    const juce::Rectangle<int> band (bandInset, u * h / 3 + bandInset, w - 2 * bandInset, h / 3 - 2 * bandInset);

    if (band.isEmpty())
        return;

    auto trace = timeTrace (levelHistories[(size_t) k], historyWriteIndices[(size_t) k], band.toFloat());

    // Transparent at both ends, so a trace fades out towards either side. The two colours added
    // next become entries 1 and 2, the indices that the area branch replaces.
    juce::ColourGradient gradient (clearColour, 0.0f, 0.0f, clearColour, (float) w, 0.0f, false);
    gradient.addColour (gradientStart, colour);
    gradient.addColour (gradientEnd, colour.withAlpha (gradientEndAlpha));

    if (k % 2 == 0)
    {
        // Turns the line into an area by running back along the band's bottom edge, 196 for the
        // middle band at h = 300. The output branch strokes the open line and so must not get
        // these points.
        const auto bottom = (float) ((u + 1) * h / 3 - bandInset);
        trace.lineTo ((float) w, bottom);
        trace.lineTo (0.0f, bottom);
        trace.closeSubPath();

        const auto faded = colour.withAlpha ((juce::uint8) juce::roundToInt (areaAlphaShare * colour.getAlpha()));
        gradient.setColour (1, faded);
        gradient.setColour (2, faded);
        g.setGradientFill (gradient);
        g.fillPath (trace);
        return;
    }

    g.setGradientFill (gradient);
    g.strokePath (trace, juce::PathStrokeType (outputTraceWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

//==============================================================================
juce::AffineTransform LimiterGraph::pictureStep (int n, juce::Point<float> pivot)
{
    if (n < 1)
        return {};

    // The factors are raised to the power n, so n steps at once land where n single steps would.
    // One step about (400, 400) moves the point (0, 0) to (2, 0.2).
    return juce::AffineTransform::scale (std::pow (stepScaleX, (float) n), std::pow (stepScaleY, (float) n), pivot.x, pivot.y);
}

juce::Path LimiterGraph::waveformTrace (const std::vector<float>& history, int count, juce::Point<float>& last,
                                        float height, juce::Point<float> pivot)
{
    juce::Path trace;

    // Without new points last stays as it is, for a later paint to continue from.
    if (count < 1)
        return trace;

    // Each point is shrunk as often as points follow it, the trace's start with the picture.
    trace.startNewSubPath (last.transformedBy (pictureStep (count - 1, pivot)));

    for (int i = count; --i >= 0;)
    {
        const auto v = (size_t) i < history.size() ? levelDb (history[(size_t) i]) : 0.0f;
        // Stored unshrunk at x = 0, so that the next call can move it along with the picture. -25
        // dB at height 400 gives y = 100.
        last = { 0.0f, v / floorDb * height };
        trace.lineTo (last.transformedBy (pictureStep (i, pivot)));
    }

    return trace;
}

void LimiterGraph::drainForWaveform()
{
    // The gate comes before the expander here: traces 2 and 3 are the gate's, 4 and 5 the
    // expander's, unlike in the time graph. composeFrame picks its traces by these numbers.
    CompressorProcessor* const stages[] { &processor.compressor, &processor.gate, &processor.expander };

    for (int k = 0; k < numTraces; ++k)
    {
        auto& stage = *stages[k / 2];
        auto& fifo = k % 2 == 0 ? stage.inputHistoryFifo[0] : stage.outputHistoryFifo[0];
        auto& history = levelHistories[(size_t) k];

        // Only the newest run that fits stays; what waited longer is read away.
        for (auto surplus = fifo.getNumReady() - historyLength; surplus > 0;)
            surplus -= juce::jmax (1, fifo.read (history.data(), juce::jmin (surplus, historyLength)));

        // With 750 values waiting, the loop above discards 300 and then 150, leaving 300 for this
        // read. Its jmax lets the loop end even if a read returns 0.
        const auto n = fifo.read (history.data(), historyLength);
        historyWriteIndices[(size_t) k] = (historyWriteIndices[(size_t) k] + n) % historyLength;
    }
}

void LimiterGraph::paintWaveform (juce::Graphics& g)
{
    // Asked before draining, which takes the values out of the FIFO. This one count sets how far
    // the picture moves and how many points each trace gets.
    const auto count = processor.compressor.outputHistoryFifo[0].getNumReady();
    drainForWaveform();
    g.fillAll (juce::Colours::black);

    composeFrame (count);
    g.drawImageAt (frameImage, 0, 0);
    // A real copy, since juce::Image shares its pixels on assignment and the next frame would then
    // be drawn from the image it is drawn into. Threshold lines and vignette go to g alone and so
    // stay out of the picture.
    feedbackImage = frameImage.createCopy();

    drawThresholdLines (g, false);
    drawVignette (g);
}

void LimiterGraph::composeFrame (int count)
{
    const auto h = (float) getHeight();
    const juce::Point<float> pivot ((float) feedbackImage.getWidth(), (float) feedbackImage.getHeight());
    juce::Graphics frame (frameImage);

    // count - 1 steps is also what waveformTrace applies to its starting point, so the old picture
    // meets the new traces.
    frame.drawImageTransformed (feedbackImage, pictureStep (count - 1, pivot));
    frame.setColour (juce::Colours::black);
    // Shrinking uncovers a strip at the left that still holds the previous frame's pixels. For 11
    // points on a width of 400 it is 400 * (1 - 0.995^10), about 19.6 pixels wide; the jmax makes
    // it zero without points.
    frame.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (1.0f - std::pow (stepScaleX, (float) juce::jmax (0, count - 1))) * pivot.x, h));

    if (count < 1)
        return;

    std::array<juce::Path, numTraces> traces;

    for (size_t k = 0; k < traces.size(); ++k)
        traces[k] = waveformTrace (levelHistories[k], count, lastPoints[k], h, pivot);

    // Copied while still an open line: the loop below closes every path along the bottom, and
    // stroking that would outline the area as well.
    const auto outputTrace = traces[5];

    for (auto& trace : traces)
    {
        trace.lineTo (0.0f, h);
        trace.lineTo (trace.getBounds().getRight(), h);
        trace.closeSubPath();
    }

    // The limiter's input, the compressor stage's output, the limiter's output; the expander's
    // input blacks out what lies under it. The gate's traces are not drawn in this view.
    const std::pair<size_t, juce::Colour> areas[] {
        { 0, stageColour (compStage).withAlpha (waveAreaAlpha) }, { 1, stageColour (gateStage).withAlpha (waveAreaAlpha) },
        { 5, stageColour (expStage).withAlpha (waveAreaAlpha) }, { 4, juce::Colours::black }
    };

    // Painting order matters: the black area comes last and covers the others, and the green
    // output drawn after it stays visible.
    for (const auto& [k, colour] : areas)
    {
        frame.setColour (colour);
        frame.fillPath (traces[k]);
    }

    frame.setColour (juce::Colours::green);
    frame.strokePath (outputTrace, juce::PathStrokeType (waveTraceWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    frame.setColour (juce::Colours::green.withAlpha (waveAreaAlpha));
    frame.fillPath (traces[5]);
}

//==============================================================================
void LimiterGraph::drawThresholdLines (juce::Graphics& g, bool inBands)
{
    const auto w = getWidth(), h = getHeight();

    if (w - lineMargin <= lineMargin)
        return;

    const auto stages = stagesInParameterOrder();

    for (int u = 0; u < numStages; ++u)
    {
        const auto t = thresholdOf (*stages[(size_t) u]);
        // For a proportion of 0.25, h = 300 and the middle stage, the line lies at 75 + 100 = 175
        // in the bands and at 225 over the full height.
        const auto y = inBands ? (int) ((1.0f - t) * (float) h / 3.0f + (float) (u * h / 3)) : (int) ((1.0f - t) * (float) h);

        if (inBands)
            g.setColour (stageColour (u));
        else
            g.setGradientFill (juce::ColourGradient (stageColour (u), 0.0f, 0.0f, juce::Colours::black, (float) w, 0.0f, false));

        g.fillRect (lineMargin, y, w - 2 * lineMargin, 1);
    }
}

void LimiterGraph::drawVignette (juce::Graphics& g)
{
    // Radial about the top-left corner, reaching full black at the distance of the bottom-right
    // one. Drawn last, it darkens the threshold lines too.
    g.setGradientFill (juce::ColourGradient (clearColour, 0.0f, 0.0f, juce::Colours::black, (float) getWidth(), (float) getHeight(), true));
    g.fillAll();
}
