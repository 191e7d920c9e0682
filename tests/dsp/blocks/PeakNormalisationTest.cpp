/*
 * Checks that a buffer is scaled by one gain that brings its largest magnitude to about 0.707, and
 * that quiet, silent or empty buffers stay as they are.
 */
#include "dsp/blocks/PeakNormalisation.h"

#include <gtest/gtest.h>

TEST (PeakNormalisation, ScalesTheLargestMagnitudeToTheCommonPeak)
{
    struct Case
    {
        const char* name;
        float maximum, minimum, expectedGain;
    };

    // The gain is 0.707 divided by the peak, so 0.5 gives 1.414. A peak of 0.005 would need 141.4
    // and is left alone.
    const Case cases[] = {
        { "peak 0.5",                   0.5f,   -0.25f, 1.414f },
        { "too quiet, gain 141.4",      0.005f, -0.001f, 1.0f },
        { "silence",                    0.0f,   0.0f,   1.0f },
        { "negative peak larger",       0.1f,   -1.0f,  0.707f },
        { "only negative samples",      0.0f,   -0.5f,  1.414f },
    };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> buffer (2, 100);
        buffer.clear();
        // The extremes sit in different channels, so both have to share one gain.
        buffer.setSample (0, 10, c.maximum);
        buffer.setSample (1, 20, c.minimum);

        normaliseToPeak (buffer);

        EXPECT_NEAR (buffer.getSample (0, 10), c.maximum * c.expectedGain, 1.0e-6f) << c.name;
        EXPECT_NEAR (buffer.getSample (1, 20), c.minimum * c.expectedGain, 1.0e-6f) << c.name;
    }
}

TEST (PeakNormalisation, LeavesBuffersWithoutChannelsOrMarkedClearAlone)
{
    juce::AudioBuffer<float> none;
    normaliseToPeak (none);

    juce::AudioBuffer<float> cleared (2, 10);
    cleared.clear();
    normaliseToPeak (cleared);
    // JUCE drops this flag once write access is taken, so it also shows that nothing was written.
    EXPECT_TRUE (cleared.hasBeenCleared());
}
