/*
 * Builds the delay panel from the processor's parameters, with one filter chart per tap, and
 * places everything on a grid derived from the panel's size. Charts are created in tap order, so a
 * tap's number is its chart's index, and a tap's parameter base plus an offset is a slider's
 * index. A change message from the processor runs the same layout as a resize.
 */
#include "ui/effects/editors/DelayUI.h"

#include "effects/delay/DelayProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    // The faders' width, the room they take at the right, the gap before them, and the tallest
    // row of tap sliders.
    constexpr int faderWidth = 20, faderRoom = 50, faderGap = 5, largestRowHeight = 20;
}

DelayUI::DelayUI (DelayProcessor& processorToEdit)
    : processor (processorToEdit)
{
    addParameterSliders (*this, processor, sliders);
    hideNameLabels (sliders);

    for (int tap = 0; tap < DelayProcessor::numTaps; ++tap)
    {
        auto* chart = filterCharts.add (new BrickWallChart (processor.getTap (tap).filter));
        addAndMakeVisible (chart);
        chart->showFilterTypeSelector();
    }

    processor.addChangeListener (this);
    setSize (defaultWidth, defaultHeight);
    resized();
}

DelayUI::~DelayUI()
{
    processor.removeChangeListener (this);
}

void DelayUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At 550 × 250 a cell is (550 - 50) / 4 = 125 wide; a row would be 31 high but is capped at
    // 20.
    const auto cellWidth = (w - faderRoom) / 4;
    const auto rowHeight = juce::jmin (h / 8, largestRowHeight);

    for (int tap = 0; tap < DelayProcessor::numTaps; ++tap)
        placeTap (tap, tap * 2 * cellWidth, cellWidth, rowHeight);

    // Read after the taps are placed, since the faders follow the last cell's right edge. With
    // 125-pixel cells that edge is 500, the same as the fallback, and the faders start at 505 and
    // 525.
    const auto lastCell = sliders[DelayProcessor::tapBase (1) + DelayProcessor::lfoAmountOffset];
    const auto faderX = (lastCell != nullptr ? lastCell->getRight() : 4 * cellWidth) + faderGap;
    placeSlider (sliders, DelayProcessor::dryIndex, { faderX, h / 8, faderWidth, 3 * h / 4 });
    placeSlider (sliders, DelayProcessor::wetIndex, { faderX + faderWidth, h / 8, faderWidth, 3 * h / 4 });
}

void DelayUI::placeTap (int tap, int x, int cellWidth, int rowHeight)
{
    const auto base = DelayProcessor::tapBase (tap);
    // The chart takes what four rows leave: at height 250 with 20-pixel rows it is 170 high, from
    // 40 to 210, and the two foot rows end exactly at 250.
    const auto chartHeight = getHeight() - 4 * rowHeight;
    const auto cell = [&] (DelayProcessor::TapParameter which, int column, int y)
    {
        placeSlider (sliders, base + which, { x + column * cellWidth, y, cellWidth, rowHeight });
    };

    cell (DelayProcessor::gainOffset, 0, 0);
    cell (DelayProcessor::feedbackOffset, 1, 0);
    cell (DelayProcessor::panOffset, 0, rowHeight);
    cell (DelayProcessor::timeOffset, 1, rowHeight);

    const auto chartTop = 2 * rowHeight;
    if (auto* chart = filterCharts[tap])
        chart->setBounds (x, chartTop, 2 * cellWidth, chartHeight);

    const auto footTop = chartTop + chartHeight;
    cell (DelayProcessor::freqOffset, 0, footTop);
    cell (DelayProcessor::resOffset, 1, footTop);
    cell (DelayProcessor::lfoFreqOffset, 0, footTop + rowHeight);
    cell (DelayProcessor::lfoAmountOffset, 1, footTop + rowHeight);
}

void DelayUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    resized();
}
