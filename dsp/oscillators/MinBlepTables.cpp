#include "dsp/oscillators/MinBlepTables.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <complex>

/*  The whole construction runs in double precision: the stop band of the windowed sinc lies near
    single precision's noise floor, and the cepstrum takes its logarithm, so float rounding of the
    sinc alone visibly changes the tables.
*/
namespace
{
    using Spectrum = std::vector<std::complex<double>>;

    constexpr double pi = juce::MathConstants<double>::pi;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    /** Direct O(N²) transform. It runs once per process on 161 points, so an FFT (which would
        also need a power-of-two size) buys nothing. The inverse divides by N.
    */
    Spectrum discreteFourierTransform (const Spectrum& input, bool inverse)
    {
        const auto n = (int) input.size();
        const double sign = inverse ? 1.0 : -1.0;
        Spectrum output ((size_t) n);

        for (int k = 0; k < n; ++k)
        {
            std::complex<double> sum;

            for (int i = 0; i < n; ++i)
            {
                // Reducing k × i modulo N first keeps the angle small.
                const double angle = twoPi * (double) ((k * i) % n) / (double) n;
                sum += input[(size_t) i] * std::complex<double> (std::cos (angle), sign * std::sin (angle));
            }

            output[(size_t) k] = inverse ? sum / (double) n : sum;
        }

        return output;
    }

    Spectrum windowedSinc (int n, int zeroCrossings)
    {
        const auto z = (double) zeroCrossings;
        const auto last = (double) (n - 1);
        Spectrum s ((size_t) n);

        for (int i = 0; i < n; ++i)
        {
            // The sinc spans ±0.9 × Z zero crossings so that the window's ends fall short of them.
            const double x = -0.9 * z + 1.8 * z * (double) i / last;
            const double sinc = x == 0.0 ? 1.0 : std::sin (pi * x) / (pi * x);
            const double blackman = 0.42 - 0.5 * std::cos (twoPi * (double) i / last)
                                          + 0.08 * std::cos (2.0 * twoPi * (double) i / last);
            s[(size_t) i] = sinc * blackman;
        }

        return s;
    }

    /** Minimum-phase version of a real impulse, through its real cepstrum. */
    std::vector<double> minimumPhase (const Spectrum& impulse)
    {
        const auto n = (int) impulse.size();

        auto logMagnitude = discreteFourierTransform (impulse, false);
        for (auto& bin : logMagnitude)
            bin = std::log (std::abs (bin));

        const auto cepstrum = discreteFourierTransform (logMagnitude, true);

        // Fold the cepstrum onto its causal half.
        Spectrum folded ((size_t) n);
        folded[0] = cepstrum[0].real();

        for (int i = 1; i < n / 2; ++i)
            folded[(size_t) i] = 2.0 * cepstrum[(size_t) i].real();

        if (n % 2 == 0)
            folded[(size_t) (n / 2)] = cepstrum[(size_t) (n / 2)].real();

        auto spectrum = discreteFourierTransform (folded, false);
        for (auto& bin : spectrum)
            bin = std::exp (bin.real()) * std::complex<double> (std::cos (bin.imag()), std::sin (bin.imag()));

        const auto reconstructed = discreteFourierTransform (spectrum, true);

        std::vector<double> result ((size_t) n);
        for (int i = 0; i < n; ++i)
            result[(size_t) i] = reconstructed[(size_t) i].real();

        return result;
    }
}

const MinBlepTables& MinBlepTables::getShared()
{
    static const MinBlepTables shared;
    return shared;
}

MinBlepTables::MinBlepTables()
{
    const int n = tableSize;
    const auto impulse = minimumPhase (windowedSinc (n, zeroCrossings));

    std::vector<double> step ((size_t) n), ramp ((size_t) n);
    double stepSum = 0.0, rampSum = 0.0;

    for (int i = 0; i < n; ++i)
    {
        stepSum += impulse[(size_t) i];
        rampSum += stepSum;
        step[(size_t) i] = stepSum;
        ramp[(size_t) i] = rampSum;
    }

    unnormalisedStepSum = (float) step.back();

    const double stepNormaliser = 1.0 / step.back();
    const double rampNormaliser = 1.0 / *std::max_element (ramp.begin(), ramp.end());

    stepTable.resize ((size_t) n);
    rampTable.resize ((size_t) n);

    for (int i = 0; i < n; ++i)
    {
        const auto normalisedStep = (float) (step[(size_t) i] * stepNormaliser);
        const auto normalisedRamp = (float) (ramp[(size_t) i] * rampNormaliser);

        stepTable[(size_t) i] = (normalisedStep - 1.0f) * -1.0f;
        rampTable[(size_t) i] = normalisedRamp - (float) i / (float) (n - 1);
    }
}
