/*
 * Saves an inner plugin's parameters and extra state as one child of the caller's tree and loads
 * them back, finding that child by a type derived from the plugin's name, so both calls need the
 * same name.
 */
#include "effects/base/InnerProcessorState.h"

namespace
{
    // A name with none of these characters still needs a valid tree type.
    const juce::Identifier unnamedType ("unnamed");
}

juce::Identifier innerStateType (const juce::AudioProcessor& inner)
{
    // Drops spaces and punctuation: "Auto Filter-2" and "AutoFilter 2" both become "AutoFilter2"
    // and share a type.
    const auto reduced = inner.getName().retainCharacters ("abcdefghijklmnopqrstuvwxyz"
                                                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                           "0123456789_");
    return reduced.isEmpty() ? unnamedType : juce::Identifier (reduced);
}

void appendPluginState (InternalPlugin& inner, juce::ValueTree tree)
{
    juce::ValueTree state (innerStateType (inner));

    const ObjectWithParamArray& array = inner;

    for (int i = 0; i < array.getNumParameters(); ++i)
        array.getParameter (i)->writeValueState (state);

    inner.saveExtraState (state);
    // Inserted at the front, so among children of one type the load finds the latest added.
    tree.addChild (state, 0, nullptr);
}

void loadPluginState (InternalPlugin& inner, juce::ValueTree tree)
{
    auto state = tree.getChildWithName (innerStateType (inner));

    if (! state.isValid())
        return;

    const ObjectWithParamArray& array = inner;

    for (int i = 0; i < array.getNumParameters(); ++i)
        array.getParameter (i)->readValueState (state);

    // Comes after the parameters because a restore may read them, as AutoFilterProcessor's does
    // with "Freq" and "Res".
    inner.restoreExtraState (state);
}
