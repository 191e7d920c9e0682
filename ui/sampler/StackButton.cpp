/*
 * Derives both the light and the icon from the player's stacking state, so the lit body always
 * goes with the off icon.
 */
#include "ui/sampler/StackButton.h"

#include "sampler/SamplePlayer.h"
#include "ui/widgets/ParameterIcons.h"

namespace
{
    // The parameter's icons carry no stroke width of their own.
    constexpr float iconStroke = 1.5f;
}

bool StackButton::isLitFor (SamplePlayer& player) const
{
    return ! isStacking (player);
}

void StackButton::makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const
{
    // Without a parameter or its value object the icon is left as it was passed in.
    if (auto* valueObject = getMidiParam() != nullptr ? getMidiParam()->getValueObject() : nullptr)
    {
        if (isStacking (player))
            makeOnIcon (*valueObject, icon);
        else
            makeOffIcon (*valueObject, icon);

        icon.setStrokeThickness (iconStroke);
    }
}
