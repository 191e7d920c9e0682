#include "effects/flanger/FlangerProcessor.h"

#include "effects/base/ModulatedDelayRings.h"

#include <cmath>

namespace
{
    constexpr float shortestDepthMs = 0.025f;
    constexpr float longestDepthMs = 10.0f;
    constexpr float initialDepthMs = 8.0f;

    /** The synced rate: 1/64 to 4 measures a cycle, half a measure at the middle of the control. */
    constexpr float shortestMeasures = 1.0f / 64.0f;
    constexpr float longestMeasures = 4.0f;
    constexpr float initialMeasures = 1.0f;
    const float measureSkew = std::log (0.5f) / std::log (0.12156863f);

    constexpr float spreadDefaultProportion = 0.5f;

    /** The scope keeps 1000 decimated samples per channel. */
    constexpr int scopeCapacity = 1000;

    /** Both the dry and the wet path are attenuated so that their sum keeps headroom. */
    constexpr float pathGain = 0.7f;

    /** The de-click coefficient's scale on the sweep rate in cycles per half sample rate. */
    constexpr float declickScale = 8192.0f;
}

FlangerProcessor::FlangerProcessor()
    : SweptDelayEffect ("Flanger", effectTypeNumber, scopeCapacity)
{

    addParameters();

    lfoEffect.lfo.stereo = true;
    lfoEffect.lfo.stepMode = LfoStepMode::EventsOnly;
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

    addFeedbackParameter();

    auto* freq = addRateParameter (juce::NormalisableRange<float> (shortestMeasures, longestMeasures, 0.0f, measureSkew));

    auto* warp = addParameter (std::make_unique<MidiParam> ("Warp", lfoEffect.getEffectParameter (WaveGenProcessor::warpIndex)));
    warp->setName ("Warp");

    addSpreadParameter()->setDefaultValue (spreadDefaultProportion, true);

    // Straight into the value object: the beat grid would not move a whole measure anyway.
    freq->getValueObject()->setValue (initialMeasures);
}

//==============================================================================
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
