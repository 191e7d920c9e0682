#pragma once

#include "ui/widgets/VL_Slider.h"

class ObjectWithParamArray;

/** One slider per parameter of `parameters`, in index order, each bound to its parameter and
    added to `owner` as a visible child; the array owns them (index = parameter index).
*/
void addParameterSliders (juce::Component& owner, const ObjectWithParamArray& parameters,
                          juce::OwnedArray<VL_Slider>& sliders);
