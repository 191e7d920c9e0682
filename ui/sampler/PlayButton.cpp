#include "ui/sampler/PlayButton.h"

#include "base/style/IconSet.h"
#include "sampler/SamplePlayer.h"

bool PlayButton::isLit() const
{
    return isShownPlaying (player);
}

void PlayButton::makeIcon (juce::DrawablePath& icon) const
{
    copyStyleIcon (isShownPlaying (player) ? IconSet::playLit : IconSet::play, icon);
}
