/*
 * Turns each chunk into a delayed copy whose delay is swept by the inner LFO. The tempo sets the
 * ring lengths first, the depth is then limited to what those rings can hold, and the LFO wave
 * scaled by that depth steers the read. The delay core keeps its state between chunks, so its
 * calls must stay in order, ending with the advance.
 */
#include "effects/vibrato/VibratoProcessor.h"

#include "effects/base/ModulatedDelayRings.h"
#include "params/model/MeasureLength.h"

#include <cmath>

namespace
{
    constexpr float shortestDepthMs = 0.05f;
    constexpr float longestDepthMs = 10.0f;
    constexpr float initialDepthMs = 5.0f;

    /** The synced depth: 1/256 to 1/2 measure, a quarter measure at the middle of the control. */
    constexpr float shortestDepthMeasures = 1.0f / 256.0f;
    constexpr float longestDepthMeasures = 0.5f;
    // A quarter measure lies (0.25 - 1/256) / (0.5 - 1/256) = 0.496063 of the way up the range;
    // raised to this skew it becomes 0.5.
    const float depthMeasureSkew = std::log (0.5f) / std::log (0.496063f);

    constexpr float shortestMeasures = 1.0f / 64.0f;
    constexpr float longestMeasures = 2.0f;

    constexpr float initialMeasures = 0.25f;

    /** The scope keeps half a second at 10:1 decimation. */
    constexpr int scopeCapacity = 512;
}

VibratoProcessor::VibratoProcessor()
    : SweptDelayEffect ("Vibrato", effectTypeNumber, scopeCapacity)
{
    lfoEffect.lfo.stepMode = LfoStepMode::BandLimited;
    addParameters();
    lfoEffect.lfo.stereo = false;
}

// The order of the additions has to follow ParameterIndex.
void VibratoProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam))->setName ("Mix");

    auto* depth = addParameter (std::make_unique<MidiParam> ("Depth", juce::NormalisableRange<float> (shortestDepthMs, longestDepthMs)));
    depth->setUnits ("ms");
    depth->setUnitValue (initialDepthMs);
    depth->setModeRange (ValueModeKind::Beat, juce::NormalisableRange<float> (shortestDepthMeasures, longestDepthMeasures, 0.0f, depthMeasureSkew));
    depth->setBeatQuantisation (commonBeatGrid);
    depth->getValueObject()->setValue (initialMeasures);

    addFeedbackParameter();

    auto* freq = addRateParameter (juce::NormalisableRange<float> (shortestMeasures, longestMeasures));
    freq->getValueObject()->setValue (initialMeasures);

    addParameter (std::make_unique<MidiParam> ("Skew", lfoEffect.getEffectParameter (WaveGenProcessor::warpIndex)))->setName ("Skew");

    addSpreadParameter();
}

//==============================================================================
int VibratoProcessor::currentMeasure (int n) const noexcept
{
    // A measure too short to hold a sweep and a block (no usable tempo) counts as the fallback.
    const auto measure = shared->getSamplesPerMeasure();
    return measure > 4 * n ? measure : MeasureLength::fallbackSamplesPerMeasure;
}

double VibratoProcessor::depthInSamples (int measureLength, int n) const noexcept
{
    // At 48 kHz, 5 ms are 240 samples; a quarter of a 96000-sample measure is 24000.
    const auto& depth = getEffectParameter (depthIndex);
    const auto value = (double) depth.getUnitValue();
    const auto samples = depth.getUnits() == "meas" ? value * measureLength
                                                     : value * getSampleRate() / 1000.0;

    // The read reaches back up to twice the depth plus a block: it must stay inside the ring.
    const auto largest = (juce::jmin (measureLength, core.getReservedDelayLength()) - n - 1) / 2.0;
    // For 96000 samples of delay and a block of 512 the limit is 47743.5, so half a measure,
    // 48000, is cut slightly. The inner jmax keeps the upper limit from falling below zero when
    // the block nearly fills the ring.
    return juce::jlimit (0.0, juce::jmax (0.0, largest), samples);
}

void VibratoProcessor::processChunk (juce::AudioBuffer<float>& block)
{
    const auto n = block.getNumSamples();
    const auto measure = currentMeasure (n);
    // Comes before depthInSamples, which reads the delay length set here. The second length never
    // drops below one block.
    core.setRingLengths (measure, juce::jmax (n, measure / SweptFeedbackDelay::feedbackDivision));

    const auto feedback = getEffectParameter (feedbackIndex).getUnitValue() / 100.0f;
    const auto depth = depthInSamples (core.getDelayLength(), n);

    lfoEffect.renderLfoBlock (n);
    core.writeInput (block);

    auto& modulation = lfoEffect.renderBuffer;
    // Scales the LFO's own buffer in place, turning the wave into offsets in samples.
    modulation.applyGain (0, n, (float) depth);
    auto& wet = core.readWet (modulation, depth, n);

    // Feedback is handled before the spread, and the position advances only when both are done.
    core.feedBack (feedback, n);
    core.spread (getEffectParameter (spreadIndex).getUnitValue() / 100.0f, n);
    core.advance (n);

    // Even channels take the left wet signal, odd ones the right.
    for (int c = 0; c < block.getNumChannels(); ++c)
        block.copyFrom (c, 0, wet, c % 2, 0, n);

    // A non-finite sample would keep circulating through the feedback, so the rings are emptied as
    // well as the output.
    if (! ModulatedDelayRings::isFinite (block))
    {
        core.clear();
        block.clear();
    }

    // The phase is carried over so that decimation continues evenly across chunk borders.
    scopePhase = ModulatedDelayRings::feedScope (scopeFifos, block, n, scopePhase, scopeDecimation);
}
