#pragma once

#include "platform/dsp_filters/PoleDesign.h"

namespace Dsp
{

/** Chebyshev type II (inverse Chebyshev) designs: |H|² = 1 / (1 + 1 / (ε² T_N²(Ωc/Ω))) with
    ε² = 1 / (10^(stop/10) - 1): monotonic pass band, and at or below -"Stop" dB from Fc, the
    stop-band edge, on.

    The shelves give |H|² = (1 + g² ε² T_N²(Ωc/Ω)) / (1 + ε² T_N²(Ωc/Ω)): the gain well below Fc,
    within "Stop" dB of 0 dB above it.
*/
namespace ChebyshevII
{
    struct Family
    {
        static constexpr int familyId = familyChebyshevII;
        static constexpr bool hasShelves = true;
        static constexpr std::array<ParamInfo::Row, 1> extraRows { ParamInfo::Row::stopDb };

        static void prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
        static void shelfPrototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
    };

    /** ε of a stop-band attenuation in dB. */
    double epsilonOfStop (double stopDb) noexcept;

    namespace Design
    {
        DSP_POLE_DESIGNS_WITH_SHELVES (Family)
    }
}

} // namespace Dsp
