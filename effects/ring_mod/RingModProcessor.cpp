/*
 * Multiplies the input by an internally generated carrier and passes the product through up to
 * three inner effects. processInternal cuts a block into chunks that fit the prepared buffers; for
 * every chunk the carrier is rendered first, then the product is formed, the sections run in place
 * and the scope is fed. The carrier buffer has to stay untouched until the scope has read it. The
 * constructor sets up the carrier, builds this effect's parameters from those of the inner effects
 * and then gives the sections their starting values. Saving and loading pass through the same four
 * inner effects.
 */
#include "effects/ring_mod/RingModProcessor.h"

#include "effects/base/InnerProcessorState.h"
#include "effects/base/ModulatedDelayRings.h"

#include <cmath>

namespace
{
    /** The carrier's synced rate: 1/256 to 2 measures, a quarter measure at the middle. */
    constexpr float shortestMeasures = 1.0f / 256.0f;
    constexpr float longestMeasures = 2.0f;
    // The literal is where a quarter measure lies in the linear range: (1/4 - 1/256) / (2 - 1/256)
    // = 0.1233. The skew of about 0.331 moves that point to the middle of the control, so the
    // literal has to be recomputed when either end of the range changes.
    const float measureSkew = std::log (0.5f) / std::log (0.12328767f);
    constexpr int carrierBeatGrid = 3;

    /** The carrier mixes its own corrections, keeping this many overtones. */
    constexpr float carrierDeclickFactor = 8.0f;

    constexpr int initialCarrierLength = 1000;
    // With one sample kept out of 16, 512 entries stand for 8192 samples of audio.
    constexpr int scopeCapacity = 512;

    /** What the RingMod sets in its sections beyond their own constructors. */
    constexpr float flangerFeedbackProportion = 0.2f;
    constexpr float flangerDepthProportion = 0.03f;
    constexpr float flangerSpread = 1.0f;
    constexpr float filterResonance = 1.2f;
    constexpr float chorusDepthProportion = 0.66f;

    /** The section's mix level reaches its target within one block. */
    constexpr double mixRampSeconds = 0.01;
}

RingModProcessor::RingModProcessor()
    : ModulatedDelayEffect ("RingMod", effectTypeNumber)
{
    followPlayHead (carrier);

    for (auto& section : sections)
        followPlayHead (section.effect);

    carrierBuffer.setSize (2, initialCarrierLength);
    configureCarrier();
    addParameters();
    configureSections();

    scopeFifo.setSize (scopeCapacity);
    enabledParam.setUnitValue (0.0f);
}

void RingModProcessor::configureCarrier()
{
    carrier.setupAsAudioOscillator();
    carrier.lfo.setShape ((int) LfoShape::Sine);
    carrier.lfo.stereo = true;

    auto& freq = carrier.getEffectParameter (WaveGenProcessor::freqIndex);
    // The range is set for the Beat mode alone, as the limits are in measures.
    freq.setModeRange (ValueModeKind::Beat, juce::NormalisableRange<float> (shortestMeasures, longestMeasures, 0.0f, measureSkew));
    freq.setBeatQuantisation (carrierBeatGrid);
    carrier.lfo.blepOvertoneDepth = carrierDeclickFactor;
}

// The order of the link calls has to match ParameterIndex, from Enabled at 0 to Filter Res at 18.
// restoreExtraState, for example, looks up Flanger F at 9 and Chorus F at 13.
void RingModProcessor::addParameters()
{
    const auto link = [this] (const char* name, MidiParam& source)
    {
        auto* parameter = addParameter (std::make_unique<MidiParam> (name, source));
        parameter->setName (name);
        return parameter;
    };

    link ("Enabled", enabledParam);
    link ("Mix", mixParam);
    link ("Freq", carrier.getEffectParameter (WaveGenProcessor::freqIndex));
    link ("Skew", carrier.getEffectParameter (WaveGenProcessor::warpIndex));
    link ("Phase", carrier.getEffectParameter (WaveGenProcessor::phaseIndex));
    link ("Tone", carrier.getEffectParameter (WaveGenProcessor::toneIndex));
    link ("Tone Depth", carrier.getEffectParameter (WaveGenProcessor::toneDepthIndex));

    link ("Flanger Enable", flanger.enabledParam);
    link ("Flanger Mix", flanger.getEffectParameter (FlangerProcessor::mixIndex));
    link ("Flanger F", flanger.getEffectParameter (FlangerProcessor::freqIndex))->setBeatQuantisation (carrierBeatGrid);
    link ("Flanger Feedback", flanger.getEffectParameter (FlangerProcessor::feedbackIndex));

    link ("Chorus Enable", chorus.enabledParam);
    link ("Chorus Mix", chorus.getEffectParameter (ChorusProcessor::mixIndex));
    link ("Chorus F", chorus.getEffectParameter (ChorusProcessor::freqIndex));
    link ("Chorus Depth", chorus.getEffectParameter (ChorusProcessor::depthIndex));

    link ("Filter Enable", filter.enabledParam);
    link ("Filter Mix", filter.getEffectParameter (AutoFilterProcessor::mixIndex));
    link ("Filter F", filter.getEffectParameter (AutoFilterProcessor::freqIndex));
    link ("Filter Res", filter.getEffectParameter (AutoFilterProcessor::resIndex));
}

void RingModProcessor::configureSections()
{
    flanger.getEffectParameter (FlangerProcessor::mixIndex).setNormalisedValue (1.0f, true, 0.0);
    flanger.getEffectParameter (FlangerProcessor::feedbackIndex).setNormalisedValue (flangerFeedbackProportion, true, 0.0);
    // Flanger depth and spread, like the chorus's stereo switch below, have no entry among this
    // effect's own parameters, so their starting values come from here.
    flanger.getEffectParameter (FlangerProcessor::depthIndex).setNormalisedValue (flangerDepthProportion, true, 0.0);
    flanger.getEffectParameter (FlangerProcessor::spreadIndex).setUnitValue (flangerSpread);

    filter.getEffectParameter (AutoFilterProcessor::mixIndex).setNormalisedValue (1.0f, true, 0.0);
    filter.getEffectParameter (AutoFilterProcessor::resIndex).setUnitValue (filterResonance);

    chorus.getEffectParameter (ChorusProcessor::stereoIndex).setUnitValue (1.0f);
    chorus.getEffectParameter (ChorusProcessor::depthIndex).setNormalisedValue (chorusDepthProportion, true, 0.0);

    // The sections are parts of the ring modulator, never presets of their own.
    for (auto& section : sections)
    {
        // runSection skips a switched-off section, so a new effect starts as the bare product of
        // input and carrier.
        section.effect.enabledParam.setUnitValue (0.0f);
        section.effect.presetTracking = false;
    }
}

//==============================================================================
void RingModProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    // At least 1, because this is also the chunk length in processInternal. The three buffers get
    // the same length, so a chunk always fits them.
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    carrierBuffer.setSize (2, preparedBlockSize);
    workBuffer.setSize (2, preparedBlockSize);
    sectionDry.setSize (2, preparedBlockSize);
    carrier.prepareToPlay (sampleRate, preparedBlockSize);

    for (auto& section : sections)
    {
        section.effect.prepareToPlay (sampleRate, preparedBlockSize);
        section.mixLevel.reset (sampleRate, mixRampSeconds);
        // Starts the level at the section's current mix, so the first block after preparation does
        // not fade in from another value.
        section.mixLevel.setCurrentAndTargetValue (section.effect.mixParam.getProportion());
    }
}

void RingModProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    handPlayHeadOn();
    ModulatedDelayRings::forEachChunk (buffer, preparedBlockSize, [this, &midi] (auto& chunk) { processChunk (chunk, midi); });
}

void RingModProcessor::processChunk (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    const auto n = block.getNumSamples();
    // A block without channels still counts as one here, so the carrier, the sections and the
    // scope keep running on silence.
    const auto channels = juce::jlimit (1, 2, block.getNumChannels());

    // The carrier is rendered in stereo even for a mono block; the views share the members' memory
    // and merely shorten it to this chunk.
    juce::AudioBuffer<float> carrierView (carrierBuffer.getArrayOfWritePointers(), 2, n);
    juce::AudioBuffer<float> work (workBuffer.getArrayOfWritePointers(), channels, n);
    carrier.processBlock (carrierView, midi);

    for (int c = 0; c < channels; ++c)
    {
        if (c < block.getNumChannels())
            work.copyFrom (c, 0, block, c, 0, n);
        else
            work.clear (c, 0, n);

        // Sample by sample product: an input of 0.5 and a carrier of -0.8 give -0.4, and a carrier
        // of 0 gives silence.
        juce::FloatVectorOperations::multiply (work.getWritePointer (c), carrierView.getReadPointer (c), n);
    }

    for (auto& section : sections)
        runSection (section, work, midi);

    feedScope (work, n);

    // Channels beyond the second are left as they came in, and a block without channels gets
    // nothing back.
    for (int c = 0; c < juce::jmin (channels, block.getNumChannels()); ++c)
        block.copyFrom (c, 0, work, c, 0, n);
}

void RingModProcessor::runSection (Section& section, juce::AudioBuffer<float>& work, juce::MidiBuffer& midi)
{
    auto& effect = section.effect;

    // A skipped section leaves the work buffer unchanged and does not advance its effect or its
    // mix level.
    if (effect.enabledParam.getValueObject() == nullptr || effect.enabledParam.getUnitValue() == 0.0f)
        return;

    // The section works in place, so its input is copied first for the crossfade. One buffer
    // serves all three sections because they run one after another.
    juce::AudioBuffer<float> dry (sectionDry.getArrayOfWritePointers(), work.getNumChannels(), work.getNumSamples());

    for (int c = 0; c < work.getNumChannels(); ++c)
        dry.copyFrom (c, 0, work, c, 0, work.getNumSamples());

    effect.processBlock (work, midi);
    // The target is read anew for every chunk, and the level carries its position over to the next
    // one.
    WetDryCrossfade::apply (work, dry, section.mixLevel, effect.mixParam.getProportion());
}

void RingModProcessor::feedScope (const juce::AudioBuffer<float>& work, int n) noexcept
{
    const auto* product = work.getReadPointer (0);
    const auto* carried = carrierBuffer.getReadPointer (0);

    for (int i = scopePhase; i < n; i += scopeDecimation)
    {
        // The carrier is added so that the scope still shows it when the input is silent.
        const auto sample = product[i] + carried[i];
        scopeFifo.write (&sample, 1);
    }

    // Carries the spacing of 16 across chunks. From phase 0, 100 samples yield indices 0 to 96,
    // and -100 % 16 is -4, which becomes 12: the next pick is sample 112 overall. The second
    // modulo is needed because the remainder of a negative number is negative in C++. A chunk
    // shorter than the phase just counts it down, from 12 to 7 after 5 samples.
    scopePhase = ((scopePhase - n) % scopeDecimation + scopeDecimation) % scopeDecimation;
}

//==============================================================================
void RingModProcessor::saveExtraState (juce::ValueTree tree)
{
    appendPluginState (carrier, tree);
    appendPluginState (flanger, tree);
    appendPluginState (chorus, tree);
    appendPluginState (filter, tree);
}

void RingModProcessor::restoreExtraState (juce::ValueTree tree)
{
    // Loading comes before the clamping below, since the stored rates only arrive with the
    // sections' states.
    loadPluginState (carrier, tree);
    loadPluginState (flanger, tree);
    loadPluginState (chorus, tree);
    loadPluginState (filter, tree);

    // A stored rate outside its mode's range comes back clamped.
    for (auto index : { flangerFreqIndex, chorusFreqIndex })
    {
        auto& parameter = getEffectParameter (index);

        if (auto* object = parameter.getValueObject())
        {
            const auto full = object->getFullRange();
            parameter.setRange (full.start, full.end);

            // The range call leaves the value alone when the range is already the full one.
            object->setValue (juce::jlimit (full.start, full.end, object->getValue()));
        }
    }

    // Views refresh from the loaded sections; the message is posted, so any thread may load.
    sendChangeMessage();
}
