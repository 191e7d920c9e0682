#pragma once

#include "platform/dsp_filters/Biquad.h"

namespace Dsp
{

/** The signal history of one section in direct form I: the last two inputs and outputs. It needs
    twice the memory of direct form II but keeps no internal node, so coefficients may change
    between samples without a jump in its state; gliding designs use it.
*/
class DirectFormI
{
public:
    /** One sample through the section. */
    double process (double x, const Biquad& s) noexcept
    {
        const auto y = s.b0 * x + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void reset() noexcept       { x1 = x2 = y1 = y2 = 0.0; }

private:
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

} // namespace Dsp
