#pragma once

#include "params/model/MidiParam.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

/** The equaliser in a compressor's detector path: a cookbook (RBJ) low-pass section per channel
    with its own "Enabled", "Freq" and "Res" parameters, which the compressor links into its own
    array.

    It stands in for the full auto filter as the compressor's detector stage: a fixed filter with
    no oscillator. The section is redesigned on the audio thread when "Freq" or "Res" moved,
    in place, so nothing allocates there.
*/
class DetectorFilter
{
public:
    static constexpr int numChannels = 2;

    /** "Freq" starts just above 8 kHz, where it leaves the detector's view of the mids alone. */
    static constexpr float initialFrequency = 8000.1f;
    static constexpr float frequencyCentre = 6000.0f;

    DetectorFilter();

    void prepare (double sampleRate, int maximumBlockSize);

    /** Filters channels 0 and 1 of the block (those it has) in place. */
    void process (juce::AudioBuffer<float>& block) noexcept;

    /** Clears both sections' states. */
    void reset() noexcept;

    bool isEnabled() const noexcept                { return enabled.getUnitValue() != 0.0f; }

    MidiParam enabled, frequency, resonance;

private:
    void updateDesign() noexcept;

    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    Coefficients::Ptr coefficients;
    std::array<juce::dsp::IIR::Filter<float>, numChannels> sections;
    double sampleRate = 0.0;
    float designedFrequency = 0.0f, designedResonance = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (DetectorFilter)
};
