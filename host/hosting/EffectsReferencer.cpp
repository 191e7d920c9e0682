/*
 * Follows one chain through a weak reference and relays its change messages. Switching chains
 * unregisters from the old one before the reference is overwritten, because `stopListening` finds
 * the chain through it.
 */
#include "host/hosting/EffectsReferencer.h"

#include "host/chain/EffectsHost.h"

namespace
{
    constexpr int numMetaParameters = 10;
}

EffectsReferencer::EffectsReferencer() = default;

EffectsReferencer::EffectsReferencer (EffectsHost* chain)
{
    for (int i = 0; i < numMetaParameters; ++i)
        addParameter (std::make_unique<MidiParam> ("FXmeta" + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f)));

    listenTo (chain);
}

EffectsReferencer::~EffectsReferencer()
{
    stopListening();
}

EffectsHost* EffectsReferencer::getHost() const noexcept
{
    return host.get();
}

void EffectsReferencer::listenTo (EffectsHost* chain)
{
    host = chain;

    if (chain != nullptr)
        chain->addChangeListener (this);
}

void EffectsReferencer::stopListening()
{
    // A chain that is already destroyed reads as null, so there is nothing to unregister from.
    if (auto* chain = host.get())
        chain->removeChangeListener (this);
}

void EffectsReferencer::pointAt (EffectsHost* chain)
{
    if (hostLocked || chain == host.get())
        return;

    auto* previous = host.get();
    stopListening();
    listenTo (chain);
    mirrorParameters (chain);

    // The chain left behind is told as well, so its remaining listeners can update.
    if (previous != nullptr)
        previous->sendChangeMessage();

    sendChangeMessage();
}
