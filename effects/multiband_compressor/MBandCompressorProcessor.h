#pragma once

#include "effects/compressor/CompressorProcessor.h"
#include "effects/multiband_compressor/ThreeBandCrossover.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"

#include <array>

/** "Multiband Compressor": three complete compressors, one per band, behind one parameter set
    with "Lo", "Mid" and "Hi" names.

    The block is split at the band splitter's outer crossovers (300 and 2200 Hz) into bands that
    sum flat, each band is compressed by its compressor and mixed with its uncompressed self by
    the shared "Mix" (which "Lo Mix", "Mid Mix" and "Hi Mix" all move), and the bands are summed.
    Every band is delayed to the largest band lookahead, which is the latency reported.

    Up to two channels are processed; further channels pass untouched.
*/
class MBandCompressorProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 3;
    static constexpr int numBands = 3;

    /** The band settings in the order each band repeats them. */
    static constexpr const char* bandSettings[] { "Threshold", "Ratio", "Attack", "Release", "Lookahead", "Window", "Gain", "Knee" };
    static constexpr int settingsPerBand = 8;
    static constexpr int firstBandIndex = 3;

    MBandCompressorProcessor();

    void releaseResources() override {}

    /** The band compressor of band 0 (low), 1 (mid) or 2 (high). */
    CompressorProcessor& getBandCompressor (int band) noexcept;

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void parameterValueChanged (int parameterIndex, float newValue) override;

    CompressorProcessor highCompressor, midCompressor, lowCompressor;

    /** The band splitter: its crossovers place the bands and its "Mix" is the bands' mix. */
    MultiBandEQProcessor splitter;

private:
    using Delay = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None>;

    struct Band
    {
        juce::AudioBuffer<float> signal, dry;
        Delay dryDelay, alignDelay;
    };

    void processPiece (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept;
    void mixBand (int band, int numChannels, int numSamples, int largestLookahead, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept;
    void recoverIfNotFinite (juce::AudioBuffer<float>& block, int numChannels) noexcept;
    static void delayInPlace (Delay& delay, juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, int samples) noexcept;
    int largestLookahead() const noexcept;
    void updateLatency();

    ThreeBandCrossover crossover;
    std::array<Band, numBands> bands;
    int largestPiece = 0;

    JUCE_DECLARE_NON_COPYABLE (MBandCompressorProcessor)
};
