#pragma once

#include "effects/base/SweptDelayEffect.h"

/** The "Flanger": a stereo delay of up to 10 ms swept by an inner "LFO" wave generator whose
    right channel runs in opposite phase, with a tempo-synced rate, a feedback path that brings
    the wet signal back a sixteenth of a measure later, and a stereo spread of the wet image.

    The output is 0.7 × (input + recirculated signal) + 0.7 × wet. The rings are reserved in
    `prepareInternal` for a long measure, so tempo changes only move their lengths within that.
*/
class FlangerProcessor  : public SweptDelayEffect
{
public:
    enum ParameterIndex
    {
        mixIndex = 0,
        depthIndex,
        feedbackIndex,
        freqIndex,
        warpIndex,
        spreadIndex
    };

    static constexpr int effectTypeNumber = 8;

    /** The scope receives every tenth wet sample. */
    static constexpr int scopeDecimation = 10;

    FlangerProcessor();


    /** The depth in samples the last block swept to. */
    double getDepthInSamples() noexcept              { return core.getSweep().getPreviousDelay(); }

private:
    void addParameters();
    void processChunk (juce::AudioBuffer<float>& block) override;
    void updateRingLengths() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlangerProcessor)
};
