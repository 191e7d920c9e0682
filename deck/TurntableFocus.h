#pragma once

#include "deck/TurntableEffectsHost.h"

/** A named, shared pointer at one deck's effects host, or at none, that tells the views which
    deck is in front. It follows its host's change messages and announces its own moves.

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
    void pointAt (TurntableEffectsHost* newHost);

    TurntableEffectsHost* getHost() const noexcept          { return host; }
    juce::String getName() const                             { return name; }

    void setLocked (bool shouldLock) noexcept               { locked = shouldLock; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { sendChangeMessage(); }

    const juce::String name;
    TurntableEffectsHost* host = nullptr;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (TurntableFocus)
};
