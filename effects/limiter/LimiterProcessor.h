#pragma once

#include "effects/compressor/CompressorProcessor.h"

/** "Limiter": three compressors on one block, in the order compressor, gate, expander.

    The compressor stage lowers the level above its threshold, the gate stage (mode downward
    expansion) lowers it below its own, and the expander stage (mode upward compression) raises
    it below its own. The limiter has no processing of its own: it sets the stages up, shows
    fourteen of their parameters under its own names (each sharing the stage's value object),
    and hands preparation, play head and blocks on.

    Only the fourteen parameters are stored; the stages' modes and their other settings are
    the constructor's every time.

    Threads: `processInternal` runs the stages' block frames on the audio thread; the panel reads
    the stages' histories through the members.
*/
class LimiterProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 16;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        preGainIndex = 0,
        compThresholdIndex,
        compRatioIndex,
        compAttackIndex,
        compReleaseIndex,
        expThresholdIndex,
        expRatioIndex,
        expAttackIndex,
        expReleaseIndex,
        gateThresholdIndex,
        gateRatioIndex,
        gateAttackIndex,
        gateReleaseIndex,
        postGainIndex,
        numParameters
    };

    LimiterProcessor();
    ~LimiterProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Keeps the stored play head when given null, and hands the pointer, null included, on. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;

    /** While "Enabled" is on: compressor, then gate, then expander; otherwise nothing runs. */
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    CompressorProcessor compressor, expander, gate;

private:
    void addParameters();
    void addStageParameters (const char* prefix, CompressorProcessor& stage);
    void setUpCompressorStage();

    JUCE_DECLARE_NON_COPYABLE (LimiterProcessor)
};
