#include "ui/effects/editors/ParameterSliders.h"

#include "plugin/frame/ObjectWithParamArray.h"

void addParameterSliders (juce::Component& owner, const ObjectWithParamArray& parameters,
                          juce::OwnedArray<VL_Slider>& sliders)
{
    for (int i = 0; i < parameters.getNumParameters(); ++i)
        owner.addAndMakeVisible (sliders.add (new VL_Slider (parameters.getParameter (i))));
}
