#pragma once

#include "platform/dsp_filters/PoleDesign.h"

namespace Dsp
{

/** Elliptic (Cauer) designs: equiripple in both bands. The pass band lies within -"Ripple" dB
    and 0 dB up to Fc; the stop band begins at the prewarped frequency Ωc (1 + w), w the
    transition width, and lies at or below the attenuation that order, ripple and width give
    (stopbandAttenuation). Poles and zeros come from the Jacobi elliptic functions of modulus
    k = 1 / (1 + w), computed by Landen's descending transformations.
*/
namespace Elliptic
{
    struct Family
    {
        static constexpr int familyId = familyElliptic;
        static constexpr bool hasShelves = false;
        static constexpr std::array<ParamInfo::Row, 2> extraRows { ParamInfo::Row::rippleDb, ParamInfo::Row::transitionWidth };

        static void prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
    };

    /** The stop-band attenuation (dB) of an order, a pass-band ripple (dB) and a transition width. */
    double stopbandAttenuation (int order, double rippleDb, double transitionWidth) noexcept;

    namespace Design
    {
        DSP_POLE_DESIGNS (Family)
    }
}

} // namespace Dsp
