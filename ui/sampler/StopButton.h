#pragma once

#include "ui/sampler/PlayerTransportButton.h"

/** The sample player's "Stop" button (its parameter 3, momentary): the stop icon, lit while the clip plays. */
class StopButton  : public PlayerTransportButton
{
public:
    using PlayerTransportButton::PlayerTransportButton;

    bool isLit() const override;
    void makeIcon (juce::DrawablePath& icon) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StopButton)
};
