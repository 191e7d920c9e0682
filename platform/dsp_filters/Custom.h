#pragma once

#include "platform/dsp_filters/DesignTraits.h"

namespace Dsp
{

/** Designs placed by hand: a gain (dB) and one real pole and zero, or one conjugate pole pair
    and zero pair given by radius and angle. They have no frequency parameter.

    One pole:  H(z) = g (1 - z0 z^-1) / (1 - p z^-1)
    Two poles: H(z) = g (1 - 2 rz cos θz z^-1 + rz² z^-2) / (1 - 2 rp cos θp z^-1 + rp² z^-2)
*/
namespace Custom
{
    namespace Design
    {
        using Row = ParamInfo::Row;

        struct OnePole  : DesignTraits<familyCustom, typeOnePole, 1, 1, Row::sampleRate, Row::gain, Row::poleReal, Row::zeroReal>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };

        struct TwoPole  : DesignTraits<familyCustom, typeTwoPole, 2, 1, Row::sampleRate, Row::gain,
                                       Row::poleRho, Row::poleTheta, Row::zeroRho, Row::zeroTheta>
        {
            static void design (const DesignInput& in, Cascade& c) noexcept;
        };
    }
}

} // namespace Dsp
