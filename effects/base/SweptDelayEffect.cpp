/*
 * Sets up what swept delay effects share: an inner sine generator whose rate becomes a parameter,
 * a delay core and a timer that grows the core's rings. The add functions append one parameter per
 * call, so a derived class fixes its parameter order by the order of its calls. A block hands the
 * play head on first, is then cut into chunks of at most the prepared size, and reaches the
 * derived processChunk. prepareInternal must run before the first block, because it sets that
 * size.
 */
#include "effects/base/SweptDelayEffect.h"

#include "effects/base/InnerProcessorState.h"
#include "effects/base/ModulatedDelayRings.h"

namespace
{
    constexpr float largestFeedback = 50.0f;
    constexpr float initialFeedback = 5.0f;

    constexpr float largestSpread = 200.0f;
    constexpr float initialSpread = 150.0f;

    constexpr float slowestHz = 0.1f;
    constexpr float fastestHz = 10.0f;
    constexpr float initialHzProportion = 0.1f;
}

SweptDelayEffect::SweptDelayEffect (const juce::String& displayName, int effectTypeNumber, int scopeCapacity)
    : ModulatedDelayEffect (displayName, effectTypeNumber)
{
    followPlayHead (lfoEffect);
    enabledParam.setUnitValue (1.0f);
    lfoEffect.lfo.setShape ((int) LfoShape::Sine);

    for (auto& fifo : scopeFifos)
        fifo.setSize (scopeCapacity);

    startTimer (ringGrowthCheckIntervalMs);
}

SweptDelayEffect::~SweptDelayEffect()
{
    // The callback uses core, a member that is destroyed before the juce::Timer base could stop
    // itself, so the timer has to stop here.
    stopTimer();
}

MidiParam* SweptDelayEffect::addFeedbackParameter()
{
    auto* feedback = addParameter (std::make_unique<MidiParam> ("Feedback", juce::NormalisableRange<float> (0.0f, largestFeedback)));
    feedback->setUnits ("%");
    feedback->setUnitValue (initialFeedback);
    return feedback;
}

MidiParam* SweptDelayEffect::addSpreadParameter()
{
    auto* spread = addParameter (std::make_unique<MidiParam> ("Spread", juce::NormalisableRange<float> (0.0f, largestSpread)));
    spread->setUnits ("%");
    spread->setUnitValue (initialSpread);
    return spread;
}

MidiParam* SweptDelayEffect::addRateParameter (const juce::NormalisableRange<float>& measures)
{
    auto* freq = addParameter (std::make_unique<MidiParam> ("Freq", lfoEffect.getEffectParameter (WaveGenProcessor::freqIndex)));
    freq->setName ("Freq");
    freq->setUnits ("Hz");
    freq->setFullRange (slowestHz, fastestHz);
    freq->setRange (slowestHz, fastestHz);
    // Set after the range, so that the proportion is taken over 0.1 to 10 Hz and not over the
    // range the linked parameter came with.
    freq->setNormalisedValue (initialHzProportion, true, 0.0);
    freq->setModeRange (ValueModeKind::Beat, measures);
    freq->setBeatQuantisation (commonBeatGrid);
    return freq;
}

//==============================================================================
void SweptDelayEffect::prepareInternal (double sampleRate, int maximumBlockSize)
{
    // At least 1, since this is also the chunk length, and a length of zero would take no samples
    // off a block.
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    core.prepare (sampleRate, preparedBlockSize, ModulatedDelayRings::reservedMeasureLength (sampleRate, shared->getCurrentPosition()));
    lfoEffect.prepareToPlay (sampleRate, preparedBlockSize);
}

void SweptDelayEffect::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    handPlayHeadOn();
    ModulatedDelayRings::forEachChunk (buffer, preparedBlockSize, [this] (auto& chunk) { processChunk (chunk); });
}

void SweptDelayEffect::restoreExtraState (juce::ValueTree tree)
{
    loadPluginState (lfoEffect, tree);
}

void SweptDelayEffect::saveExtraState (juce::ValueTree tree)
{
    appendPluginState (lfoEffect, tree);
}
