#include "effects/base/InternalEffect.h"

#include "effects/base/InnerProcessorState.h"
#include "params/model/ValueTreeStreamCheck.h"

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
    parameters.removeRange (0, registered, false);
}

juce::AudioProcessor::BusesProperties InternalEffect::effectBuses()
{
    return BusesProperties().withInput ("In", juce::AudioChannelSet::stereo(), true)
                            .withOutput ("Out", juce::AudioChannelSet::stereo(), true);
}

