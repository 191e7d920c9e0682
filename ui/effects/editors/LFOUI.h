#pragma once

#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/VL_Slider.h"

#include <juce_audio_processors/juce_audio_processors.h>

class WaveGenProcessor;

/**
    The editor of the "LFO" effect: the wave graph of its oscillator across the upper half, with
    the shape selector showing, and one knob per parameter in a row across the lower half.
    Dragging on the graph sets "Freq" across and "Amp" up.

    It is the processor's panel in the rack as well as its plug-in editor window.
*/
class LFOUI  : public juce::AudioProcessorEditor
{
public:
    explicit LFOUI (WaveGenProcessor& processorToEdit);
    ~LFOUI() override;

    void resized() override;

    WaveGeneratorGraph& getGraph() noexcept                 { return graph; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 300, defaultHeight = 200;

private:
    WaveGenProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    WaveGeneratorGraph graph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFOUI)
};
