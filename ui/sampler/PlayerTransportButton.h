#pragma once

#include "sampler/SamplePlayer.h"
#include "ui/widgets/VL_Button.h"

/**
    A button of the sample player's transport: a `VL_Button` on one of the player's parameters
    that follows the player's change messages and draws an icon of its own over the transport
    body. Subclasses choose the icon and when the body is lit.

    The player is held weakly: once it has gone the button shows nothing, is never lit and
    draws no icon. Message thread only.
*/
class PlayerTransportButton  : public VL_Button
{
public:
    PlayerTransportButton (MidiParam* parameter, SamplePlayer& player);
    ~PlayerTransportButton() override;

    void paint (juce::Graphics& g) override;

    /** Whether the body is drawn lit now; false once the player has gone. */
    bool isLit() const;

    /** The icon drawn now, made in the caller's storage; none once the player has gone. */
    void makeIcon (juce::DrawablePath& icon) const;

    /** What the views read from the player's display state: it plays (states 2 to 4), or it
        layers new audio over playback (state 6).
    */
    static bool isShownPlaying (const SamplePlayer& player) noexcept;
    static bool isStacking (const SamplePlayer& player) noexcept;

protected:
    /** What isLit and makeIcon show of a player that is there. */
    virtual bool isLitFor (SamplePlayer& player) const = 0;
    virtual void makeIconFor (SamplePlayer& player, juce::DrawablePath& icon) const = 0;

    /** The player shown; null once it has gone. */
    SamplePlayer* getPlayer() const noexcept                { return shownPlayer.get(); }

    /** Copies the source's path, fills and stroke into the drawable; nothing for none. */
    static void copyIcon (const juce::Drawable* source, juce::DrawablePath& icon);

    /** Copies the style sheet's icon at that position into the drawable. */
    static void copyStyleIcon (int position, juce::DrawablePath& icon);

private:
    juce::WeakReference<SamplePlayer> shownPlayer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayerTransportButton)
};
