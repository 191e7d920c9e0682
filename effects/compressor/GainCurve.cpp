#include "effects/compressor/GainCurve.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** Below this a level in dB counts as no signal at all. */
    constexpr float floorDb = -200.0f;

    /** The knee's half-width in dB at knee 1. */
    constexpr float kneeSpanDb = 24.0f;

    /** Within this much of either knee end the hard-knee curve is used as it stands. */
    constexpr float kneeEdgeDb = 0.1f;
}

float GainCurve::reduction (float level) const noexcept
{
    return reductionAtDb (level > 0.0f ? std::max (20.0f * std::log10 (level), floorDb) : floorDb);
}

float GainCurve::reductionAtDb (float levelDb) const noexcept
{
    const auto w = kneeSpanDb * knee;

    if (knee == 0.0f || ! (w - kneeEdgeDb > std::abs (levelDb - thresholdDb)))
        return hardKnee (levelDb);

    const auto atEnd = [this] (float db) { return hardKnee (std::max (db, floorDb)); };
    const auto u = std::clamp ((levelDb - thresholdDb + w) / (2.0f * w), 0.0f, 1.0f);
    return (1.0f - u) * (1.0f - u) * atEnd (thresholdDb - w) + u * u * atEnd (thresholdDb + w);
}

float GainCurve::hardKnee (float levelDb) const noexcept
{
    const auto t = thresholdDb;

    switch (mode)
    {
        case 0:  return levelDb > t ? (levelDb - t) * ratio : 0.0f;
        case 1:  return levelDb < t ? -(t - levelDb) * ratio : 0.0f;
        case 2:  return levelDb < t ? (t - levelDb) * ratio : 0.0f;
        case 3:  return levelDb > t ? (t - levelDb) * ratio : 0.0f;
        default: return 0.0f;
    }
}
