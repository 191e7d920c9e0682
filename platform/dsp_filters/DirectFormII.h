#pragma once

#include "platform/dsp_filters/Biquad.h"

namespace Dsp
{

/** The signal history of one section in direct form II: two internal nodes. */
class DirectFormII
{
public:
    /** A direct form runs on the section's own coefficients. */
    using Coefficients = Biquad;
    static const Biquad& coefficientsOf (const Biquad& section) noexcept   { return section; }
    void retune (const Biquad&, const Biquad&) noexcept  {}

    /** One sample through the section. */
    double process (double x, const Biquad& s) noexcept
    {
        const auto w = x - s.a1 * v1 - s.a2 * v2;
        const auto y = s.b0 * w + s.b1 * v1 + s.b2 * v2;
        v2 = v1;
        v1 = w;
        return y;
    }

    void reset() noexcept       { v1 = v2 = 0.0; }

private:
    double v1 = 0.0, v2 = 0.0;
};

} // namespace Dsp
