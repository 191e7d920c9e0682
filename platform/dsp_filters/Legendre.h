#pragma once

#include "platform/dsp_filters/PoleDesign.h"

namespace Dsp
{

/** Legendre (Papoulis "optimum L") designs: |H|² = 1 / (1 + L_N(Ω²/Ωc²)), where L_N is the
    integral from -1 to 2ω² - 1 of the square of a Legendre series (times (x + 1) for even
    orders), scaled so that L_N(1) = 1. The pass band is monotonic, -3.01 dB at Fc, and the
    fall beyond it the steepest any monotonic response of the order has.
*/
namespace Legendre
{
    /** The highest order with a Legendre prototype. */
    constexpr int maxOrder = 25;

    struct Family
    {
        static constexpr int familyId = familyLegendre;
        static constexpr bool hasShelves = false;
        static constexpr std::array<ParamInfo::Row, 0> extraRows {};

        static void prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
    };

    /** L_N(y) for a (complex) y = ω². */
    Complex characteristic (int order, Complex y) noexcept;

    namespace Design
    {
        DSP_POLE_DESIGNS (Family)
    }
}

} // namespace Dsp
