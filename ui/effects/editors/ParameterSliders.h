#pragma once

#include "ui/widgets/VL_Slider.h"

class ObjectWithParamArray;

/** One slider per parameter of `parameters`, in index order, each bound to its parameter and
    added to `owner` as a visible child; the array owns them (index = parameter index).
*/
void addParameterSliders (juce::Component& owner, const ObjectWithParamArray& parameters,
                          juce::OwnedArray<VL_Slider>& sliders);

/** Gives sliders[index] its bounds; nothing when the processor had fewer parameters. */
void placeSlider (const juce::OwnedArray<VL_Slider>& sliders, int index, juce::Rectangle<int> bounds);

/** Names sliders[index] and shows the name on it; nothing for a missing slider. */
void labelSlider (const juce::OwnedArray<VL_Slider>& sliders, int index, const juce::String& label);

/** Hides every slider's name label (showing a slider shows its label). */
void hideNameLabels (const juce::OwnedArray<VL_Slider>& sliders);
