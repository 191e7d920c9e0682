#pragma once

#include "effects/base/SweptDelayEffect.h"

/** The "Vibrato": a fully wet delay one measure long whose read position an inner "LFO" wave
    generator sweeps on both channels in the same phase, so the pitch wobbles; a feedback path
    brings the wet signal back a sixteenth of a measure later, and "Spread" widens the image.

    "Depth" is the sweep in milliseconds or, synced, in measures (value × samples per measure),
    held so that the read never reaches back past the ring.
*/
class VibratoProcessor  : public SweptDelayEffect
{
public:
    enum ParameterIndex
    {
        mixIndex = 0,
        depthIndex,
        feedbackIndex,
        freqIndex,
        skewIndex,
        spreadIndex
    };

    static constexpr int effectTypeNumber = 35;

    /** The scope receives every tenth output sample. */
    static constexpr int scopeDecimation = 10;

    VibratoProcessor();


    /** The sweep depth in samples for a measure of measureLength and blocks of n samples. */
    double depthInSamples (int measureLength, int n) const noexcept;

private:
    void addParameters();
    void processChunk (juce::AudioBuffer<float>& block) override;
    int currentMeasure (int n) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VibratoProcessor)
};
