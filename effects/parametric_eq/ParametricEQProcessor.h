#pragma once

#include "effects/dynamic_filter/DynFilterProcessor.h"

#include <array>
#include <memory>

/** "Parametric EQ": four dynamic-filter bands in series (a Butterworth low shelf, two band
    shelves, a high shelf, each of at most order 2 and gliding over 50 samples), then an analyser
    for the panel's spectrum.

    The audible settings are the bands' own parameters; the equaliser's twelve parameters
    "p0".."p11" are stored and automatable but drive nothing. Each band's complete state is kept
    as the child "Band1".."Band4".

    Threads: the bands and the analyser run inside the equaliser's block on the audio thread;
    `getMagnitudeResponse` (message thread) holds each band's `designLock` while it reads it.
*/
class ParametricEQProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 6;
    static constexpr int numBands = 4;
    static constexpr int numOwnParameters = 12;

    /** The glide of the bands' designs (samples). */
    static constexpr int bandTransitionSamples = 50;

    ParametricEQProcessor();
    ~ParametricEQProcessor() override;

    void releaseResources() override {}

    DynFilterProcessor& getBand (int index) const       { return *bands[(size_t) index]; }

    /** The product of the magnitude responses of the enabled bands at a frequency given as a
        fraction of half the sample rate (2 f / fs), as the real part; 0 when it is not a number.
    */
    Dsp::Complex getMagnitudeResponse (double fraction) const;

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Each band's complete state as the child "Band1".."Band4". */
    void saveExtraState (juce::ValueTree tree) override;
    void restoreExtraState (juce::ValueTree tree) override;

    /** Pass-through spectrum capture of the equaliser's output. */
    FFTProcessor analyser;

private:
    void setUpBand (int index);

    /** Replaces the band's design by one that starts at its settings. The construction's steps
        set a new design's defaults first (a 1 kHz shelf of -6 dB) and glide from there; near
        10 Hz that glide rings for seconds at many times the input's level.
    */
    void settleBand (int index);
    void addParameters();

    static juce::Identifier bandChildType (int index);

    std::array<std::unique_ptr<DynFilterProcessor>, numBands> bands;

    JUCE_DECLARE_NON_COPYABLE (ParametricEQProcessor)
};
