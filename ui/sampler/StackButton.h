#pragma once

#include "ui/sampler/PlayerTransportButton.h"

/** The sample player's "Stack" button (its parameter 4), which records a new layer over the playing audio: its parameter's on icon on an unlit body while it layers, else the off icon on a lit one. */
class StackButton  : public PlayerTransportButton
{
public:
    using PlayerTransportButton::PlayerTransportButton;

private:
    bool isLitFor (SamplePlayer& player) const override;
    void makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StackButton)
};
