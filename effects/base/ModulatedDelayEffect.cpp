/*
 * Passes the effect's play head on to its registered inner processors, which are held as plain
 * pointers and not owned.
 */
#include "effects/base/ModulatedDelayEffect.h"

void ModulatedDelayEffect::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    for (auto* inner : playHeadFollowers)
        inner->setPlayHead (newPlayHead);
}

void ModulatedDelayEffect::followPlayHead (juce::AudioProcessor& inner)
{
    playHeadFollowers.addIfNotAlreadyThere (&inner);
}

void ModulatedDelayEffect::handPlayHeadOn()
{
    // Inner processors that already have a play head keep it.
    for (auto* inner : playHeadFollowers)
        if (inner->getPlayHead() == nullptr)
            inner->setPlayHead (getPlayHead());
}
