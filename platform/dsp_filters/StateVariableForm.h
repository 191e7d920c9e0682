#pragma once

#include "platform/dsp_filters/Biquad.h"

namespace Dsp
{

/** One section run as a trapezoidal state-variable filter: two integrator states and a mix of
    the high-, band- and low-pass outputs that gives the section's own numerator. Every stable
    second-order section has such a form (real poles included), with the same response as the
    direct forms.

    Its states are the integrators' values, not past samples, so when the coefficients move
    fast, as in a gliding design swept across the spectrum, the state stays at the level of the
    signal instead of ringing far past the section's gain the way direct forms do. A narrow
    resonance holds about 1/damping times the signal in its integrators; when a redesign widens
    it (a band of fixed width in Hz swept downward), `retune` scales the state down by the same
    ratio, so that what it holds leaves at the signal's level and not a thousand times above.
*/
class StateVariableForm
{
public:
    /** The section's integrator gains and output mix, computed once per redesign. */
    struct Coefficients
    {
        double a1 = 1.0, a2 = 0.0, a3 = 0.0;
        double m0 = 1.0, m1 = 0.0, m2 = 0.0;
        double damping = 2.0;       // k = 1 / Q
        double throughput = 1.0;    // the output's share of the input in this sample
    };

    /** The state-variable coefficients of a section; a pole on the unit circle is held just
        inside it.
    */
    static Coefficients coefficientsOf (const Biquad& section) noexcept;

    /** One sample through the section. The nodes' shares of the state are worked out apart
        from the input's, so that along a cascade each section adds one multiply-add to the
        path from its input to its output.
    */
    double process (double x, const Coefficients& c) noexcept
    {
        const auto band = c.a1 * ic1 - c.a2 * ic2;
        const auto low = ic2 + c.a2 * ic1 - c.a3 * ic2;
        const auto y = c.throughput * x + (c.m1 * band + c.m2 * low);
        const auto v1 = band + c.a2 * x;
        const auto v2 = low + c.a3 * x;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return y;
    }

    /** Takes the state over from one set of coefficients to the next: a rise of damping scales
        it down by the ratio, a fall leaves it.
    */
    void retune (const Coefficients& from, const Coefficients& to) noexcept
    {
        if (to.damping > from.damping)
        {
            const auto scale = from.damping / to.damping;
            ic1 *= scale;
            ic2 *= scale;
        }
    }

    void reset() noexcept       { ic1 = ic2 = 0.0; }

private:
    double ic1 = 0.0, ic2 = 0.0;
};

} // namespace Dsp
