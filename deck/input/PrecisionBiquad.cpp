/*
 * Derives second-order filter coefficients by the bilinear transform and filters samples in place.
 * Two state values carry over from block to block. Changed coefficients clear them, so
 * resetToSteadyState belongs after setCoefficients.
 */
#include "deck/input/PrecisionBiquad.h"

#include <juce_core/juce_core.h>

#include <cmath>

PrecisionBiquad::Coefficients PrecisionBiquad::makeLowPass (double frequency, double sampleRate, double damping) noexcept
{
    // At a quarter of the sample rate c is 1; a frequency of 0 makes it infinite and the
    // coefficients NaN.
    const auto c = 1.0 / std::tan (juce::MathConstants<double>::pi * frequency / sampleRate);
    const auto n = 1.0 / (1.0 + damping * c + c * c);

    return { n, 2.0 * n, n, 2.0 * n * (1.0 - c * c), n * (1.0 - damping * c + c * c) };
}

PrecisionBiquad::Coefficients PrecisionBiquad::makeHighPass (double frequency, double sampleRate, double damping) noexcept
{
    const auto k = std::tan (juce::MathConstants<double>::pi * frequency / sampleRate);
    const auto n = 1.0 / (1.0 + damping * k + k * k);

    // The first three sum to 0, so a constant input fades to nothing.
    return { n, -2.0 * n, n, 2.0 * n * (k * k - 1.0), n * (1.0 - damping * k + k * k) };
}

void PrecisionBiquad::setCoefficients (const Coefficients& newCoefficients) noexcept
{
    // A setting handed over again (its change message arriving after it was applied) leaves a
    // running filter undisturbed.
    if (newCoefficients == coefficients)
        return;

    coefficients = newCoefficients;
    reset();
}

void PrecisionBiquad::reset() noexcept
{
    state1 = 0.0;
    state2 = 0.0;
}

void PrecisionBiquad::resetToSteadyState (double input) noexcept
{
    const auto [b0, b1, b2, a1, a2] = coefficients;
    // A constant input settles at itself times the filter's gain at DC.
    const auto output = input * (b0 + b1 + b2) / (1.0 + a1 + a2);

    // Comes first because state1 includes it.
    state2 = b2 * input - a2 * output;
    state1 = b1 * input - a1 * output + state2;
}

void PrecisionBiquad::processSamples (float* samples, int numSamples) noexcept
{
    const auto [b0, b1, b2, a1, a2] = coefficients;

    for (int i = 0; i < numSamples; ++i)
    {
        const double in = samples[i];
        const auto out = b0 * in + state1;
        // Needs the previous sample's state2, so it must precede the next line.
        state1 = b1 * in - a1 * out + state2;
        state2 = b2 * in - a2 * out;
        samples[i] = (float) out;
    }
}
