#pragma once

#include "effects/fft/FFTProcessor.h"
#include "effects/multiband_eq/MultiBandEQBands.h"

/** "MultiBand EQ": four fixed bands (below 300 Hz, 300 to 1200, 1200 to 2200, above 2200) with a
    level each, from −80 dB up to 0 dB (the range goes on to +20 dB, which acts as 0 dB). The
    Overdrive, the Grivelle and the Multiband Compressor own one as a stage of their own.

    An inner analyser watches the output for the panel's spectrum view. "Freq Lo" and "Freq Hi"
    are kept and automatable but move nothing: the crossovers are fixed.
*/
class MultiBandEQProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 5;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        mixIndex = 0,
        lowIndex,
        midIndex,
        midHiIndex,
        hiIndex,
        freqLoIndex,
        freqHiIndex
    };

    MultiBandEQProcessor();

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Stores the play head and hands it on to the analyser. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** The analyser that sees the output. */
    FFTProcessor analyser;

    /** The band filters and levels. */
    MultiBandEQBands bands;

private:
    void addBandLevel (const juce::String& name);
    void addUnusedFrequency (const juce::String& name, float value);

    /** A band's level parameter as a linear gain: 0 at −100 dB and below. */
    float linearLevel (int band) const noexcept;

    JUCE_DECLARE_NON_COPYABLE (MultiBandEQProcessor)
};
