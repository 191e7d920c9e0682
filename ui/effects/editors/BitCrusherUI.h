#pragma once

#include "ui/effects/graphs/BrickWallChart.h"
#include "ui/effects/graphs/Goniometer.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/VL_Slider.h"

#include <memory>

class BitCrusherProcessor;

/**
    The "BitCrusher" panel: "Bits" and "Rate Redux" on the left; the goniometer of the output in
    the middle, a pad on "Noise" across and "Spread" up; on the right the inner filter's chart
    over the wave graph of its LFO, each with its strip sliders, the noise-mode switch above
    them and "Mix" along the right edge. A panel wide enough shows the caption "Noise Mode"
    left of the switch.

    The switch and the LFO's shape box follow the processor at construction and on each of its
    change messages. The panel only edits parameters; the processor must outlive it.
*/
class BitCrusherUI  : public ColorShiftingComponent,
                      public juce::ChangeListener,
                      public juce::Button::Listener
{
public:
    explicit BitCrusherUI (BitCrusherProcessor& processorToEdit);
    ~BitCrusherUI() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The shape box and the noise switch as the processor has them. */
    void refreshFromProcessor();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    /** Where the "Noise Mode" caption goes; empty where the panel has no room for it. */
    juce::Rectangle<int> captionArea() const;

    BrickWallChart& getFilterChart() noexcept               { return *filterChart; }
    WaveGeneratorGraph& getWaveGraph() noexcept             { return *waveGraph; }
    Goniometer& getGoniometer() noexcept                    { return goniometer; }
    juce::DrawableButton& getNoiseButton() noexcept         { return noiseButton; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 450, defaultHeight = 250;

private:
    void addNoiseButton();

    BitCrusherProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    std::unique_ptr<BrickWallChart> filterChart;
    std::unique_ptr<WaveGeneratorGraph> waveGraph;
    Goniometer goniometer;
    juce::DrawableButton noiseButton { "noise", juce::DrawableButton::ImageFitted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BitCrusherUI)
};
