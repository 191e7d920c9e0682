/*
 * Lights the button while a take runs or the player is armed, and reddens the disc just while it
 * runs.
 */
#include "ui/sampler/RecButton.h"

#include "base/style/IconSet.h"
#include "sampler/SamplePlayer.h"

bool RecButton::isLitFor (SamplePlayer& player) const
{
    return player.recording.load() || player.armToRec;
}

void RecButton::makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const
{
    copyStyleIcon (player.recording.load() ? IconSet::ringRed : IconSet::ringDark, icon);
}
