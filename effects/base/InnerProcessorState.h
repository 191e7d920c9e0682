#pragma once

#include "plugin/frame/InternalPlugin.h"

/** The state of an effect's inner processor (a stage another effect owns), stored as a child of
    the owner's state tree whose type is the inner processor's display name reduced to letters,
    digits and "_".

    The inner tree holds each parameter's value state and what the inner processor adds in its
    `saveExtraState`. Both operations run on the caller's thread.
*/
juce::Identifier innerStateType (const juce::AudioProcessor& inner);

/** Builds the inner processor's state and inserts it as the first child of tree, so a processor
    saved later comes before one saved earlier.
*/
void appendPluginState (InternalPlugin& inner, juce::ValueTree tree);

/** Loads the inner processor from tree's child of its type; without one nothing changes. */
void loadPluginState (InternalPlugin& inner, juce::ValueTree tree);
