/*
 * Writes and reads an owned effect's state as one child of the owner's tree, with getChildType
 * giving both directions the same key.
 */
#include "plugin/frame/SubEffectState.h"

juce::Identifier SubEffectState::getChildType (const InternalPlugin& subEffect)
{
    // Two members whose names reduce to the same text would share one child type.
    const auto reduced = MidiLearner::filterIdentifier (subEffect.getName());

    // An identifier cannot be empty; a member without a usable name still gets a child.
    return reduced.isNotEmpty() ? juce::Identifier (reduced) : juce::Identifier ("Plugin");
}

void SubEffectState::writeSubEffectState (InternalPlugin& subEffect, juce::ValueTree tree)
{
    juce::ValueTree child (getChildType (subEffect));
    const ObjectWithParamArray& parameters = subEffect;

    subEffect.enabledParam.writeValueState (child);

    for (int index = 0; index < parameters.getNumParameters(); ++index)
        parameters.getParameter (index)->writeValueState (child);

    subEffect.saveExtraState (child);
    // A ValueTree is a handle to shared data, so the by-value tree still changes the caller's. At
    // index 0 the new child is also the first that getChildWithName finds, ahead of an older one
    // of its type.
    tree.addChild (child, 0, nullptr);
}

void SubEffectState::readSubEffectState (InternalPlugin& subEffect, const juce::ValueTree& tree)
{
    const auto child = tree.getChildWithName (getChildType (subEffect));

    if (! child.isValid())
        return;

    const ObjectWithParamArray& parameters = subEffect;

    subEffect.enabledParam.readValueState (child);

    for (int index = 0; index < parameters.getNumParameters(); ++index)
        parameters.getParameter (index)->readValueState (child);

    subEffect.restoreExtraState (child);
}
