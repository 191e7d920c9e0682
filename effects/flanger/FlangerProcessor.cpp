#include "effects/flanger/FlangerProcessor.h"

#include "effects/base/InnerProcessorState.h"
#include "effects/base/ModulatedDelayRings.h"

#include <cmath>

namespace
{
    constexpr float shortestDepthMs = 0.025f;
    constexpr float longestDepthMs = 10.0f;
    constexpr float initialDepthMs = 8.0f;

    constexpr float largestFeedback = 50.0f;
    constexpr float initialFeedback = 5.0f;

    constexpr float slowestHz = 0.1f;
    constexpr float fastestHz = 10.0f;
    constexpr float initialHzProportion = 0.1f;

    /** The synced rate: 1/64 to 4 measures a cycle, half a measure at the middle of the control. */
    constexpr float shortestMeasures = 1.0f / 64.0f;
    constexpr float longestMeasures = 4.0f;
    constexpr float initialMeasures = 1.0f;
    const float measureSkew = std::log (0.5f) / std::log (0.12156863f);
    constexpr int commonBeatGrid = 5;

    constexpr float largestSpread = 200.0f;
    constexpr float initialSpread = 150.0f;
    constexpr float spreadDefaultProportion = 0.5f;

    /** Both the dry and the wet path are attenuated so that their sum keeps headroom. */
    constexpr float pathGain = 0.7f;

    /** The de-click coefficient's scale on the sweep rate in cycles per half sample rate. */
    constexpr float declickScale = 8192.0f;
}

FlangerProcessor::FlangerProcessor()
    : InternalEffect ("Flanger", effectTypeNumber)
{
    enabledParam.setUnitValue (1.0f);

    lfoEffect.lfo.setShape ((int) LfoShape::Sine);
    addParameters();

    lfoEffect.lfo.stereo = true;
    lfoEffect.lfo.stepMode = LfoStepMode::EventsOnly;

    for (auto& fifo : scopeFifos)
        fifo.setSize (1000);
}

void FlangerProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam))->setUnitValue (100.0f);

    auto* depth = addParameter (std::make_unique<MidiParam> ("Depth", lfoEffect.getEffectParameter (WaveGenProcessor::ampIndex)));
    depth->setName ("Depth");
    depth->setUnits ("ms");
    depth->setFullRange (shortestDepthMs, longestDepthMs);
    depth->setRange (shortestDepthMs, longestDepthMs);
    depth->setUnitValue (initialDepthMs);

    auto* feedback = addParameter (std::make_unique<MidiParam> ("Feedback", juce::NormalisableRange<float> (0.0f, largestFeedback)));
    feedback->setUnits ("%");
    feedback->setUnitValue (initialFeedback);

    auto* freq = addParameter (std::make_unique<MidiParam> ("Freq", lfoEffect.getEffectParameter (WaveGenProcessor::freqIndex)));
    freq->setName ("Freq");
    freq->setUnits ("Hz");
    freq->setFullRange (slowestHz, fastestHz);
    freq->setRange (slowestHz, fastestHz);
    freq->setNormalisedValue (initialHzProportion, true, 0.0);
    freq->setModeRange (ValueModeKind::Beat, juce::NormalisableRange<float> (shortestMeasures, longestMeasures, 0.0f, measureSkew));
    freq->setBeatQuantisation (commonBeatGrid);

    auto* warp = addParameter (std::make_unique<MidiParam> ("Warp", lfoEffect.getEffectParameter (WaveGenProcessor::warpIndex)));
    warp->setName ("Warp");

    auto* spread = addParameter (std::make_unique<MidiParam> ("Spread", juce::NormalisableRange<float> (0.0f, largestSpread)));
    spread->setUnits ("%");
    spread->setDefaultValue (spreadDefaultProportion, true);
    spread->setUnitValue (initialSpread);

    // Straight into the value object: the beat grid would not move a whole measure anyway.
    freq->getValueObject()->setValue (initialMeasures);
}

//==============================================================================
void FlangerProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    lfoEffect.setPlayHead (newPlayHead);
}

void FlangerProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    core.prepare (sampleRate, preparedBlockSize, ModulatedDelayRings::reservedMeasureLength (sampleRate, shared->getCurrentPosition()));
    lfoEffect.prepareToPlay (sampleRate, preparedBlockSize);
}

void FlangerProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (lfoEffect.getPlayHead() == nullptr)
        lfoEffect.setPlayHead (getPlayHead());

    ModulatedDelayRings::forEachChunk (buffer, preparedBlockSize, [this] (auto& chunk) { processChunk (chunk); });
}

void FlangerProcessor::updateRingLengths() noexcept
{
    // The rings only grow with the measure.
    const auto measure = shared->getSamplesPerMeasure();
    core.setRingLengths (juce::jmax (core.getDelayLength(), measure),
                         juce::jmax (core.getFeedbackLength(), measure / SweptFeedbackDelay::feedbackDivision));
}

void FlangerProcessor::processChunk (juce::AudioBuffer<float>& block)
{
    const auto n = block.getNumSamples();
    updateRingLengths();

    const auto feedback = getEffectParameter (feedbackIndex).getUnitValue() / 100.0f;
    const auto depth = (double) getEffectParameter (depthIndex).getUnitValue() * shared->getCurrentSampleRate() / 1000.0;

    lfoEffect.renderLfoBlock (n);
    core.writeInput (block);

    auto& modulation = lfoEffect.renderBuffer;
    modulation.applyGain (0, n, (float) depth);
    auto& wet = core.readWet (modulation, depth, n);

    auto& lfo = lfoEffect.lfo;
    const auto coefficient = lfo.effectiveIncrement.get() * lfo.getSampleRate() / juce::MathConstants<float>::pi
                                 / (float) getSampleRate() * declickScale;
    core.getSweep().declick (lfo, juce::jlimit (0.001f, 1.0f, coefficient), wet, n);

    core.feedBack (feedback, n);
    core.spread (2.0f * getEffectParameter (spreadIndex).getProportion(), n);
    core.advance (n);
    scopePhase = ModulatedDelayRings::feedScope (scopeFifos, wet, n, scopePhase, scopeDecimation);

    ModulatedDelayRings::mixOutput (block, wet, pathGain);

    if (! ModulatedDelayRings::isFinite (block))
    {
        core.clear();
        block.clear();
    }
}

//==============================================================================
void FlangerProcessor::restoreExtraState (juce::ValueTree tree)
{
    loadPluginState (lfoEffect, tree);
}

void FlangerProcessor::saveExtraState (juce::ValueTree tree)
{
    appendPluginState (lfoEffect, tree);
}
