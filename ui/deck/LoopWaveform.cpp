#include "ui/deck/LoopWaveform.h"

#include "appdata/MySharedData.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "deck/Turntable.h"

#include <cmath>

namespace
{
    // The deck's overview spans the measure before its position and the one after; the picture
    // is the second, the measure that has just begun.
    constexpr float overviewMeasures = 2.0f;
    constexpr int pointsPerPixel = 2;

    // Bars of fewer or more beats are taken as these, as the deck takes them.
    constexpr int fewestBeats = 2, mostBeats = 20;

    constexpr int numSlices = 8;

    // The slice lines keep this far from the top and bottom edges, the phase line a little less.
    constexpr int sliceLineMargin = 5, phaseLineMargin = 4;

    // The outline fills the height less this margin top and bottom; flatter than this it is
    // silence and lies on the middle line.
    constexpr float outlineMargin = 10.0f;
    constexpr float flatOutline = 0.01f;
}

LoopWaveform::LoopWaveform (Turntable* deckToShow)
    : deck (deckToShow)
{
    setOpaque (true);
    startTimer (repaintIntervalMs);
}

LoopWaveform::~LoopWaveform()
{
    stopTimer();
}

int LoopWaveform::measureOf (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    auto ppq = CustomPlayHead::quarterNotesOf (position);

    if (! std::isfinite (ppq))
        ppq = 0.0;

    const auto beats = (double) juce::jlimit (fewestBeats, mostBeats, CustomPlayHead::numeratorOf (position));
    const auto limit = (double) std::numeric_limits<int>::max();
    return (int) juce::jlimit (-limit, limit, std::trunc (ppq / beats));
}

void LoopWaveform::takeSnapshotIfDue()
{
    const auto measure = measureOf (*shared->playHead.getPosition());

    if (deck == nullptr || measure == lastMeasure || deck->valueOf (Turntable::sliceTriggerIndex) != 0.0f)
        return;

    lastMeasure = measure;
    deck->computeLevelOverview (pointsPerPixel * getWidth(), overviewMeasures);
    levels = deck->getLevelOverview();
}

//==============================================================================
void LoopWaveform::paint (juce::Graphics& g)
{
    takeSnapshotIfDue();

    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
    paintSliceLines (g);

    if (levels.size() < getWidth())
        return;

    auto outline = buildOutline();
    g.setColour (findColour (StyleSheet::schemePanelId));
    g.fillPath (outline);
    g.setColour (findColour (StyleSheet::schemeRaisedId));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    paintPhaseLine (g);
    drawInsetFrame (g, *this);
}

void LoopWaveform::paintSliceLines (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (h - sliceLineMargin <= sliceLineMargin)
        return;

    g.setColour (findColour (StyleSheet::schemePanelId));

    for (int k = 1; k < numSlices; ++k)
        g.drawVerticalLine ((w * k) / numSlices, (float) sliceLineMargin, (float) (h - sliceLineMargin));
}

juce::Path LoopWaveform::buildOutline() const
{
    const auto w = getWidth();
    const auto h = (float) getHeight();

    // The upper half of the outline, from the second measure of the snapshot.
    juce::Path outline;
    outline.startNewSubPath (0.0f, 0.0f);

    for (int x = 0; x < w; ++x)
        outline.lineTo ((float) x, h * 0.5f * levels[w + x]);

    outline.lineTo ((float) w, 0.0f);

    auto mirrored = outline;
    outline.applyTransform (juce::AffineTransform::verticalFlip (0.0f));
    outline.addPath (mirrored);

    if (outline.getBounds().getHeight() > flatOutline)
        outline.scaleToFit (0.0f, outlineMargin, (float) w, h - 2.0f * outlineMargin, false);
    else
        outline.applyTransform (juce::AffineTransform::translation (0.0f, (float) (getHeight() / 2)));

    return outline;
}

void LoopWaveform::paintPhaseLine (juce::Graphics& g)
{
    const auto h = getHeight();
    const auto phase = deck != nullptr ? deck->getMeasurePhase() : 0.0f;

    if (h - phaseLineMargin <= phaseLineMargin || ! std::isfinite (phase))
        return;

    g.setColour (findColour (StyleSheet::schemeAccentId));
    g.drawVerticalLine ((int) ((float) getWidth() * juce::jlimit (0.0f, 1.0f, phase)), (float) phaseLineMargin,
                        (float) (h - phaseLineMargin));
}
