#pragma once

#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/VL_Slider.h"

#include <optional>

class ChorusProcessor;

/**
    The "Chorus" panel: the sweep's wave graph across the upper half, whose pad moves the LFO's
    rate across and its amount up, over a row of "Mix", "Freq", "Delay" and "Depth" ("Stereo"
    has a slider but no place).

    Three 40-pixel bars from the top edge mark the sweep as the last block left it: white at
    the middle, yellow-green at channel one's modulation offset and red at the delay, both
    scaled by 20 × width / ring length from the middle. They are painted over the graph, so
    they follow its refresh.

    The panel only edits parameters; the effect must outlive it.
*/
class ChorusUI  : public ColorShiftingComponent
{
public:
    explicit ChorusUI (ChorusProcessor& processorToEdit);
    ~ChorusUI() override;

    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;

    /** The x of the bar of an offset in samples, for a ring of ringLength; none when the offset,
        the ring or the result are unusable.
    */
    static std::optional<int> markerX (int width, double offset, int ringLength) noexcept;

    WaveGeneratorGraph& getWaveGraph() noexcept             { return waveGraph; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 250, defaultHeight = 150;
    static constexpr int markerHeight = 40;

private:
    ChorusProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    WaveGeneratorGraph waveGraph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusUI)
};
