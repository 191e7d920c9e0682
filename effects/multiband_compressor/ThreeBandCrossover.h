#pragma once

#include <juce_dsp/juce_dsp.h>

/** Splits a stereo block into three bands that sum back to the input with a flat magnitude:
    fourth-order Linkwitz-Riley crossovers at the low and the high frequency, the low band passed
    through the high crossover's all-pass so that its phase matches the two bands above.

    `prepare` runs on the message thread; `split` on the audio thread, without allocating.
*/
class ThreeBandCrossover
{
public:
    static constexpr int numChannels = 2;

    void prepare (double sampleRate, int maximumBlockSize, float lowFrequency, float highFrequency);

    /** Writes the bands of input's channels (up to two) into low, mid and high, which must have
        at least as many channels and samples.
    */
    void split (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& low,
                juce::AudioBuffer<float>& mid, juce::AudioBuffer<float>& high) noexcept;

    void reset() noexcept;

private:
    using Filter = juce::dsp::LinkwitzRileyFilter<float>;

    Filter lowSplit, highSplit, lowPhase;
};
