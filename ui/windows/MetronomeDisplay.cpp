#include "ui/windows/MetronomeDisplay.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

#include <cmath>

namespace
{
    // Each cell turns the colour this much further round the hue circle and darkens it by this factor.
    constexpr float hueStepPerCell = 0.02f;
    constexpr float brightnessPerCell = 0.95f;

    // Cells are drawn this much narrower than their share of the width, leaving a gap.
    constexpr float cellGap = 1.0f;

    // Positions beyond this many quarter notes cannot be counted in whole beats.
    constexpr float largestQuarterNotes = 0x1p62f;
}

MetronomeDisplay::MetronomeDisplay()
    : ViewTimer (this)
{
    startTimer (refreshIntervalMs);
}

MetronomeDisplay::~MetronomeDisplay()
{
    stopTimer();
}

MetronomeDisplay::Beat MetronomeDisplay::beatOf (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    const auto tempo = position.getBpm();
    const auto signature = position.getTimeSignature();

    if (! tempo.hasValue() || *tempo == 0.0 || ! signature.hasValue() || signature->numerator < 1)
        return {};

    const auto quarterNotes = (float) CustomPlayHead::quarterNotesOf (position);

    if (! (std::abs (quarterNotes) < largestQuarterNotes))
        return {};

    // Truncated toward zero; the remainder keeps the sign of the position, so beats before the
    // start of the song count as no beat.
    const auto cells = signature->numerator;
    const auto beat = (int) ((juce::int64) quarterNotes % (juce::int64) cells) + 1;

    return { juce::jmax (0, beat), cells };
}

void MetronomeDisplay::timerCallback()
{
    const auto beat = beatOf (*shared->playHead.getPosition());

    if (shownBeat.changeTo (beat.filled, beat.cells))
        repaint();
}

void MetronomeDisplay::paint (juce::Graphics& g)
{
    const auto beat = beatOf (*shared->playHead.getPosition());
    const auto cellWidth = (float) getWidth() / (float) juce::jmax (1, beat.cells);

    // Cells no wider than their gap would show nothing.
    if (beat.filled <= 0 || cellWidth <= cellGap)
        return;

    const auto outlined = isLightScheme();
    auto colour = findColour (StyleSheet::schemeAccentId);

    for (int i = 0; i < beat.filled; ++i)
    {
        colour = colour.withRotatedHue (hueStepPerCell).withMultipliedBrightness (brightnessPerCell);
        const juce::Rectangle<float> cell ((float) i * cellWidth, 0.0f, cellWidth - cellGap, (float) getHeight());

        g.setColour (colour);
        g.fillRect (cell);

        if (outlined)
        {
            g.setColour (colour.withMultipliedBrightness (0.5f));
            g.drawRect (cell, 1.0f);
        }
    }
}
