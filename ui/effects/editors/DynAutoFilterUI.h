#pragma once

#include "ui/effects/graphs/DynFilterDisplay.h"
#include "ui/widgets/VL_Slider.h"

class DynFilterProcessor;

/**
    The dynamic filter's panel (400 × 200): the family and type boxes of the filter choice, one
    knob per parameter under them, and the pad of the design's response over its spectrum.

    The boxes open on the design in use, so opening the panel changes nothing. A pick of a
    family keeps the type when the new family offers it and falls back to the first type when
    it does not; a pick of either box exchanges the design (a pair without a design keeps the
    old one). Every change message of the processor renames the knobs after their parameters
    and points the pad at "Fc" across and the last of "BW", "Gain" and "Q" up.
*/
class DynAutoFilterUI  : public juce::Component,
                         public juce::ComboBox::Listener,
                         public juce::ChangeListener
{
public:
    explicit DynAutoFilterUI (DynFilterProcessor& processorToEdit);
    ~DynAutoFilterUI() override;

    /** Installs the design of the boxes' pair, unless it is the one in use or has none; then
        `updateControls`.
    */
    void createFilter();

    /** Knob names and visibility and the pad's parameters from the processor; lays out. */
    void updateControls();

    void comboBoxChanged (juce::ComboBox* box) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { updateControls(); }
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::ComboBox& getFamilyBox() noexcept             { return familyBox; }
    juce::ComboBox& getTypeBox() noexcept               { return typeBox; }
    DynFilterDisplay& getDisplay() noexcept             { return display; }
    VL_Slider* getSlider (int index) const noexcept     { return sliders[index]; }
    int getNumSliders() const noexcept                  { return sliders.size(); }

    static constexpr int defaultWidth = 400, defaultHeight = 200;

private:
    void selectDesignInUse();
    void nameSliders();
    void pointPadAtDesignAxes();

    DynFilterProcessor& processor;
    DynFilterDisplay display;
    juce::ComboBox familyBox, typeBox;
    juce::OwnedArray<VL_Slider> sliders;
    int lastTypeId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynAutoFilterUI)
};
