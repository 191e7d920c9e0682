#pragma once

#include "params/model/ParameterValueObject.h"

/*  A value object's off and on icons as drawables, built anew for each paint in the caller's
    storage: the icon's path, fill and stroke fill.
*/

juce::DrawablePath& makeOffIcon (const ParameterValueObject& valueObject, juce::DrawablePath& drawable);
juce::DrawablePath& makeOnIcon (const ParameterValueObject& valueObject, juce::DrawablePath& drawable);
