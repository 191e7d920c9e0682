#include "ui/effects/drawing/NoiseModeIcons.h"

#include <cmath>

namespace
{
    // A fixed run of spike heights (0..1), so both icons always draw the same picture.
    constexpr float spikeHeights[] = { 0.7f, 0.3f, 0.9f, 0.5f, 0.8f, 0.2f, 0.6f, 1.0f, 0.4f, 0.75f,
                                       0.35f, 0.85f, 0.55f, 0.25f, 0.95f, 0.45f };
    constexpr int numSpikes = (int) std::size (spikeHeights);

    constexpr float iconSize = 100.0f, barWidth = 3.0f;

    /** Bars about the middle line, spike k scaled by envelope (k / numSpikes). */
    template <typename Envelope>
    juce::Path spikes (Envelope envelope)
    {
        juce::Path p;
        const auto pitch = iconSize / numSpikes;

        for (int k = 0; k < numSpikes; ++k)
        {
            const auto half = 0.45f * iconSize * spikeHeights[k] * envelope ((float) k / (numSpikes - 1));
            p.addRectangle (k * pitch + (pitch - barWidth) / 2.0f, iconSize / 2.0f - half, barWidth, juce::jmax (1.0f, 2.0f * half));
        }

        return p;
    }
}

juce::Path steadyNoiseIcon()
{
    return spikes ([] (float) { return 1.0f; });
}

juce::Path followingNoiseIcon()
{
    return spikes ([] (float t) { return 0.15f + 0.85f * std::sin (t * juce::MathConstants<float>::pi); });
}
