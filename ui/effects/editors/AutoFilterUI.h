#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/effects/graphs/BrickWallChart.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/VL_IconComboBox.h"
#include "ui/widgets/VL_Slider.h"

class AutoFilterProcessor;

/**
    The auto filter's panel: the filter chart (cutoff across, resonance up, with its shape
    selector), the LFO's wave graph and pad, and thin strips along the edges of both graphs for
    the parameters. At its default 500 × 312 the chart takes the left two thirds and the wave
    graph the top of the right third.

    With `compactLayout` (the reverb's panel sets it on the one it embeds) the chart sits over a
    low wave graph, with only the "Freq", "Res", LFO rate ("Freq"), amount ("%") and warp strips.

    A hidden shape selector mirrors the processor's filter type; only a pick in it would change
    the type, so a type it has no icon for (band pass with constant peak, all pass) survives
    being shown. The processor must outlive the panel; parameters it lacks get no strip.
*/
class AutoFilterUI  : public ColorShiftingComponent,
                      public juce::ChangeListener
{
public:
    explicit AutoFilterUI (AutoFilterProcessor& processorToEdit);
    ~AutoFilterUI() override;

    /** Renames the strips and brings the wave shape and the mirrored filter type in step. */
    void updateControls();

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    BrickWallChart& getChart() noexcept                 { return chart; }
    WaveGeneratorGraph& getLfoGraph() noexcept          { return lfoGraph; }
    VL_IconComboBox& getTypeSelector() noexcept         { return typeSelector; }
    VL_Slider* getSlider (int index) const noexcept     { return sliders[index]; }
    int getNumSliders() const noexcept                  { return sliders.size(); }

    /** Selects the compact layout; set before the panel is laid out. */
    bool compactLayout = false;

    static constexpr int defaultWidth = 500, defaultHeight = 312;

private:
    void layoutFull (int w, int h);
    void layoutCompact (int w, int h);

    /** Gives slider i those bounds; nothing for a slider the processor has no parameter for. */
    void place (int index, juce::Rectangle<int> bounds);

    /** The label of slider i: its parameter's name, or the compact layout's short one. */
    juce::String labelFor (int index) const;

    AutoFilterProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    VL_IconComboBox typeSelector { {} };
    BrickWallChart chart;
    WaveGeneratorGraph lfoGraph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoFilterUI)
};
