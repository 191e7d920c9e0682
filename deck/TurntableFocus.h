#pragma once

#include "host/chain/EffectsHost.h"

/** A named, shared pointer at one effects host (a deck's, or a sample player's), or at none,
    that tells the views which chain is in front. It follows its host's change messages and
    announces its own moves.

    The set of decks that owns the hosts outlives every focus it hands out to them. Message thread.
*/
class TurntableFocus  : public juce::ChangeBroadcaster,
                        public juce::ReferenceCountedObject,
                        private juce::ChangeListener
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<TurntableFocus>;

    explicit TurntableFocus (const juce::String& focusName)    : name (focusName) {}
    ~TurntableFocus() override;

    /** Points at another host; nothing while locked or when it already points there. The host
        it leaves and then this focus send a change message.
    */
    void pointAt (EffectsHost* newHost);

    /** Lets go of a host about to be deleted, even while locked; another host stays. */
    void forget (EffectsHost* oldHost);

    EffectsHost* getHost() const noexcept                   { return host; }
    juce::String getName() const                             { return name; }

    void setLocked (bool shouldLock) noexcept               { locked = shouldLock; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { sendChangeMessage(); }

    const juce::String name;
    EffectsHost* host = nullptr;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (TurntableFocus)
};
