#pragma once

#include "ui/effects/graphs/BrickWallChart.h"
#include "ui/widgets/VL_Slider.h"

class DelayProcessor;

/**
    The "Delay" panel: each of the two taps in a column of its own, with its level, feedback, pan
    and time sliders above the chart of its band-pass filter and the filter's cutoff, resonance
    and LFO sliders below it; "Dry" and "Wet" faders stand at the right. "Enabled" and the two
    offsets are not shown, and no slider carries a name label.

    The processor announces every parameter change; the panel lays itself out again on each.
    The panel only edits parameters; the effect must outlive it.
*/
class DelayUI  : public ColorShiftingComponent,
                 public juce::ChangeListener
{
public:
    explicit DelayUI (DelayProcessor& processorToEdit);
    ~DelayUI() override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }
    BrickWallChart* getFilterChart (int tap) const noexcept { return filterCharts[tap]; }

    static constexpr int defaultWidth = 550, defaultHeight = 250;

private:
    /** Lays one tap's column out from x: two rows of cells above its chart and two below. */
    void placeTap (int tap, int x, int cellWidth, int rowHeight);

    DelayProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    juce::OwnedArray<BrickWallChart> filterCharts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayUI)
};
