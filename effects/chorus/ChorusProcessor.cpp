/*
 * Delays the input through a ring, reads it back at a delay swept by an inner wave generator, and
 * mixes both paths. The constructor lays out the parameters, two of them built on the generator's
 * own; `prepareInternal` then sizes the ring and the wet buffer and must run before audio does.
 * Each buffer is cut into chunks that fit the wet buffer: a chunk is written to the ring, read
 * back swept, de-clicked and mixed, and the write position moves on afterwards. The sweep's state
 * is published to atomics after the chunks, for readers outside the audio thread.
 */
#include "effects/chorus/ChorusProcessor.h"

#include "dsp/blocks/RingBufferRoutines.h"
#include "effects/base/InnerProcessorState.h"
#include "effects/base/ModulatedDelayRings.h"

#include <cmath>

namespace
{
    constexpr float slowestHz = 0.1f;
    constexpr float fastestHz = 10.0f;

    /** The synced rate: 1/8 to 2 measures a cycle, half a measure at the middle of the control. */
    constexpr float shortestMeasures = 1.0f / 8.0f;
    constexpr float longestMeasures = 2.0f;
    constexpr float initialMeasures = 0.25f;
    // This skew maps the middle of the control to 0.2 of the range: 0.125 + 0.2 × 1.875 = 0.5
    // measures.
    const float measureSkew = std::log (0.5f) / std::log (0.2f);
    constexpr int commonBeatGrid = 5;

    constexpr float shortestDelayMs = 10.0f;
    constexpr float longestDelayMs = 40.0f;
    constexpr float initialProportion = 0.5f;

    /** A MIDI value other than 0 toggles the switch. */
    constexpr int toggleMidiMode = 1;

    constexpr float pathGain = 0.7f;

    constexpr int initialBlockSize = 512;
    constexpr int initialDelayLength = 2048;
}

ChorusProcessor::ChorusProcessor()
    : ModulatedDelayEffect ("Chorus", effectTypeNumber),
      lfoEffect (std::make_unique<WaveGenProcessor>())
{
    followPlayHead (*lfoEffect);
    wetBuffer.setSize (2, initialBlockSize);
    delayRing.setSize (2, initialDelayLength);
    delayRing.clear();
    ModulatedDelaySweep::prepare();

    lfoEffect->lfo.stereo = true;
    lfoEffect->lfo.stepMode = LfoStepMode::EventsOnly;
    addParameters();

    // A new chorus sweeps the channels apart although "Stereo" shows 0, until it is first set.
    lfoEffect->lfo.stereo = true;
}

ChorusProcessor::~ChorusProcessor()
{
    // Another holder may keep the counted value object alive, and it must not call a listener that
    // is gone.
    if (stereoValue != nullptr)
        stereoValue->removeListener (this);
}

// The `addParameter` calls run in the order of `ParameterIndex`, by which `getEffectParameter`
// finds them; a new parameter needs the same place in both.
void ChorusProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam));

    auto* freq = addParameter (std::make_unique<MidiParam> ("Freq", lfoEffect->getEffectParameter (WaveGenProcessor::freqIndex)));
    freq->setName ("Freq");
    freq->setRange (slowestHz, fastestHz);
    freq->setUnits ("Hz");
    freq->setModeRange (ValueModeKind::Beat, juce::NormalisableRange<float> (shortestMeasures, longestMeasures, 0.0f, measureSkew));
    freq->setBeatQuantisation (commonBeatGrid);
    freq->getValueObject()->setValue (initialMeasures);

    auto* delay = addParameter (std::make_unique<MidiParam> ("Delay", juce::NormalisableRange<float> (shortestDelayMs, longestDelayMs)));
    delay->setUnits ("ms");
    delay->setNormalisedValue (initialProportion, true, 0.0);

    auto* depth = addParameter (std::make_unique<MidiParam> ("Depth", lfoEffect->getEffectParameter (WaveGenProcessor::ampIndex)));
    depth->setName ("Depth");
    depth->setUnits ("%");
    depth->setFullRange (0.0f, 100.0f);
    depth->setRange (0.0f, 100.0f);
    depth->setNormalisedValue (initialProportion, true, 0.0);

    auto* stereo = addParameter (std::make_unique<MidiParam> ("Stereo", juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f)));
    stereo->setUnits ({});
    stereo->getValueObject()->setWholeNumbers (true);
    stereo->setMidiMode (toggleMidiMode);

    stereoValue = stereo->getValueObject();
    stereoValue->addListener (this);
}

void ChorusProcessor::valueObjectChanged (ParameterValueObject&)
{
    // The listener is registered with "Stereo" alone, so the changed object needs no check.
    lfoEffect->lfo.stereo = getEffectParameter (stereoIndex).getUnitValue() != 0.0f;
}

//==============================================================================
void ChorusProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    preparedBlockSize = juce::jmax (1, maximumBlockSize);

    if (wetBuffer.getNumSamples() != preparedBlockSize)
        wetBuffer.setSize (2, preparedBlockSize);

    wetBuffer.clear();

    // The ring holds one second, well over the longest reach of 40 ms delay plus 10 ms sweep. It
    // is cleared when its length changes; otherwise its content survives a new prepare.
    if (const auto length = juce::jmax (1, (int) sampleRate); delayRing.getNumSamples() != length)
    {
        delayRing.setSize (2, length);
        delayRing.clear();
    }

    // After a change to a shorter ring the old position could lie past the end.
    writePosition %= delayRing.getNumSamples();
    lfoEffect->prepareToPlay (sampleRate, preparedBlockSize);
    publishSweep();
}

double ChorusProcessor::getDelayInSamples() const noexcept
{
    // Whole samples: 25 ms at 44100 Hz is 1102.5, cut to 1102.
    return std::floor (getEffectParameter (delayIndex).getUnitValue() / 1000.0 * shared->getCurrentSampleRate());
}

double ChorusProcessor::getDepthInSamples() const noexcept
{
    const auto delay = getDelayInSamples();
    // Full depth is 10 ms, the shortest delay. At 48 kHz both come to 480 samples, and the depth
    // is then held to 479 so that it stays below the delay.
    const auto depth = getEffectParameter (depthIndex).getProportion() * shortestDelayMs / 1000.0 * shared->getCurrentSampleRate();
    return delay <= depth ? delay - 1.0 : depth;
}

void ChorusProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (enabledParam.getValueObject() == nullptr || enabledParam.getUnitValue() == 0.0f)
        return;

    handPlayHeadOn();
    ModulatedDelayRings::forEachChunk (buffer, preparedBlockSize, [this] (auto& chunk) { processChunk (chunk); });
    publishSweep();
}

void ChorusProcessor::publishSweep() noexcept
{
    // Three separate stores: a reader may catch values of two successive blocks.
    shownDelay = sweep.getPreviousDelay();
    shownModulation = sweep.getLastModulation (0);
    shownRingLength = delayRing.getNumSamples();
}

void ChorusProcessor::processChunk (juce::AudioBuffer<float>& block)
{
    const auto n = block.getNumSamples();
    const auto delay = getDelayInSamples();
    const auto depth = getDepthInSamples();

    juce::AudioBuffer<float> wet (wetBuffer.getArrayOfWritePointers(), 2, n);
    // The chunk goes in before the read, because a delay shorter than the chunk reaches into
    // samples that have just arrived. `writePosition` still marks the chunk's start for both
    // calls.
    writeBlockToRing (delayRing, writePosition, block, 1.0f, 1.0f);

    lfoEffect->renderLfoBlock (n);
    auto& modulation = lfoEffect->renderBuffer;
    modulation.applyGain (0, n, (float) depth);
    sweep.read (delayRing, writePosition, modulation, delay, wet, n);

    if (smoothingOn)
    {
        auto& lfo = lfoEffect->lfo;
        // The increment in radians becomes a rate in Hz, taken relative to half the sample rate
        // and scaled by 8192. A 1 Hz sweep at 48 kHz gives about 0.34; from about 2.9 Hz the limit
        // of 1 holds.
        const auto coefficient = lfo.effectiveIncrement.get() * lfo.getSampleRate() / juce::MathConstants<float>::twoPi
                                     * 2.0f / (float) shared->getCurrentSampleRate() * (smoothingFactor * 256.0f);
        sweep.declick (lfo, juce::jlimit (0.001f, 1.0f, coefficient), wet, n);
    }

    ModulatedDelayRings::mixOutput (block, wet, pathGain);
    writePosition = (writePosition + n) % delayRing.getNumSamples();

    if (! ModulatedDelayRings::isFinite (block))
    {
        // A NaN left in the ring would come back with later reads, so ring and sweep start again
        // and this chunk is silent.
        delayRing.clear();
        sweep.reset();
        block.clear();
    }
}

//==============================================================================
void ChorusProcessor::restoreExtraState (juce::ValueTree tree)
{
    loadPluginState (*lfoEffect, tree);
}

void ChorusProcessor::saveExtraState (juce::ValueTree tree)
{
    appendPluginState (*lfoEffect, tree);
}
