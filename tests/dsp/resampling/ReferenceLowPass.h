#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** JUCE's own first-order Butterworth low-pass, the reference the resampler's filters match. */
inline juce::dsp::IIR::Filter<float> referenceLowPass (float cutoff, double sampleRate)
{
    auto designs = juce::dsp::FilterDesign<float>::designIIRLowpassHighOrderButterworthMethod (cutoff, sampleRate, 1);
    return juce::dsp::IIR::Filter<float> (designs.getFirst());
}

/** The samples run through a fresh reference low-pass. */
inline std::vector<float> lowPassed (const float* in, int length, float cutoff, double sampleRate)
{
    auto filter = referenceLowPass (cutoff, sampleRate);
    std::vector<float> out;

    for (int i = 0; i < length; ++i)
        out.push_back (filter.processSample (in[i]));

    return out;
}
