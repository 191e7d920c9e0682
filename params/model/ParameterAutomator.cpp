#include "params/model/ParameterAutomator.h"

#include "params/model/MeasureLength.h"
#include "params/model/MidiParam.h"
#include "params/model/StateProperty.h"

#include <cmath>

namespace
{
    const juce::Identifier baseValueKey ("baseValue");
    const juce::Identifier enabledKey ("enabled");
    const juce::Identifier phaseKey ("phase");
    const juce::Identifier skewKey ("skew");
    const juce::Identifier rangeKey ("range");
    const juce::Identifier rateKey ("rate");

    // A stored automation without a base swings around the middle of the range.
    constexpr float defaultBaseValue = 0.5f;

    // Half the range either way at first, one cycle per measure, an unwarped wave in phase.
    constexpr float defaultRange = 50.0f;
    constexpr float defaultRate = 1.0f;
    constexpr float defaultSkew = 0.0f;
    constexpr float defaultPhase = 0.0f;

    // A block without a tempo from its play head runs at this one.
    constexpr double fallbackTempo = 120.0;

    // The free rate in Hz; the automator counts its rate in measures, so this only bounds a
    // control that switches the rate to free mode.
    constexpr float slowestFreeRate = 0.1f;
    constexpr float fastestFreeRate = 10.0f;

    // Periods from a 1/64 note to four bars, with half a measure at the middle of the control.
    constexpr float shortestPeriod = 1.0f / 64.0f;
    constexpr float longestPeriod = 4.0f;
    constexpr float centrePeriod = 0.5f;

    // Shorter periods than this are no musical rate (and would divide by zero): they run at
    // this many cycles per second.
    constexpr double shortestMeasures = 1.0 / 256.0;
    constexpr double slowestCyclesPerSecond = 1.0 / 256.0;

    constexpr float percent = 100.0f;

    ParameterValueObject::Ptr makeSetting (float start, float end, float initial, const juce::String& units)
    {
        ParameterValueObject::Ptr object (new ParameterValueObject());
        object->setModeRange (ValueModeKind::Unquantised, { start, end }, false);
        object->setUnits (units);
        object->setValue (initial);
        return object;
    }

    ParameterValueObject::Ptr makeRateSetting()
    {
        ParameterValueObject::Ptr object (new ParameterValueObject());
        object->setValue (defaultRate);
        object->setUnits ("Hz");
        object->setCurrentRange (slowestFreeRate, fastestFreeRate);
        object->setModeRange (ValueModeKind::Beat, ParameterAutomator::periodRange(), false);
        object->setBeatQuantisation (ParameterAutomator::noteLengthQuantisation);
        return object;
    }

    /** A stored setting clamped into the setting's range; missing or unreadable gives fallback. */
    void readSetting (ParameterValueObject& setting, const juce::ValueTree& tree, const juce::Identifier& key, float fallback)
    {
        const auto& full = setting.getFullRange();
        const auto stored = StateProperty::readNumber (tree, key, fallback);
        setting.setValue ((float) juce::jlimit ((double) full.start, (double) full.end, stored));
    }
}

//==============================================================================
juce::NormalisableRange<float> ParameterAutomator::freeRateRange() noexcept
{
    return { slowestFreeRate, fastestFreeRate };
}

juce::NormalisableRange<float> ParameterAutomator::periodRange() noexcept
{
    const auto centreSkew = std::log (0.5f) / std::log ((centrePeriod - shortestPeriod) / (longestPeriod - shortestPeriod));
    return { shortestPeriod, longestPeriod, 0.0f, centreSkew };
}

ParameterAutomator::ParameterAutomator (MidiParam* targetToMove)
    : target (targetToMove),
      range (makeSetting (0.0f, percent, defaultRange, "%")),
      rate (makeRateSetting()),
      skew (makeSetting (-percent, percent, defaultSkew, "%")),
      phase (makeSetting (-180.0f, 180.0f, defaultPhase, juce::String::fromUTF8 ("\xc2\xb0")))
{
    generator.setShape ((int) LfoShape::Sine);

    if (target != nullptr)
        baseValue = target->getProportion();

    prepareGeneratorWhileInactive();

    rate->addListener (this);
    skew->addListener (this);
    phase->addListener (this);
}

ParameterAutomator::~ParameterAutomator()
{
    rate->removeListener (this);
    skew->removeListener (this);
    phase->removeListener (this);
    masterReference.clear();
}

//==============================================================================
void ParameterAutomator::setEnabled (bool shouldBeEnabled)
{
    if (enabled.load() == shouldBeEnabled)
        return;

    // Still inactive here, so no block can be running the generator.
    if (shouldBeEnabled)
        prepareGeneratorWhileInactive();

    enabled = shouldBeEnabled;

    if (shouldBeEnabled)
    {
        lastRunTime = juce::Time::currentTimeMillis();
        updateRate();
    }

    sendChangeMessage();
}

void ParameterAutomator::setBaseValue (float newBase) noexcept
{
    if (baseValue.load() != newBase)
        baseValue.store (newBase);
}

double ParameterAutomator::getTransportSampleRate() const noexcept
{
    const auto* transport = target != nullptr ? target->getTransportSource() : nullptr;
    return transport != nullptr ? transport->getCurrentSampleRate() : 0.0;
}

void ParameterAutomator::prepareGeneratorWhileInactive()
{
    const auto sampleRate = (float) getTransportSampleRate();

    if (isActive() || ! (sampleRate > 0.0f))
        return;

    if (! generator.isPrepared() || generator.getSampleRate() != sampleRate)
        generator.prepare (sampleRate);
}

//==============================================================================
double ParameterAutomator::cyclesPerSecond (double measures, double tempoInBpm, double beatsPerBar) noexcept
{
    if (! (measures >= shortestMeasures))
        return slowestCyclesPerSecond;

    return MeasureLength::measuresToHz (measures, tempoInBpm, beatsPerBar);
}

void ParameterAutomator::updateRate() noexcept
{
    const auto sampleRate = getTransportSampleRate();

    if (! (sampleRate > 0.0))
        return;

    const auto* transport = target->getTransportSource();
    const auto position = transport->getCurrentPosition();
    const auto signature = position.getTimeSignature();

    // cyclesPerSecond counts a missing tempo or signature (0 here) as 120 bpm in 4/4.
    const auto beatsPerBar = signature.hasValue() ? (double) signature->numerator : 0.0;
    const auto cps = cyclesPerSecond ((double) rate->getValue(), position.getBpm().orFallback (0.0), beatsPerBar);

    generator.setBaseIncrement ((1.0f / (float) sampleRate) * (float) cps * LfoPhase::twoPi);
    rateSampleRate = sampleRate;
}

void ParameterAutomator::process (int numSamples, juce::AudioPlayHead* playHead) noexcept
{
    if (target == nullptr || numSamples <= 0)
        return;

    auto blockTempo = fallbackTempo;

    if (playHead != nullptr)
        if (const auto position = playHead->getPosition())
            blockTempo = position->getBpm().orFallback (fallbackTempo);

    if (! std::isfinite (blockTempo))
        blockTempo = fallbackTempo;

    // A rate first computed before the device ran is computed again once the sample rate is known.
    if (blockTempo != tempo.load() || getTransportSampleRate() != rateSampleRate.load())
    {
        updateRate();
        tempo = blockTempo;
    }

    generator.advance (numSamples);
    const auto wave = generator.getCurrentValue();
    const auto swung = juce::jlimit (0.0f, 1.0f, getBaseValue() + range->getValue() / percent * (wave * 0.5f));

    lastRunTime = juce::Time::currentTimeMillis();
    target->setValueFromAutomation (target->applySkew (swung));
}

//==============================================================================
void ParameterAutomator::setPhaseTarget (float degrees) noexcept
{
    generator.setPhaseOffsetTarget (degrees * LfoPhase::pi / 180.0f);
}

void ParameterAutomator::valueObjectChanged (ParameterValueObject& changed)
{
    if (&changed == rate.get())
    {
        updateRate();
    }
    else if (&changed == skew.get())
    {
        generator.skew = skew->getValue() / percent;
    }
    else if (&changed == phase.get())
    {
        prepareGeneratorWhileInactive();
        setPhaseTarget (phase->getValue());
    }
}

//==============================================================================
void ParameterAutomator::writeState (juce::ValueTree tree) const
{
    tree.setProperty (baseValueKey, (double) getBaseValue(), nullptr);
    tree.setProperty (enabledKey, isActive(), nullptr);
    tree.setProperty (phaseKey, (double) phase->getValue(), nullptr);
    tree.setProperty (rangeKey, (double) range->getValue(), nullptr);
    tree.setProperty (rateKey, (double) rate->getValue(), nullptr);

    generator.writeState (tree);

    // The generator keeps its warp amount (-1..1) under the same key; the stored value is the
    // automator's per cent, from which reading derives the amount.
    tree.setProperty (skewKey, (double) skew->getValue(), nullptr);
}

void ParameterAutomator::readState (const juce::ValueTree& tree)
{
    const auto shouldBeEnabled = StateProperty::readBool (tree, enabledKey, false);
    baseValue = (float) juce::jlimit (0.0, 1.0, StateProperty::readNumber (tree, baseValueKey, defaultBaseValue));

    readSetting (*phase, tree, phaseKey, defaultPhase);
    readSetting (*skew, tree, skewKey, defaultSkew);
    readSetting (*range, tree, rangeKey, defaultRange);
    readSetting (*rate, tree, rateKey, defaultRate);

    generator.readState (tree);

    setEnabled (shouldBeEnabled);
    updateRate();

    // The wave follows the automator's own settings, whatever the generator's keys held.
    generator.skew = skew->getValue() / percent;
    setPhaseTarget (phase->getValue());
    sendChangeMessage();
}
