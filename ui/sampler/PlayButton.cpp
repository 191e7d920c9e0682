/*
 * Derives both the lit body and the icon from isShownPlaying, so the two agree for any display
 * state.
 */
#include "ui/sampler/PlayButton.h"

#include "base/style/IconSet.h"
#include "sampler/SamplePlayer.h"

bool PlayButton::isLitFor (SamplePlayer& player) const
{
    return isShownPlaying (player);
}

void PlayButton::makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const
{
    copyStyleIcon (isShownPlaying (player) ? IconSet::playLit : IconSet::play, icon);
}
