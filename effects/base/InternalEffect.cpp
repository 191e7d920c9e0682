/*
 * Sets up what internal effects have in common: buses, name and type number, a panel from one
 * program-wide maker, and the release of registered parameters on destruction.
 */
#include "effects/base/InternalEffect.h"

#include "effects/base/InnerProcessorState.h"
#include "base/shell/InstalledHook.h"
#include "params/model/ValueTreeStreamCheck.h"

namespace
{
    // As a local static the hook is constructed on first use, so a maker can be installed whatever
    // the order of static initialisation.
    InstalledHook<juce::Component* (InternalEffect&)>& panelMaker()
    {
        static InstalledHook<juce::Component* (InternalEffect&)> hook;
        return hook;
    }
}

void setEffectPanelMaker (EffectPanelMaker maker)
{
    panelMaker().install (std::move (maker));
}

InternalEffect::InternalEffect (const juce::String& name, int effectTypeNumber)
    : InternalEffect (name, effectTypeNumber, effectBuses())
{
}

InternalEffect::InternalEffect (const juce::String& name, int effectTypeNumber, const BusesProperties& buses)
    : InternalPlugin (buses),
      displayName (name),
      effectType (effectTypeNumber)
{
    uniqueId = effectTypeNumber;
}

InternalEffect::~InternalEffect()
{
    // The framework's parameter list owns the registered parameters and deletes them with the
    // processor; the array lets go of them here so that each is deleted exactly once.
    const auto registered = juce::jmin (parameters.size(), getParameters().size());
    // Registration follows the array's order, so the listed parameters come first in it: with 5 in
    // the array and 3 listed, indices 0 to 2 are let go undeleted and the last two stay with the
    // array.
    parameters.removeRange (0, registered, false);
}

juce::Component* InternalEffect::createPanel()
{
    const auto maker = panelMaker().get();
    return maker != nullptr ? maker (*this) : nullptr;
}

juce::AudioProcessor::BusesProperties InternalEffect::effectBuses()
{
    return BusesProperties().withInput ("In", juce::AudioChannelSet::stereo(), true)
                            .withOutput ("Out", juce::AudioChannelSet::stereo(), true);
}

