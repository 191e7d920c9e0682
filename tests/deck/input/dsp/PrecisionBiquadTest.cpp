/*
 * Runs one sine through a biquad in two halves and looks at what a call of setCoefficients()
 * between them does to the second half.
 */
#include "deck/input/PrecisionBiquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// A setting applied at once and again by its late change message must not disturb the running
// filter; new coefficients start it afresh.
TEST (PrecisionBiquad, TheSameCoefficientsAgainKeepTheFilterRunningNewOnesClearIt)
{
    constexpr double rate = 48000.0;
    constexpr int half = 256;
    const auto lowPass = PrecisionBiquad::makeLowPass (200.0, rate, 1.4);
    const auto other = PrecisionBiquad::makeLowPass (400.0, rate, 1.4);

    std::vector<float> signal (2 * half);

    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = (float) std::sin (0.05 * (double) i);

    const auto filtered = [&] (const PrecisionBiquad::Coefficients* secondHalf)
    {
        PrecisionBiquad filter;
        filter.setCoefficients (lowPass);
        auto samples = signal;
        filter.processSamples (samples.data(), half);

        if (secondHalf != nullptr)
            filter.setCoefficients (*secondHalf);

        filter.processSamples (samples.data() + half, half);
        return samples;
    };

    const auto undisturbed = filtered (nullptr);
    // Compared without tolerance, because the same coefficients and an untouched state must repeat
    // the same arithmetic.
    EXPECT_EQ (filtered (&lowPass), undisturbed);

    // A new filter that sees only the second half is the reference: it can match only if the
    // change left nothing of the first half in the state.
    PrecisionBiquad fresh;
    fresh.setCoefficients (other);
    auto restarted = std::vector<float> (signal.begin() + half, signal.end());
    fresh.processSamples (restarted.data(), half);

    const auto changed = filtered (&other);
    EXPECT_EQ (std::vector<float> (changed.begin() + half, changed.end()), restarted);
}
