#pragma once

#include "ui/widgets/VL_Slider.h"

class Vocoder;

/**
    The "Vocoder" panel: one knob for "Pitch Shift" in the top left corner; "Mix" is not shown
    and no slider carries a name label. The panel lays itself out again on every change the
    vocoder announces.

    The panel only edits parameters; the effect must outlive it.
*/
class VocoderUI  : public ColorShiftingComponent,
                   public juce::ChangeListener
{
public:
    explicit VocoderUI (Vocoder& processorToEdit);
    ~VocoderUI() override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 800, defaultHeight = 400;

    /** The size the rack gives the panel once made (the panel's own default is larger). */
    static constexpr int rackWidth = 400, rackHeight = 200;

private:
    Vocoder& processor;
    juce::OwnedArray<VL_Slider> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VocoderUI)
};
