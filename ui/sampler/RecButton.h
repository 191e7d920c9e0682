#pragma once

#include "ui/sampler/PlayerTransportButton.h"

/** The sample player's "Record" button (its parameter 1): the record disc, lit and red while a take runs. */
class RecButton  : public PlayerTransportButton
{
public:
    using PlayerTransportButton::PlayerTransportButton;

private:
    bool isLitFor (SamplePlayer& player) const override;
    void makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecButton)
};
