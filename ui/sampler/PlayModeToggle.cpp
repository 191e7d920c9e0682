/*
 * Shows a player's play mode by name and moves it on with a left press. The player's change
 * messages trigger a repaint, and paint asks for the name afresh, so no copy of the mode is kept
 * here.
 */
#include "ui/sampler/PlayModeToggle.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    constexpr float nameFontHeight = 14.0f;
}

PlayModeToggle::PlayModeToggle (SamplePlayer& playerToShow)
    : player (&playerToShow)
{
    setName ("mode");
    setTooltip (tooltipText);
    setRepaintsOnMouseActivity (true);
    playerToShow.addChangeListener (this);
}

PlayModeToggle::~PlayModeToggle()
{
    // A player destroyed first has already cleared the weak reference, leaving nothing to
    // unregister from.
    if (player != nullptr)
        player->removeChangeListener (this);
}

juce::String PlayModeToggle::getShownName() const
{
    return player != nullptr ? SamplePlayer::getPlayModeName (player->getPlayMode()) : juce::String();
}

void PlayModeToggle::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown() || player == nullptr)
        return;

    player->cyclePlayMode();
    // Shows the new mode without waiting for a change message.
    repaint();
}

void PlayModeToggle::paint (juce::Graphics& g)
{
    if (player == nullptr)
        return;

    updateShiftedColours();
    drawButtonShape (g, *this, isMouseOverOrDragging (true), isMouseButtonDown(), true);

    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (juce::Font (nameFontHeight));
    g.drawFittedText (getShownName(), getLocalBounds().reduced (2), juce::Justification::centred, 1);
}
