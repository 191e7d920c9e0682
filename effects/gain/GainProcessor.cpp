/*
 * Converts the decibel setting to a linear factor once per block and carries the factor reached in
 * `previousGain`, so that the next block's ramp starts where this one ended.
 */
#include "effects/gain/GainProcessor.h"

#include "effects/base/InternalEffectFactory.h"

namespace
{
    constexpr float minimumDecibels = -100.0f;
    constexpr float maximumDecibels = 24.0f;

    // 0 dB as a linear proportion of the range, which hosts show as the default.
    constexpr float defaultProportion = 0.8064516f;

    enum ParameterIndex { gainIndex = 0 };
}

GainProcessor::GainProcessor()
    : InternalEffect ("Gain", effectTypeNumber)
{
    auto* gain = addParameter (std::make_unique<MidiParam> ("Gain", juce::NormalisableRange<float> (minimumDecibels, maximumDecibels)));
    gain->setUnits ("dB");
    gain->setRange (minimumDecibels, maximumDecibels);
    gain->setSkewForCentre (0.0f);
    gain->setDefaultValue (defaultProportion, true);
    gain->setUnitValue (0.0f);

    registerEffectParameters (*this);
}

void GainProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto decibels = ObjectWithParamArray::getParameter (gainIndex)->getUnitValue();
    // 10^(dB / 20): 20 dB gives 10. The lowest setting is special-cased because the formula would
    // give 0.00001 there, not true silence.
    const auto target = decibels > minimumDecibels ? std::pow (10.0, decibels * 0.05) : 0.0;

    buffer.applyGainRamp (0, buffer.getNumSamples(), (float) previousGain, (float) target);
    // Stored only after the ramp has used the old value; otherwise each change would be a step.
    previousGain = target;
}
