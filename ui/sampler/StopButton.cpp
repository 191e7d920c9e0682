#include "ui/sampler/StopButton.h"

#include "base/style/IconSet.h"
#include "sampler/SamplePlayer.h"

bool StopButton::isLit() const
{
    return isShownPlaying (player);
}

void StopButton::makeIcon (juce::DrawablePath& icon) const
{
    copyStyleIcon (isShownPlaying (player) ? IconSet::stopLit : IconSet::stop, icon);
}
