/*
 * Chains sections in storage that the caller owns and must keep alive. Section responses multiply,
 * so a gain can be spread over the chain by normalise or put into the first section by applyScale.
 */
#include "platform/dsp_filters/Cascade.h"

#include <algorithm>
#include <cmath>

namespace Dsp
{

Cascade::Cascade (Biquad* storage, int storageSize) noexcept
    : stages (storage), capacity (storageSize)
{
}

void Cascade::addStage (const Biquad& stage) noexcept
{
    if (numStages < capacity)
        stages[numStages++] = stage;
}

Complex Cascade::response (double w) const noexcept
{
    Complex result (1.0, 0.0);

    for (int i = 0; i < numStages; ++i)
        result *= stages[i].response (w);

    return result;
}

double Cascade::getMaxPoleRadius() const noexcept
{
    double radius = 0.0;

    for (int i = 0; i < numStages; ++i)
        radius = std::max (radius, stages[i].getMaxPoleRadius());

    return radius;
}

void Cascade::normalise (double w, double magnitude) noexcept
{
    if (numStages == 0)
        return;

    // The shares multiply back to the full magnitude: 8 over three sections is 2 each.
    const auto share = std::pow (magnitude, 1.0 / numStages);

    for (int i = 0; i < numStages; ++i)
    {
        const auto atW = std::abs (stages[i].response (w));

        // A section whose magnitude at w is zero or not finite cannot be divided out, so it keeps
        // its gain.
        if (atW > 0.0 && std::isfinite (atW))
            stages[i].applyScale (share / atW);
    }
}

void Cascade::applyScale (double gain) noexcept
{
    if (numStages > 0)
        stages[0].applyScale (gain);
}

} // namespace Dsp
