#pragma once

#include "plugin/frame/ObjectWithParamArray.h"

class EffectsHost;

/** A weak handle on one effects chain, or on none, with ten meta parameters "FXmeta0"… that are
    linked to whichever chain it points at. The rack, the host selector and the decks follow the
    chosen chain through it. Message thread.
*/
class EffectsReferencer  : public juce::ChangeBroadcaster,
                           public juce::ChangeListener,
                           public juce::ReferenceCountedObject,
                           public ObjectWithParamArray
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<EffectsReferencer>;

    /** Points at no chain and has no parameters. */
    EffectsReferencer();

    /** Points at the chain and has ten meta parameters. */
    explicit EffectsReferencer (EffectsHost* chain);

    ~EffectsReferencer() override;

    /** Points at another chain and links the parameters to it; nothing while locked or when it
        already points there.
    */
    void pointAt (EffectsHost* chain);

    /** None once the chain is destroyed. */
    EffectsHost* getHost() const noexcept;

    void setName (const juce::String& text)                     { label = text; }
    juce::Value label { juce::var ("dynamic item") };

    void setLocked (bool shouldLock) noexcept                   { hostLocked = shouldLock; }

    void changeListenerCallback (juce::ChangeBroadcaster*) override   { sendChangeMessage(); }

private:
    void listenTo (EffectsHost* chain);
    void stopListening();

    juce::WeakReference<EffectsHost> host;
    bool hostLocked = false;

    JUCE_DECLARE_NON_COPYABLE (EffectsReferencer)
};
