/*
 * Copies a value object's first or second icon into the caller's drawable and returns a reference
 * to that same drawable, which must outlive its use; the stroke's thickness is not set here.
 */
#include "ui/widgets/ParameterIcons.h"

namespace
{
    juce::DrawablePath& makeIcon (const ParameterIcon& icon, juce::DrawablePath& drawable)
    {
        drawable.setPath (icon.path);
        drawable.setFill (icon.fill);
        drawable.setStrokeFill (icon.strokeFill);
        return drawable;
    }
}

juce::DrawablePath& makeOffIcon (const ParameterValueObject& valueObject, juce::DrawablePath& drawable)
{
    return makeIcon (valueObject.icon, drawable);
}

juce::DrawablePath& makeOnIcon (const ParameterValueObject& valueObject, juce::DrawablePath& drawable)
{
    return makeIcon (valueObject.secondIcon, drawable);
}
