#include "effects/base/BeatsPerMeasure.h"

namespace
{
    // Common time: what a measure is when the host does not say.
    constexpr int defaultBeatsPerMeasure = 4;
}

int beatsPerMeasure (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    if (const auto signature = position.getTimeSignature())
        return signature->numerator;

    return defaultBeatsPerMeasure;
}
