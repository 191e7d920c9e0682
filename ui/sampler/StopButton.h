#pragma once

#include "ui/sampler/PlayerTransportButton.h"

/** The sample player's "Stop" button (its parameter 3, momentary): the stop icon, lit while the clip plays. */
class StopButton  : public PlayerTransportButton
{
public:
    using PlayerTransportButton::PlayerTransportButton;

private:
    bool isLitFor (SamplePlayer& player) const override;
    void makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StopButton)
};
