#pragma once

#include "plugin/frame/InternalPlugin.h"

/** The frame every internal effect is built on: a stereo "In"/"Out" processor (or one with
    buses of its own, such as a side-chain input) that reports its effect type number as its
    unique id and its own display name.

    An effect appends its parameters to the parameter array in the order of its table and then
    calls `registerEffectParameters`, which hands each one to the framework's parameter list. From
    then on that list owns them; the array only indexes them (see the destructor).

    The container (`InternalPlugin`) runs the block frame; an effect overrides `prepareInternal`,
    `processInternal` and, where it keeps more than its parameters, `saveExtraState` and
    `restoreExtraState`.
*/
class InternalEffect  : public InternalPlugin
{
public:
    InternalEffect (const juce::String& displayName, int effectTypeNumber);

    /** An effect with buses of its own, such as one with a side-chain input. */
    InternalEffect (const juce::String& displayName, int effectTypeNumber, const BusesProperties& buses);
    ~InternalEffect() override;

    const juce::String getName() const override               { return displayName; }
    int getEffectType() const noexcept                         { return effectType; }

    /** Effects have no panel of their own yet. */
    juce::Component* createPanel() override                    { return nullptr; }

    void prepareInternal (double, int) override {}

    /** The stereo in and out buses every effect is built with. */
    static BusesProperties effectBuses();

private:
    friend void registerEffectParameters (InternalEffect&);

    const juce::String displayName;
    const int effectType;

    JUCE_DECLARE_NON_COPYABLE (InternalEffect)
};
