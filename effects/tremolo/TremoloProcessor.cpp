#include "effects/tremolo/TremoloProcessor.h"

#include "plugin/frame/SubEffectState.h"

namespace
{
    /** Depth a new tremolo starts with (%). */
    constexpr float initialDepth = 8.0f;

    /** The rate a new tremolo starts with: a tenth of a measure (5 Hz at 120 bpm in 4/4). */
    constexpr float initialMeasures = 0.1f;

    /** The Hz range and starting position of "Freq" before it switches to measures. */
    constexpr float slowestHz = 0.1f;
    constexpr float fastestHz = 10.0f;
    constexpr float initialHzProportion = 0.1f;

    /** The measure range of "Freq", skewed so that a quarter measure sits at the middle. */
    constexpr float shortestMeasures = 1.0f / 256.0f;
    constexpr float longestMeasures = 0.5f;
    constexpr float measureSkew = 0.9887238f;

    /** The beat grid offered with the rate: the common note lengths. */
    constexpr int commonBeatGrid = 5;

    /** The gain is the mean of the unmodulated and the modulated signal. */
    constexpr float halfGain = 0.5f;
}

TremoloProcessor::TremoloProcessor()
    : InternalEffect ("Tremolo", typeId)
{
    enabledParam.setUnitValue (1.0f);

    configureOscillator();
    addParameters();
}

void TremoloProcessor::configureOscillator()
{
    auto& lfo = lfoEffect.lfo;
    lfo.setShape ((int) LfoShape::Sine);
    lfo.stepMode = LfoStepMode::BandLimited;
    MinBlepBuffer::buildTables();
    lfo.stereo = false;
}

void TremoloProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam));

    auto* depth = addParameter (std::make_unique<MidiParam> ("Depth", lfoEffect.getEffectParameter (WaveGenProcessor::ampIndex)));
    depth->setName ("Depth");
    depth->setUnits ("%");
    depth->setRange (0.0f, 100.0f);
    depth->setUnitValue (initialDepth);

    auto* freq = addParameter (std::make_unique<MidiParam> ("Freq", lfoEffect.getEffectParameter (WaveGenProcessor::freqIndex)));
    freq->setName ("Freq");
    freq->setUnits ("Hz");
    freq->setRange (slowestHz, fastestHz);
    freq->setNormalisedValue (initialHzProportion, true, 0.0);
    freq->setModeRange (ValueModeKind::Beat, juce::NormalisableRange<float> (shortestMeasures, longestMeasures, 0.0f, measureSkew));
    freq->setBeatQuantisation (commonBeatGrid);

    addParameter (std::make_unique<MidiParam> ("Skew", lfoEffect.getEffectParameter (WaveGenProcessor::warpIndex)));

    // Straight into the value object: the beat grid would move a tenth of a measure.
    depth->setUnitValue (initialDepth);
    freq->getValueObject()->setValue (initialMeasures);
}

//==============================================================================
void TremoloProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    lfoEffect.setPlayHead (newPlayHead);
}

void TremoloProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    lfoEffect.prepareToPlay (sampleRate, maximumBlockSize);
}

void TremoloProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    // Every block while the song plays, so that the phase follows the bar.
    lfoEffect.syncToSongPosition (shared->getCurrentPosition());

    if (lfoEffect.getPlayHead() == nullptr)
        lfoEffect.setPlayHead (getPlayHead());

    lfoEffect.renderLfoBlock (numSamples);

    const auto depth = getEffectParameter (depthIndex).getProportion();
    auto& gain = lfoEffect.renderBuffer;

    for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
    {
        auto* g = gain.getWritePointer (channel);
        juce::FloatVectorOperations::add (g, 1.0f - depth, numSamples);
        juce::FloatVectorOperations::multiply (g, halfGain, numSamples);
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), g, numSamples);
    }
}

//==============================================================================
void TremoloProcessor::restoreExtraState (juce::ValueTree tree)
{
    SubEffectState::readSubEffectState (lfoEffect, tree);
}

void TremoloProcessor::saveExtraState (juce::ValueTree tree)
{
    SubEffectState::writeSubEffectState (lfoEffect, tree);
}
