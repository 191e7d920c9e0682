#pragma once

#include "platform/dsp_filters/PoleDesign.h"

namespace Dsp
{

/** Chebyshev type I designs: |H|² = 1 / (1 + ε² T_N²(Ω/Ωc)) with ε² = 10^(ripple/10) - 1, an
    equiripple pass band between -"Ripple" dB and 0 dB up to Fc, the pass-band edge.

    The shelves take the poles of ε and the zeros of ε/g, which gives
    |H|² = (g² + ε² T_N²(Ω/Ωc)) / (1 + ε² T_N²(Ω/Ωc)): the gain (with the ripple) below Fc, 0 dB
    far above it.
*/
namespace ChebyshevI
{
    struct Family
    {
        static constexpr int familyId = familyChebyshevI;
        static constexpr bool hasShelves = true;
        static constexpr std::array<ParamInfo::Row, 1> extraRows { ParamInfo::Row::rippleDb };

        static void prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
        static void shelfPrototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
    };

    /** ε of a pass-band ripple in dB. */
    double epsilonOfRipple (double rippleDb) noexcept;

    /** The roots of 1 + ε² T_N²(s / j) in the left half plane, each upper root once, as poles
        or zeros; with `inverted`, their reciprocals (the poles of Chebyshev type II).
    */
    void addRoots (int order, double epsilon, bool inverted, bool asZeros, AnalogPrototype& prototype) noexcept;

    namespace Design
    {
        DSP_POLE_DESIGNS_WITH_SHELVES (Family)
    }
}

} // namespace Dsp
