#pragma once

#include "ui/widgets/VL_Button.h"

class SamplePlayer;

/**
    A button of the sample player's transport: a `VL_Button` on one of the player's parameters
    that follows the player's change messages and draws an icon of its own over the transport
    body. Subclasses choose the icon and when the body is lit.

    The player outlives the button. Message thread only.
*/
class PlayerTransportButton  : public VL_Button
{
public:
    PlayerTransportButton (MidiParam* parameter, SamplePlayer& player);
    ~PlayerTransportButton() override;

    void paint (juce::Graphics& g) override;

    /** Whether the body is drawn lit now. */
    virtual bool isLit() const = 0;

    /** The icon drawn now, made in the caller's storage. */
    virtual void makeIcon (juce::DrawablePath& icon) const = 0;

    /** What the views read from the player's display state: it plays (states 2 to 4), or it
        layers new audio over playback (state 6).
    */
    static bool isShownPlaying (const SamplePlayer& player) noexcept;
    static bool isStacking (const SamplePlayer& player) noexcept;

protected:
    /** Copies the source's path, fills and stroke into the drawable; nothing for none. */
    static void copyIcon (const juce::Drawable* source, juce::DrawablePath& icon);

    /** Copies the style sheet's icon at that position into the drawable. */
    static void copyStyleIcon (int position, juce::DrawablePath& icon);

    SamplePlayer& player;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayerTransportButton)
};
