#pragma once

#include "plugin/frame/InternalPlugin.h"

/** The stored state of an effect that another effect owns as a member.

    A member's complete state ("Enabled", every parameter of its array and its extra state) is
    kept as a child of the owner's tree whose type is the member's name reduced to letters,
    digits and "_" ("LFO", "AutoFilter", "GraphicEqualizer").
*/
struct SubEffectState
{
    /** The child type a member's state is stored under. */
    static juce::Identifier getChildType (const InternalPlugin& subEffect);

    /** Builds the member's complete state and inserts it as the first child of tree. */
    static void writeSubEffectState (InternalPlugin& subEffect, juce::ValueTree tree);

    /** Restores the member from its child of tree; without such a child the member is left as
        it is.
    */
    static void readSubEffectState (InternalPlugin& subEffect, const juce::ValueTree& tree);
};
