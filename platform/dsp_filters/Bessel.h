#pragma once

#include "platform/dsp_filters/PoleDesign.h"

namespace Dsp
{

/** Bessel (Thomson) designs: H(s) = θ_N(0) / θ_N(s a) with θ_N the reverse Bessel polynomial,
    the scale a chosen so that the magnitude is -3.01 dB at Fc. The group delay is maximally
    flat, so the pass band keeps a wave's shape.
*/
namespace Bessel
{
    /** The highest order with a Bessel prototype. */
    constexpr int maxOrder = 25;

    struct Family
    {
        static constexpr int familyId = familyBessel;
        static constexpr bool hasShelves = false;
        static constexpr std::array<ParamInfo::Row, 0> extraRows {};

        static void prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept;
    };

    /** The coefficient of s^k in θ_N: (2N - k)! / (2^(N - k) k! (N - k)!). */
    double polynomialCoefficient (int order, int k) noexcept;

    /** The scale a of an order (the -3 dB frequency of θ_N(0) / θ_N(s)). */
    double magnitudeScale (int order) noexcept;

    namespace Design
    {
        DSP_POLE_DESIGNS (Family)
    }
}

} // namespace Dsp
