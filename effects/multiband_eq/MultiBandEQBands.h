#pragma once

#include "dsp/blocks/LinearGainRamp.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

/** The four fixed bands of the "MultiBand EQ": second-order low- and high-pass sections at the
    crossovers 300, 1200 and 2200 Hz split the block, each band gets a level that ramps linearly
    over 10 ms, and the bands are summed. The sections do not sum flat, so at unit levels the
    result is the sum of the four filtered bands, not a copy of the input.

    Band 0 is the low-pass at 300 Hz, band 1 high-pass 300 then low-pass 1200, band 2 high-pass
    1200 then low-pass 2200, band 3 the high-pass at 2200. Up to two channels are processed.

    `prepare` makes every filter (message thread, under the owner's callback lock); `process`
    runs on the audio thread and allocates only for a block longer than any before.
*/
class MultiBandEQBands
{
public:
    static constexpr int numBands = 4;
    static constexpr int numChannels = 2;

    /** The crossover frequencies between neighbouring bands (Hz). */
    static constexpr std::array<double, numBands - 1> crossovers { 300.0, 1200.0, 2200.0 };

    /** The quality of all six sections, somewhat above Butterworth's 0.7071: each section
        rises a little just before its crossover.
    */
    static constexpr double crossoverQ = 1.11883;

    /** The level ramp: 10 ms, short enough to follow a hand, long enough not to click. */
    static constexpr double rampSeconds = 0.01;

    /** Makes new filters for the rate with cleared states, sizes the band buffers for blocks of
        up to maximumBlockSize, and lets every level jump to its target.
    */
    void prepare (double sampleRate, int maximumBlockSize);

    /** A band's new linear level (limited to 0 … 1); the next blocks ramp to it. */
    void setBandLevel (int band, float level) noexcept;

    /** Replaces channels 0 and 1 of the block (those it has) by the sum of their bands. A block
        that comes out not finite (from a NaN or an infinity in the input) clears every filter
        and is cleared itself.
    */
    void process (juce::AudioBuffer<float>& block) noexcept;

    /** The coefficients of a band's low-pass and high-pass sections (null for an empty slot, and
        before the first `prepare`).
    */
    juce::dsp::IIR::Coefficients<float>::Ptr getLowPass (int band) const;
    juce::dsp::IIR::Coefficients<float>::Ptr getHighPass (int band) const;

    /** Clears every filter's state. */
    void reset() noexcept;

private:
    using Filter = juce::dsp::IIR::Filter<float>;

    struct Band
    {
        std::array<std::unique_ptr<Filter>, numChannels> lowPass, highPass;
        LinearGainRamp level;
    };

    /** Filters one channel of the band input through the band's sections, flushing tiny states. */
    static void filterChannel (Band& band, int channel, float* samples, int numSamples) noexcept;

    /** The band's level span over this block, with values below float resolution at 0.1 made 0. */
    static LinearGainRamp::Span advanceLevel (Band& band, int numSamples) noexcept;

    static std::unique_ptr<Filter> makeFilter (const juce::dsp::IIR::Coefficients<float>::Ptr& coefficients);

    std::array<Band, numBands> bands;
    juce::AudioBuffer<float> bandInput, sum;
};
