#pragma once

#include "plugin/frame/InternalPlugin.h"

#include <functional>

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

    /** The effect's own panel from the installed panel maker (see `setEffectPanelMaker`),
        owned by the caller; none when no maker is installed or it has no panel for this effect.
    */
    juce::Component* createPanel() override;

    void prepareInternal (double, int) override {}

    /** The stereo in and out buses every effect is built with. */
    static BusesProperties effectBuses();

private:
    friend void registerEffectParameters (InternalEffect&);

    const juce::String displayName;
    const int effectType;

    JUCE_DECLARE_NON_COPYABLE (InternalEffect)
};

/** Makes an effect's panel, or none; the caller owns what it returns. */
using EffectPanelMaker = std::function<juce::Component* (InternalEffect&)>;

/** Installs the maker every effect's `createPanel` asks. The panels are views, a higher layer
    than the effects: the program's start-up code installs them (`installEffectPanels`). An
    empty maker uninstalls.
*/
void setEffectPanelMaker (EffectPanelMaker maker);
