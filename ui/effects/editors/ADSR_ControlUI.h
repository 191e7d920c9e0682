#pragma once

#include "ui/effects/graphs/ADSR_GenGraph.h"
#include "ui/widgets/VL_Slider.h"

/**
    The small envelope panel ("Envelope"): the envelope's curve over four knobs, "Attack",
    "Decay", "Sustain" and "Release". "Decay" and "Sustain" are enabled exactly while the
    envelope has its decay stage, as its change messages tell.

    Message thread. The envelope is not owned and must outlive the panel.
*/
class ADSR_ControlUI  : public ColorShiftingComponent,
                        public juce::ChangeListener
{
public:
    explicit ADSR_ControlUI (ADSR_Generator& envelopeToEdit);
    ~ADSR_ControlUI() override;

    void resized() override;

    /** Enables "Decay" and "Sustain" as the envelope's decay stage is on or off. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    ADSR_GenGraph& getGraph() noexcept                      { return graph; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }

    /** The knobs' positions, in the order they are made. */
    enum Knob { attackKnob = 0, decayKnob, sustainKnob, releaseKnob, numKnobs };

    static constexpr int defaultWidth = 150, defaultHeight = 200;

private:
    void updateDecayKnobs();

    ADSR_Generator& adsr;
    juce::OwnedArray<VL_Slider> sliders;
    ADSR_GenGraph graph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSR_ControlUI)
};
