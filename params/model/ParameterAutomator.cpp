#include "params/model/ParameterAutomator.h"

#include "params/model/MidiParam.h"
#include "params/model/StateProperty.h"

namespace
{
    const juce::Identifier baseValueKey ("baseValue");
    const juce::Identifier enabledKey ("enabled");

    // A stored automation without a base swings around the middle of the range.
    constexpr float defaultBaseValue = 0.5f;
}

ParameterAutomator::ParameterAutomator (MidiParam* targetToMove)
    : target (targetToMove)
{
    if (target != nullptr)
        baseValue = target->getProportion();
}

ParameterAutomator::~ParameterAutomator()
{
    masterReference.clear();
}

void ParameterAutomator::setEnabled (bool shouldBeEnabled)
{
    if (enabled.exchange (shouldBeEnabled) == shouldBeEnabled)
        return;

    sendChangeMessage();
}

void ParameterAutomator::setBaseValue (float newBase) noexcept
{
    if (baseValue.load() != newBase)
        baseValue.store (newBase);
}

void ParameterAutomator::writeState (juce::ValueTree tree) const
{
    tree.setProperty (baseValueKey, (double) getBaseValue(), nullptr);
    tree.setProperty (enabledKey, isActive(), nullptr);
}

void ParameterAutomator::readState (const juce::ValueTree& tree)
{
    const auto shouldBeEnabled = StateProperty::readBool (tree, enabledKey, false);
    baseValue = juce::jlimit (0.0f, 1.0f, (float) StateProperty::readNumber (tree, baseValueKey, defaultBaseValue));
    setEnabled (shouldBeEnabled);
    sendChangeMessage();
}
