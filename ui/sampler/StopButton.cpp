/*
 * Uses one test, whether the player is shown playing, to choose both the light and the icon
 * variant.
 */
#include "ui/sampler/StopButton.h"

#include "base/style/IconSet.h"
#include "sampler/SamplePlayer.h"

bool StopButton::isLitFor (SamplePlayer& player) const
{
    return isShownPlaying (player);
}

void StopButton::makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const
{
    copyStyleIcon (isShownPlaying (player) ? IconSet::stopLit : IconSet::stop, icon);
}
