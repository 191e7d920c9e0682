/*
 * Draws a transport button whose look follows a weakly held player. paint asks isLit and makeIcon,
 * which check that the player still exists before they pass it to the subclass hooks isLitFor and
 * makeIconFor; the hooks can therefore rely on a live reference.
 */
#include "ui/sampler/PlayerTransportButton.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

PlayerTransportButton::PlayerTransportButton (MidiParam* parameter, SamplePlayer& playerToShow)
    : VL_Button (parameter), shownPlayer (&playerToShow)
{
    playerToShow.addChangeListener (this);
}

PlayerTransportButton::~PlayerTransportButton()
{
    // Unregisters only from a player that still exists.
    if (auto* shown = getPlayer())
        shown->removeChangeListener (this);
}

bool PlayerTransportButton::isLit() const
{
    auto* shown = getPlayer();
    return shown != nullptr && isLitFor (*shown);
}

void PlayerTransportButton::makeIcon (juce::DrawablePath& icon) const
{
    if (auto* shown = getPlayer())
        makeIconFor (*shown, icon);
}

bool PlayerTransportButton::isShownPlaying (const SamplePlayer& player) noexcept
{
    const auto state = player.getDisplayState();
    return state == SamplePlayer::playingState || state == SamplePlayer::loopingState || state == SamplePlayer::longClipState;
}

bool PlayerTransportButton::isStacking (const SamplePlayer& player) noexcept
{
    return player.getDisplayState() == SamplePlayer::layeringState;
}

void PlayerTransportButton::copyIcon (const juce::Drawable* source, juce::DrawablePath& icon)
{
    // The cast gives null both for a null source and for a drawable of another kind; the target
    // then keeps what it had.
    if (const auto* path = dynamic_cast<const juce::DrawablePath*> (source))
    {
        icon.setPath (path->getPath());
        icon.setFill (path->getFill());
        icon.setStrokeFill (path->getStrokeFill());
        icon.setStrokeType (path->getStrokeType());
    }
}

void PlayerTransportButton::copyStyleIcon (int position, juce::DrawablePath& icon)
{
    copyIcon (StyleSheet::getInstalled().getIcon (position), icon);
}

void PlayerTransportButton::paint (juce::Graphics& g)
{
    if (getPlayer() == nullptr)
        return;

    updateShiftedColours();
    drawButtonShape (g, *this, isMouseOverOrDragging (true), isMouseButtonDown(), isLit());

    juce::DrawablePath icon;
    // Stays an empty path if the subclass supplies no icon, and the test below then skips the
    // drawing.
    makeIcon (icon);

    // The icon keeps its proportions inside a margin of a fifth of the shorter side.
    const auto margin = juce::jmin (getHeight() / 5, getWidth() / 5);
    // A 60 × 40 button has a margin of 8, the smaller of 12 and 8, which leaves 44 × 24 for the
    // icon.
    const juce::Rectangle<int> area (margin, margin, getWidth() - 2 * margin, getHeight() - 2 * margin);

    if (! icon.getPath().isEmpty() && ! area.isEmpty())
        icon.drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
