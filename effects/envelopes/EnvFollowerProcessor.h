#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "effects/base/InternalEffect.h"
#include "effects/envelopes/ADSR_Generator.h"

/** "Envelope Follower": turns the level of its input into a control value between 0 and 1.

    Each block's level (the mean of the two channels' RMS, in dB) is compared with "Threshold":
    rising above it starts the envelope's attack, falling below it starts the release. The
    envelope then moves on by the block and its level is published in `envelopeLeft` and
    `envelopeRight` (always equal), which an owning effect reads right after `processBlock`.
    The audio passes untouched.

    The envelope's parameters appear here as handles sharing its value objects; "Sustain" is a
    percentage and the decay stage is on. A new follower is switched off ("Enabled" 0).

    Threads: processing runs on the owner's audio thread and takes no lock. The editor graph
    drains `levelHistory` (block level in dB) and `envelopeHistory` (envelope value), one value
    of each per block; values that find a history full are dropped.
*/
class EnvFollowerProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 1;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        modeIndex = 0,
        thresholdIndex,
        attackIndex,
        decayIndex,
        sustainIndex,
        releaseIndex,
        attackSlopeIndex,
        releaseSlopeIndex
    };

    /** Block levels are floored here, in dB; silence reads as this. */
    static constexpr float silentDecibels = -100.0f;

    EnvFollowerProcessor();
    ~EnvFollowerProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    void prepareInternal (double sampleRate, int maximumBlockSize) override;

    /** Follows the block's level; the audio is left as it is. */
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Tells the editor when a device runs. */
    void parameterValueChanged (int index, float newValue) override;

    /** The block level in dB that the envelope is compared on: -100 for silence. */
    static float levelInDecibels (float level) noexcept;

    float envelopeLeft = 0.0f, envelopeRight = 0.0f;
    float previousEnvelopeLeft = 0.0f, previousEnvelopeRight = 0.0f;
    SampleFifo levelHistory, envelopeHistory;
    ADSR_Generator generator;
    float inputLevelLeft = 0.0f, inputLevelRight = 0.0f;

private:
    void addParameters();
    void measureInput (const juce::AudioBuffer<float>& buffer);
    void gateEnvelope (float levelDb);

    JUCE_DECLARE_NON_COPYABLE (EnvFollowerProcessor)
};
