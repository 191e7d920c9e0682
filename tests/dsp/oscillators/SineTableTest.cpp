/*
 * Checks that a sine table with 100 entries per turn, read by a phase in radians, wraps in both
 * directions and interpolates between entries.
 */
#include "dsp/oscillators/SineTable.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

TEST (SineTableLookup, ReadsTheTableByPhaseFromEitherEnd)
{
    const auto pi = juce::MathConstants<float>::pi;

    struct Case { float phase, expected, tolerance; };

    // A phase of 0.3 lies at 0.3 / 2π × 100 = 4.77, between entries 4 and 5, hence its wider
    // tolerance.
    const Case cases[] = {
        { 0.0f,          0.0f,  1.0e-6f },
        { pi / 2.0f,     1.0f,  1.0e-6f },     // entry 25
        { pi,            0.0f,  1.0e-5f },
        { -pi / 2.0f,   -1.0f,  1.0e-6f },     // a negative phase reads from the table's end
        { -0.01f,       std::sin (-0.01f), 2.0e-5f },
        { 2.0f * pi + pi / 2.0f, 1.0f, 1.0e-5f },
        { 0.3f,         std::sin (0.3f), 1.0e-3f }, // between entries: linear interpolation
    };

    for (const auto& c : cases)
        EXPECT_NEAR (SineTable::lookup (c.phase), c.expected, c.tolerance) << c.phase;
}
