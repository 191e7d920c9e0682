/*
 * Checks the custom one-pole and two-pole designs against a response worked out directly from
 * their poles and zeros. sectionDb() supplies the expected decibels and measureGainDb() the gain
 * of a real sine run through the filter.
 */
#include "platform/dsp_filters/Custom.h"
#include "platform/dsp_filters/FilterDesign.h"
#include "FilterMeasurement.h"

#include <gtest/gtest.h>

using namespace FilterMeasurement;

namespace
{
    /** |g (1 - b1 z^-1 + b2 z^-2) / (1 - a1 z^-1 + a2 z^-2)| at f (Hz), in dB. */
    double sectionDb (double gainDb, std::complex<double> zero, std::complex<double> pole, bool pairs, double f)
    {
        // The point on the unit circle for f: 12000 Hz at 48000 Hz is a quarter turn.
        const auto z = std::polar (1.0, 2.0 * pi * f / testRate);
        auto numerator = z - zero, denominator = z - pole;

        if (pairs)
        {
            // A complex root needs its conjugate partner, or the coefficients would not be real.
            numerator *= z - std::conj (zero);
            denominator *= z - std::conj (pole);
        }

        return gainDb + toDecibels (std::abs (numerator / denominator));
    }
}

TEST (CustomDesigns, PolesAndZerosPlaceTheResponse)
{
    Dsp::FilterDesign<Dsp::Custom::Design::OnePole, 2> one;
    one.setParamById (Dsp::idSampleRate, testRate);
    one.setParamById (Dsp::idGain, -3.0);
    one.setParamById (Dsp::idPoleReal, 0.95);
    one.setParamById (Dsp::idZeroReal, -0.5);

    Dsp::FilterDesign<Dsp::Custom::Design::TwoPole, 2> two;
    two.setParamById (Dsp::idSampleRate, testRate);
    two.setParamById (Dsp::idGain, 6.0);
    two.setParamById (Dsp::idPoleRho, 0.99);
    // Angles are in radians per sample, so 1000 Hz becomes about 0.131.
    two.setParamById (Dsp::idPoleTheta, 2.0 * pi * 1000.0 / testRate);
    two.setParamById (Dsp::idZeroRho, 1.0);
    two.setParamById (Dsp::idZeroTheta, 2.0 * pi * 5000.0 / testRate);

    EXPECT_EQ (one.findParamId (Dsp::idFrequency), -1) << "custom designs have no frequency";

    for (const auto f : { 50.0, 1000.0, 3000.0, 12000.0 })
    {
        // The zero and pole are real here, so no conjugates are added.
        EXPECT_NEAR (measureGainDb (one, f), sectionDb (-3.0, -0.5, 0.95, false, f), 0.02) << f;
        EXPECT_NEAR (measureGainDb (two, f), sectionDb (6.0, std::polar (1.0, 2.0 * pi * 5000.0 / testRate),
                                                        std::polar (0.99, 2.0 * pi * 1000.0 / testRate), true, f), 0.02) << f;
    }

    EXPECT_LT (measureGainDb (two, 5000.0), -60.0) << "a zero on the circle removes its frequency";

    // A radius of 5 would make the output grow without limit.
    two.setParamById (Dsp::idPoleRho, 5.0);
    EXPECT_LT (two.getMaxPoleRadius(), 1.0) << "the pole is held inside the unit circle";
}
