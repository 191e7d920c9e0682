/*
 * Builds a one-section cascade from poles and zeros placed directly in the z-plane. Both designs
 * fill a PoleZeroPair and leave the gain to useSection, which replaces whatever the cascade held.
 */
#include "platform/dsp_filters/Custom.h"

#include <cmath>

namespace Dsp
{

namespace
{
    void useSection (Cascade& c, const PoleZeroPair& pair, double gainDb) noexcept
    {
        auto section = Biquad::fromPoleZeroPair (pair);
        section.applyScale (std::pow (10.0, gainDb / 20.0));
        c.clear();
        c.addStage (section);
    }
}

void Custom::Design::OnePole::design (const DesignInput& in, Cascade& c) noexcept
{
    PoleZeroPair pair;
    pair.poles[0] = in.poleReal;
    pair.zeros[0] = in.zeroReal;
    useSection (c, pair, in.gainDb);
}

void Custom::Design::TwoPole::design (const DesignInput& in, Cascade& c) noexcept
{
    PoleZeroPair pair;
    pair.poles[0] = std::polar (in.poleRho, in.poleTheta);
    // The conjugate partner makes the coefficients real: radius 0.9 and angle 0 give a1 = -1.8 and
    // a2 = 0.81.
    pair.poles[1] = std::conj (pair.poles[0]);
    pair.zeros[0] = std::polar (in.zeroRho, in.zeroTheta);
    pair.zeros[1] = std::conj (pair.zeros[0]);
    useSection (c, pair, in.gainDb);
}

} // namespace Dsp
