#pragma once

#include <juce_core/juce_core.h>

class ObjectWithParamArray;

/** What a control bound to a parameter needs to be re-linked to another parameter of the same
    owner: the owner (not owned; null when the control is not re-linkable) and a link name.
*/
class ParamLinkableComponent
{
public:
    /** Set by the panel that creates the control. */
    ObjectWithParamArray* paramOwner = nullptr;

    juce::String linkName { "noname" };
};
