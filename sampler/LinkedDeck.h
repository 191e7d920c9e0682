#pragma once

class EffectsHost;
class SamplePlayer;

/** What a sample player follows of the deck it is linked to. The deck implements it; the player
    holds it unowned, and the deck outlives its linked players' blocks.

    The four readings run on the audio thread and must neither lock nor allocate; the focus
    calls belong to the message thread.
*/
class LinkedDeck
{
public:
    virtual ~LinkedDeck() = default;

    /** The deck's "Play Speed" in semitones. */
    virtual float getPlaySpeedSemitones() const noexcept = 0;

    /** Whether the platter is held ("Touch" is not 0). */
    virtual bool isDeckTouched() const noexcept = 0;

    /** How far a linked player's rate moves toward its target each block, 0..1 (the deck's
        "Friction" as a proportion).
    */
    virtual float getRateSmoothing() const noexcept = 0;

    /** The deck's speed per sample for the current block, and how many there are. */
    virtual const float* getBlockSpeeds (int& numSpeeds) const noexcept = 0;

    /** The deck's 1-based position in its owner's list of decks, 1 for a deck without a list. */
    virtual int getDeckNumber() const                          { return 1; }

    /** The sample player in front on this deck; null when none. */
    virtual SamplePlayer* getFocusedSamplePlayer() const noexcept = 0;

    /** Puts player in front on this deck and refreshes the deck's views. */
    virtual void setFocusedSamplePlayer (SamplePlayer* player) = 0;

    /** Points the decks' shared effects view at host, unless that view is locked. */
    virtual void showEffectsHost (EffectsHost* host) = 0;

    /** Whether the shared effects view shows host now. */
    virtual bool isShowingEffectsHost (const EffectsHost* host) const = 0;

    /** A player about to be deleted: the deck drops it from its list and its focused slot,
        never while the deck's block runs.
    */
    virtual void forgetSamplePlayer (SamplePlayer* player) = 0;

    /** A host about to be deleted: the shared view lets go of it, locked or not. */
    virtual void forgetEffectsHost (EffectsHost* host) = 0;
};
