#include "ui/effects/graphs/EnvGraph.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "effects/envelopes/EnvFollowerProcessor.h"
#include "params/model/MidiParam.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // The level scale's floor lies this far under the threshold, within these bounds.
    constexpr float floorBelowThreshold = 15.0f;
    constexpr float lowestFloor = -100.0f, highestFloor = 0.0f;

    // Traces flatter than this have nothing to show.
    constexpr float smallestExtent = 0.01f;

    // Values this large (or not finite) only come from a runaway signal and are drawn as 0.
    constexpr float largestValue = 10000.0f;

    // The traces are fitted within the graph less these margins.
    constexpr float inset = 4.0f, envelopeTop = 8.0f, levelBottomMargin = 8.0f;

    constexpr float levelThickness = 0.7f, envelopeThickness = 1.1f;
    constexpr float traceBrightness = 0.4f;

    const juce::Colour thresholdLineColour = juce::Colour (0xffd3d3d3).withAlpha ((juce::uint8) 0xc4);

    float usable (float value) noexcept
    {
        return std::isfinite (value) && std::abs (value) <= largestValue ? value : 0.0f;
    }

    /** Drains a history into its ring and moves the ring's write position on. */
    void drain (SampleFifo& source, std::vector<float>& ring, int& writePos)
    {
        if (source.getNumReady() <= 0)
            return;

        const auto n = source.readAll (ring, writePos);
        writePos = (writePos + n) % (int) ring.size();
    }
}

/** The two traces, each with the transform that fits it into its band. */
struct EnvGraph::Traces
{
    juce::Path level, envelope;
    juce::AffineTransform levelFit, envelopeFit;
    bool drawable = false;
};

EnvGraph::EnvGraph (EnvFollowerProcessor& followerToShow, MidiParam* threshold)
    : follower (followerToShow),
      thresholdParam (threshold),
      levelHistory ((size_t) historyLength, 0.0f),
      envelopeHistory ((size_t) historyLength, 0.0f)
{
    startTimer (tickIntervalMs);
}

EnvGraph::~EnvGraph()
{
    stopTimer();
}

//==============================================================================
float EnvGraph::floorDecibels() const noexcept
{
    if (thresholdParam == nullptr)
        return lowestFloor;

    return juce::jlimit (lowestFloor, highestFloor, usable (thresholdParam->getUnitValue()) - floorBelowThreshold);
}

EnvGraph::Traces EnvGraph::buildTraces() const
{
    const auto depth = -floorDecibels();
    Traces traces;

    // Each path starts with an empty sub-path at the origin, so that 0 dB and an envelope of 0
    // always lie on its bounds.
    traces.level.startNewSubPath (0.0f, 0.0f);
    traces.level.startNewSubPath (0.0f, depth);
    traces.envelope.startNewSubPath (0.0f, 0.0f);
    traces.envelope.startNewSubPath (0.0f, 1.0f);

    for (int i = 0; i < historyLength; ++i)
    {
        const auto level = usable (levelHistory[(size_t) ((levelWritePos + i + 1) % historyLength)]);
        const auto envelope = usable (envelopeHistory[(size_t) ((envelopeWritePos + i + 1) % historyLength)]);
        traces.level.lineTo ((float) i, juce::jmin (-level, depth));
        traces.envelope.lineTo ((float) i, envelope);
    }

    const auto last = (float) (historyLength - 1);
    traces.level.lineTo (last, depth);
    traces.level.closeSubPath();
    traces.envelope.lineTo (last, 1.0f);

    const auto levelBounds = traces.level.getBounds();
    const auto envelopeBounds = traces.envelope.getBounds();
    traces.drawable = levelBounds.getHeight() >= smallestExtent && envelopeBounds.getHeight() >= smallestExtent;

    if (! traces.drawable)
        return traces;

    const auto w = (float) getWidth();
    const auto third = (float) (getHeight() / 3), twoThirds = (float) (2 * getHeight() / 3);
    traces.levelFit = traces.level.getTransformToScaleToFit (inset, third, w - 2.0f * inset, twoThirds - levelBottomMargin, false);
    traces.envelopeFit = traces.envelope.getTransformToScaleToFit (inset, envelopeTop, w - 2.0f * inset, third, false);
    return traces;
}

float EnvGraph::levelY (float decibels) const noexcept
{
    const auto traces = buildTraces();
    auto y = juce::jmin (-usable (decibels), -floorDecibels());
    auto x = 0.0f;
    traces.levelFit.transformPoint (x, y);
    return y;
}

//==============================================================================
void EnvGraph::drainHistories()
{
    drain (follower.levelHistory, levelHistory, levelWritePos);
    drain (follower.envelopeHistory, envelopeHistory, envelopeWritePos);
}

void EnvGraph::paint (juce::Graphics& g)
{
    updateShiftedColours();
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    drainHistories();
    const auto traces = buildTraces();

    if (! traces.drawable)
        return;

    const juce::PathStrokeType levelStroke (levelThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    const juce::PathStrokeType envelopeStroke (envelopeThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    g.setColour (findColour (StyleSheet::schemeTextId).withBrightness (traceBrightness));
    g.strokePath (traces.level, levelStroke, traces.levelFit);
    g.setColour (findColour (StyleSheet::schemeAccentId).withBrightness (traceBrightness));
    g.strokePath (traces.envelope, envelopeStroke, traces.envelopeFit);

    // The threshold lies 15 dB above the floor unless the floor is held at one of its ends;
    // a threshold above 0 dB is marked at the band's top.
    if (thresholdParam != nullptr)
    {
        const auto threshold = juce::jlimit (0.0f, -floorDecibels(), -usable (thresholdParam->getUnitValue()));
        auto x = 0.0f, y = threshold;
        traces.levelFit.transformPoint (x, y);
        g.setColour (thresholdLineColour);
        g.fillRect (0.0f, std::floor (y), (float) getWidth(), 1.0f);
    }

    drawDirectionalBevel (g, *this, true, juce::Colour());
    drawCornerSheen (g, *this);
}

void EnvGraph::timerCallback()
{
    repaint();
}

//==============================================================================
void EnvGraph::mouseDown (const juce::MouseEvent& e)
{
    setThresholdFromMouse (e);
}

void EnvGraph::mouseDrag (const juce::MouseEvent& e)
{
    setThresholdFromMouse (e);
}

void EnvGraph::setThresholdFromMouse (const juce::MouseEvent& e)
{
    if (thresholdParam != nullptr)
        thresholdParam->setNormalisedValue (padProportions (e, *this).y, true, 0.0);
}
