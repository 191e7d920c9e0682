#pragma once

#include "ui/sampler/PlayerTransportButton.h"

/** The sample player's "Play" button (its parameter 2): the play icon, lit while the clip plays. */
class PlayButton  : public PlayerTransportButton
{
public:
    using PlayerTransportButton::PlayerTransportButton;

    bool isLit() const override;
    void makeIcon (juce::DrawablePath& icon) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayButton)
};
