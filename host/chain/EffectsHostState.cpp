// The stored layouts of an effects chain.

#include "host/chain/EffectsHost.h"

namespace
{
    const juce::Identifier chainType ("effectsChain"), numOfEffectsProperty ("numOfEffects");

    // A chain never grows past this many slots from a stored state.
    constexpr int maximumStoredSlots = 12;

    int storedSlotCount (const juce::ValueTree& tree)
    {
        // A missing count means one slot. Stored values are clamped: 0 becomes 1 and 40 becomes
        // 12.
        const auto value = tree[numOfEffectsProperty];
        const auto count = value.isVoid() ? 1 : (int) value;
        return juce::jlimit (1, maximumStoredSlots, count);
    }

    juce::Identifier entryType (const char* prefix, int index)
    {
        return juce::String (prefix) + juce::String (index);
    }
}

void EffectsHost::saveChainTo (juce::ValueTree parent)
{
    // The old layout goes first; otherwise saving three slots over five would leave "effect3" and
    // "effect4" behind.
    parent.removeChild (parent.getChildWithName (chainType), nullptr);

    juce::ValueTree chain (chainType);
    parent.appendChild (chain, nullptr);
    chain.setProperty (numOfEffectsProperty, getNumSlots(), nullptr);

    for (int i = 0; i < getNumSlots(); ++i)
        slotAt (i)->writeChainEntry (chain.getOrCreateChildWithName (entryType ("effect", i), nullptr));
}

int EffectsHost::countStoredSlots (const juce::ValueTree& parent)
{
    // Not clamped to the loading limits: a missing layout reads as 0 here, where `storedSlotCount`
    // would say 1.
    return juce::jmax (0, (int) parent.getChildWithName (chainType)[numOfEffectsProperty]);
}

void EffectsHost::loadChainFrom (juce::ValueTree parent)
{
    auto chain = parent.getOrCreateChildWithName (chainType, nullptr);
    const auto n = storedSlotCount (chain);

    // When growing fails, no slot's selection has been touched yet.
    if (! growTo (n))
        return;

    for (int i = n; i < getNumSlots(); ++i)
        slotAt (i)->clearSelection();

    for (int i = n; --i >= 0;)
        slotAt (i)->readChainEntry (chain.getOrCreateChildWithName (entryType ("effect", i), nullptr));
}

void EffectsHost::saveSlotsTo (juce::ValueTree tree)
{
    tree.setProperty (numOfEffectsProperty, getNumSlots(), nullptr);

    // The count written above stays 0 for an empty chain, and `storedSlotCount` reads that as 1,
    // which matches the single entry written below.
    if (getNumSlots() == 0)
        addSlot();

    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (! lock.lockWasGained())
        return;

    for (int i = 0; i < getNumSlots(); ++i)
        slotAt (i)->writeSlotState (tree.getOrCreateChildWithName (entryType ("plugRef", i), nullptr));
}

void EffectsHost::loadSlotsFrom (juce::ValueTree tree)
{
    if (! growTo (storedSlotCount (tree)))
        return;

    // Slots beyond the stored count are read too, from entries created empty where the tree has
    // none.
    for (int i = 0; i < getNumSlots(); ++i)
        slotAt (i)->readSlotState (tree.getOrCreateChildWithName (entryType ("plugRef", i), nullptr));
}
