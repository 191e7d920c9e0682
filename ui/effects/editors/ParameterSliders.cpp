/*
 * Helpers for panels that keep their sliders in an array indexed by parameter.
 */
#include "ui/effects/editors/ParameterSliders.h"

#include "plugin/frame/ObjectWithParamArray.h"

// add() appends, so slider and parameter indices agree only when the array is empty on entry.
void addParameterSliders (juce::Component& owner, const ObjectWithParamArray& parameters,
                          juce::OwnedArray<VL_Slider>& sliders)
{
    for (int i = 0; i < parameters.getNumParameters(); ++i)
        owner.addAndMakeVisible (sliders.add (new VL_Slider (parameters.getParameter (i))));
}

void placeSlider (const juce::OwnedArray<VL_Slider>& sliders, int index, juce::Rectangle<int> bounds)
{
    // OwnedArray returns null for an index out of range, so callers need not check how many
    // parameters exist.
    if (auto* slider = sliders[index])
        slider->setBounds (bounds);
}

void labelSlider (const juce::OwnedArray<VL_Slider>& sliders, int index, const juce::String& label)
{
    if (auto* slider = sliders[index])
    {
        slider->setName (label);
        slider->updateNameLabel();
    }
}

void hideNameLabels (const juce::OwnedArray<VL_Slider>& sliders)
{
    for (auto* slider : sliders)
        slider->hideNameLabel();
}
