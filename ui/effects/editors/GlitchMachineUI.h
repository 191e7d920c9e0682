#pragma once

#include "ui/effects/graphs/BrickWallChart.h"
#include "ui/effects/graphs/ChanceSequenceUI.h"
#include "ui/effects/graphs/StutterViewer.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/VL_Slider.h"

#include <memory>

class GlitchProcessor;

/**
    The Radide Zidorid's panel (720 × 300): the "Thru" and "Wet" meters with their faders at
    either side; between them the recorded measure over the step chances, and under those the
    "Grain" and "Pitch Shift" knob rows; on the right the inner filter's chart over its LFO's
    wave graph, each with its faders.

    Opening it names parameters 1 and 2 "Thru" and "Wet" for display; their identifiers stay,
    so saved states keep "Dry" and "Wet". Smaller than 50 pixels either way it leaves its
    children where they are.
*/
class GlitchMachineUI  : public ColorShiftingComponent,
                         public juce::SettableTooltipClient
{
public:
    explicit GlitchMachineUI (GlitchProcessor& processorToEdit);
    ~GlitchMachineUI() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    StutterViewer& getViewer() noexcept                     { return viewer; }
    ChanceSequenceUI& getSequenceEditor() noexcept          { return sequenceEditor; }
    AudioLevelIndicator& getThruMeter() noexcept            { return thruMeter; }
    AudioLevelIndicator& getWetMeter() noexcept             { return wetMeter; }
    BrickWallChart& getFilterChart() noexcept               { return *filterChart; }
    WaveGeneratorGraph& getLfoGraph() noexcept              { return *lfoGraph; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 720, defaultHeight = 300;

private:
    void labelSliders();
    void layoutKnobs (float d, float f);
    void layoutFilter (int w, int h);

    GlitchProcessor& processor;
    StutterViewer viewer;
    ChanceSequenceUI sequenceEditor;
    AudioLevelIndicator thruMeter, wetMeter;
    std::unique_ptr<BrickWallChart> filterChart;
    std::unique_ptr<WaveGeneratorGraph> lfoGraph;
    juce::OwnedArray<VL_Slider> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlitchMachineUI)
};
