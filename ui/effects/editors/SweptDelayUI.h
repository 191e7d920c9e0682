#pragma once

#include "ui/effects/graphs/Goniometer.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/VL_Slider.h"

class MidiParam;
class SweptDelayEffect;

/**
    What the flanger's and the vibrato's panels share: one named slider per parameter around two
    pads, the wave graph of the sweeping LFO on the left and the goniometer of the wet image on
    the right. Each pad has its y parameter as a tall slider on its left and its x parameter as
    a wide slider under it; the goniometer's pad drives "Feedback" across and "Spread" up.

    The panel only edits parameters; the effect must outlive it.
*/
class SweptDelayUI  : public ColorShiftingComponent
{
public:
    ~SweptDelayUI() override;

    void resized() override;

    WaveGeneratorGraph& getWaveGraph() noexcept             { return waveGraph; }
    Goniometer& getGoniometer() noexcept                    { return goniometer; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    /** The parameter order both effects share. */
    enum ParameterIndex { mixIndex = 0, depthIndex, feedbackIndex, freqIndex, warpIndex, spreadIndex };

protected:
    /** A panel of w × h on effect, its wave pad on waveX across and waveY up (either may be null). */
    SweptDelayUI (SweptDelayEffect& effect, MidiParam* waveX, MidiParam* waveY, int w, int h);

private:
    juce::OwnedArray<VL_Slider> sliders;
    WaveGeneratorGraph waveGraph;
    Goniometer goniometer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SweptDelayUI)
};
