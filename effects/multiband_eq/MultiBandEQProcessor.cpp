#include "effects/multiband_eq/MultiBandEQProcessor.h"

#include "effects/base/InternalEffectFactory.h"

namespace
{
    /** The band levels' range (dB); 0 dB sits at 0.8 of the control. */
    constexpr float lowestLevel = -80.0f;
    constexpr float highestLevel = 20.0f;
    constexpr float unityProportion = 0.8f;

    /** A level at or below this is silence. */
    constexpr float silentLevel = -100.0f;

    /** "Freq Lo" and "Freq Hi": the audible range, skewed towards the low end. */
    constexpr float lowestFrequency = 20.0f;
    constexpr float highestFrequency = 20000.0f;
    constexpr float frequencySkew = 0.3f;
    constexpr float initialFreqLo = 200.0f;
    constexpr float initialFreqHi = 8000.0f;
}

MultiBandEQProcessor::MultiBandEQProcessor()
    : InternalEffect ("MultiBand EQ", effectTypeNumber)
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam));

    for (const auto* name : { "Low", "Mid", "Mid Hi", "Hi" })
        addBandLevel (name);

    addUnusedFrequency ("Freq Lo", initialFreqLo);
    addUnusedFrequency ("Freq Hi", initialFreqHi);

    presetTracking = false;
    registerEffectParameters (*this);
}

void MultiBandEQProcessor::addBandLevel (const juce::String& name)
{
    auto* level = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (lowestLevel, highestLevel)));
    level->setRange (lowestLevel, highestLevel);
    level->setUnits ("dB");
    level->setSkewForCentre (0.0f);
    level->setDefaultValue (unityProportion, true);
    level->setUnitValue (0.0f);
}

void MultiBandEQProcessor::addUnusedFrequency (const juce::String& name, float value)
{
    const juce::NormalisableRange<float> range (lowestFrequency, highestFrequency, 0.0f, frequencySkew);
    auto* frequency = addParameter (std::make_unique<MidiParam> (name, range));
    frequency->setUnits ("Hz");
    frequency->setUnitValue (value);
}

//==============================================================================
void MultiBandEQProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    analyser.setPlayHead (newPlayHead);
}

void MultiBandEQProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    bands.prepare (sampleRate, maximumBlockSize);
    analyser.prepareToPlay (sampleRate, maximumBlockSize);
}

void MultiBandEQProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    for (int band = 0; band < MultiBandEQBands::numBands; ++band)
        bands.setBandLevel (band, linearLevel (band));

    bands.process (buffer);

    // The analyser's own frame would silence the block while it has no play head; its
    // measurement alone is what the spectrum view needs.
    analyser.processInternal (buffer, midi);
}

float MultiBandEQProcessor::linearLevel (int band) const noexcept
{
    const auto* parameter = ObjectWithParamArray::getParameter (lowIndex + band);

    if (parameter == nullptr)
        return 1.0f;

    return juce::Decibels::decibelsToGain (parameter->getUnitValue(), silentLevel);
}
