/*
 * Spaces roots evenly on a left-half-plane circle, used alone for the low-pass prototype and
 * twice, as poles and zeros, for the shelf.
 */
#include "platform/dsp_filters/Butterworth.h"

#include <cmath>

namespace Dsp
{

namespace
{
    constexpr double pi = 3.14159265358979323846;
}

void Butterworth::addCircle (int order, double radius, bool asZeros, AnalogPrototype& prototype) noexcept
{
    for (int k = 1; k <= order / 2; ++k)
    {
        // Only upper-half angles arise, as the prototype implies the conjugates: order 4 gives
        // 112.5 and 157.5 degrees.
        const auto angle = pi / 2.0 + (2.0 * k - 1.0) * pi / (2.0 * order);
        const auto root = std::polar (radius, angle);
        asZeros ? prototype.addZero (root) : prototype.addPole (root);
    }

    if (order % 2 != 0)
        asZeros ? prototype.addZero (-radius) : prototype.addPole (-radius);
}

void Butterworth::Family::prototype (int order, const DesignInput&, AnalogPrototype& prototype) noexcept
{
    prototype.clear();
    addCircle (order, 1.0, false, prototype);
    prototype.setReference (1.0, false);
}

void Butterworth::Family::shelfPrototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept
{
    prototype.clear();
    addCircle (order, 1.0, false, prototype);
    // Zeros equal poles in number, so the gain at infinity is 1; 12 dB at order 2 gives radius
    // 1.995.
    addCircle (order, std::pow (10.0, in.gainDb / (20.0 * order)), true, prototype);
    prototype.setReference (1.0, true);
}

} // namespace Dsp
