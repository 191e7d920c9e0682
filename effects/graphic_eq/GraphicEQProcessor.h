#pragma once

#include "effects/fft/FFTProcessor.h"
#include "effects/graphic_eq/GraphicEQBand.h"

#include <array>
#include <atomic>

/** "Graphic Equalizer": 31 adjacent bands, evenly spaced in mel between 20 Hz and 20 kHz, each
    the high-pass of the low-pass of the input with a gain in dB, summed again; the sum then
    passes an analyser for the panel's spectrum.

    Each band's gain glides linearly over 10 ms to a new setting, across blocks. A band whose
    gain is 0 at both ends of a block costs nothing: its filters are skipped and keep their state.

    Corners at or above 0.45 of the sample rate are never designed: the bands above the highest
    usable crossover are skipped and the band just below it runs without its low-pass, so low
    sample rates stay stable.

    Threads: a "Q" change only raises `designPending` on whichever thread made it; the audio
    thread designs every band anew at the start of its next block, into the coefficient sets the
    preparation made, and ends running gain ramps. So the block never allocates, locks or sees a
    half-replaced design. Blocks longer than the prepared size are processed in pieces.
*/
class GraphicEQProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 39;
    static constexpr int numBands = 31;

    /** Positions in the parameter array: "Mix", "Q", then the band gains, band 0 first. */
    static constexpr int mixIndex = 0;
    static constexpr int qIndex = 1;
    static constexpr int firstBandIndex = 2;

    /** At or above this share of the sample rate a second-order corner is no longer designed. */
    static constexpr double highestCornerShare = 0.45;

    GraphicEQProcessor();
    ~GraphicEQProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (int index) const      { return *ObjectWithParamArray::getParameter (index); }
    MidiParam& getBandGain (int band) const              { return getEffectParameter (firstBandIndex + band); }

    /** F(x): the frequency at proportion x of the mel range 20 Hz .. 20 kHz (single precision). */
    static float melProportionToFrequency (float proportion) noexcept;

    /** The crossover between band k and band k + 1 (k = 0 .. 29), in Hz. */
    static float crossoverFrequency (int k) noexcept;

    /** Stores the play head like the base and hands it, null included, to the analyser. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** A "Q" change asks the audio thread for a new design. Any thread. */
    void parameterValueChanged (int parameterIndex, float newValue) override;

    /** The whole-number rate the bands are designed for; 0 before the first preparation. */
    int getFilterSampleRate() const noexcept             { return filterSampleRate; }

    /** How many band filters exist (0 before the first preparation, 120 afterwards). */
    int getNumFilters() const noexcept;

    /** The highest band that runs at the current rate (30 from 31935 Hz upwards). */
    int getTopBand() const noexcept                      { return topBand; }

    const GraphicEQBand& getBand (int band) const        { return bands[(size_t) band]; }

    /** Spectrum capture of the equaliser's output, for the panel. */
    FFTProcessor analyser;

private:
    void addParameters();
    void createFilters();
    void rebuildFilters();
    float designQ() const noexcept;
    void processPiece (juce::AudioBuffer<float>& piece) noexcept;
    void addBand (int k, const juce::AudioBuffer<float>& piece, int numChannels) noexcept;
    void filterBand (GraphicEQBand& band, bool runLowPass, int channel, int numSamples) noexcept;
    void resetFilterStates() noexcept;

    int filterSampleRate = 0;
    int topBand = numBands - 1;
    juce::AudioBuffer<float> sumBuffer, bandBuffer;
    std::array<GraphicEQBand, numBands> bands;
    std::atomic<bool> designPending { false };

    JUCE_DECLARE_NON_COPYABLE (GraphicEQProcessor)
};
