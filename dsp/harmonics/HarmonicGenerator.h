#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Turns a stereo block into one harmonic of itself, of order 2 to 5.

    The block is oversampled by 2 × order, low-passed at the Nyquist frequency of its own rate,
    shaped by the order's Chebyshev polynomial without its lowest-order term (so a unit sine
    becomes its order-th harmonic plus a fundamental or an offset) and brought back to the block
    rate. An order outside 2 … 5 leaves blocks as they are.

    Threads: `setOrder` and `prepare` run while no block is processed (the owner's construction
    and preparation); `process` runs on the audio thread and neither locks nor, for blocks up to
    the prepared length, allocates. Channels beyond the first two pass unchanged.
*/
class HarmonicGenerator
{
public:
    /** The lowest and highest orders that give a harmonic. */
    static constexpr int lowestOrder = 2;
    static constexpr int highestOrder = 5;

    /** Channels with their own resampler and filter memory. */
    static constexpr int maximumChannels = 2;

    HarmonicGenerator();

    /** Selects the harmonic, designs the low-pass for its oversampling and clears the filter
        memory. Allocates when a prepared length needs a larger work area.
    */
    void setOrder (int newOrder);

    int getOrder() const noexcept                      { return order; }

    /** Reserves the oversampled work area for blocks of up to maximumBlockSize samples, so that
        no block up to that length allocates.
    */
    void prepare (int maximumBlockSize);

    /** Clears the filter memory, the resamplers' history and the work area. */
    void reset() noexcept;

    /** Replaces the block's first two channels with the order-th harmonic of their signal. */
    void process (juce::AudioBuffer<float>& block) noexcept;

    /** The oversampled work area (channels × 2 × order × block length). */
    const juce::AudioBuffer<float>& getWorkBuffer() const noexcept   { return workBuffer; }

private:
    /** Second-order low-pass: b0, b1, b2 feed forward, a1, a2 feed back (a0 is 1). */
    struct LowPass
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    /** The filter memory of one channel. */
    struct LowPassState
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    bool isActive() const noexcept                     { return order >= lowestOrder && order <= highestOrder; }
    int oversampledLength (int blockLength) const noexcept  { return 2 * order * blockLength; }

    void reserveWorkArea();
    void fitWorkBuffer (int numChannels, int length);
    void resetResamplers() noexcept;
    void filterChannel (float* samples, int length, LowPassState& state) const noexcept;
    void shape (float* samples, int length) const noexcept;

    juce::AudioBuffer<float> workBuffer;
    std::array<juce::LagrangeInterpolator, maximumChannels> upsamplers, downsamplers;
    std::array<LowPassState, maximumChannels> lowPassState;
    LowPass lowPass;
    int order = 0;
    int reservedLength = 0;

    JUCE_DECLARE_NON_COPYABLE (HarmonicGenerator)
};
