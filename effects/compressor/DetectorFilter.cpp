/*
 * Runs a resonant low-pass over the detection signal and designs it again at the start of a block
 * when the frequency or resonance has moved. Both channel sections point at one coefficient
 * object, so a design is written once, while each section keeps its own state. prepare() has to
 * come first, as it supplies the sample rate.
 */
#include "effects/compressor/DetectorFilter.h"

#include "platform/dsp_filters/RBJ.h"

namespace
{
    constexpr float lowestFrequency = 20.0f;
    constexpr float highestFrequency = 20000.0f;

    /** "Res" is the section's Q; 1 gives a gentle rise just below the corner. */
    constexpr float lowestResonance = 0.1f;
    constexpr float highestResonance = 2.0f;
    constexpr float initialResonance = 1.0f;
}

DetectorFilter::DetectorFilter()
    : enabled ("Enabled", juce::NormalisableRange<float> (0.0f, 1.0f)),
      frequency ("Freq", juce::NormalisableRange<float> (lowestFrequency, highestFrequency)),
      resonance ("Res", juce::NormalisableRange<float> (lowestResonance, highestResonance)),
      coefficients (new Coefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f))
{
    enabled.setMidiMode (1);
    enabled.setUnitValue (1.0f);

    frequency.setUnits ("Hz");
    frequency.setSkewForCentre (frequencyCentre);
    frequency.setUnitValue (initialFrequency);

    resonance.setUnitValue (initialResonance);

    for (auto& section : sections)
        section.coefficients = coefficients;
}

void DetectorFilter::prepare (double newSampleRate, int)
{
    sampleRate = newSampleRate;
    // "Freq" starts at 20 Hz and so never equals 0, which forces a design for the new sample rate
    // even if neither parameter has moved.
    designedFrequency = 0.0f;
    updateDesign();
    reset();
}

void DetectorFilter::reset() noexcept
{
    for (auto& section : sections)
        section.reset();
}

void DetectorFilter::updateDesign() noexcept
{
    const auto f = frequency.getUnitValue();
    const auto q = resonance.getUnitValue();

    // Until prepare() supplies a rate, the constructor's coefficients stay in force: b0 = 1 and
    // the rest 0, which passes samples unchanged.
    if (sampleRate <= 0.0 || (f == designedFrequency && q == designedResonance))
        return;

    designedFrequency = f;
    designedResonance = q;

    // Written into the shared coefficient object in place: both sections see the new design.
    const auto design = Dsp::RBJ::lowPass (f / sampleRate, juce::jmax ((double) q, (double) lowestResonance));
    // JUCE stores a second-order section as b0, b1, b2, a1, a2 with a0 taken as 1, hence five
    // entries.
    auto* raw = coefficients->getRawCoefficients();
    raw[0] = (float) design.b0;
    raw[1] = (float) design.b1;
    raw[2] = (float) design.b2;
    raw[3] = (float) design.a1;
    raw[4] = (float) design.a2;
}

void DetectorFilter::process (juce::AudioBuffer<float>& block) noexcept
{
    updateDesign();

    const auto channels = juce::jmin (block.getNumChannels(), numChannels);

    for (int channel = 0; channel < channels; ++channel)
    {
        auto* samples = block.getWritePointer (channel);
        auto& section = sections[(size_t) channel];

        for (int i = 0; i < block.getNumSamples(); ++i)
            samples[i] = section.processSample (samples[i]);

        // Flushes tiny leftover state values, so a decaying tail does not linger in slow denormal
        // numbers.
        section.snapToZero();
    }
}
