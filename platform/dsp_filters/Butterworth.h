#pragma once

#include "platform/dsp_filters/PoleDesign.h"

namespace Dsp
{

/** Butterworth designs: |H|² = 1 / (1 + (Ω/Ωc)^2N), -3.01 dB at Fc at every order. The shelves
    put zeros on a circle of radius g^(1/N) (g the linear gain) over the poles, which gives
    |H|² = (g² + (Ω/Ωc)^2N) / (1 + (Ω/Ωc)^2N): the gain at one end, 0 dB at the other.
*/
namespace Butterworth
{
    struct Family
    {
        static constexpr int familyId = familyButterworth;
        static constexpr bool hasShelves = true;
        static constexpr std::array<ParamInfo::Row, 0> extraRows {};

        static void prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
        static void shelfPrototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
    };

    /** Adds the N poles of the Butterworth circle of the given radius, as poles or as zeros. */
    void addCircle (int order, double radius, bool asZeros, AnalogPrototype& prototype) noexcept;

    namespace Design
    {
        DSP_POLE_DESIGNS_WITH_SHELVES (Family)
    }
}

} // namespace Dsp
