/*
 * Computes each shape from its arguments alone: the saws and the triangle shift and wrap the phase
 * first, while the square compares it directly.
 */
#include "dsp/oscillators/WaveShapes.h"

#include "dsp/oscillators/LfoShape.h"

#include <algorithm>
#include <cmath>

namespace WaveShapes
{
    float sawUp (float phase) noexcept
    {
        return LfoPhase::wrap (phase + LfoPhase::pi, LfoPhase::twoPi) / LfoPhase::pi - 1.0f;
    }

    float sawDown (float phase) noexcept
    {
        return -sawUp (phase);
    }

    float triangleWave (float phase) noexcept
    {
        const float y = LfoPhase::wrap (phase + LfoPhase::halfPi, LfoPhase::twoPi) / LfoPhase::twoPi;
        const float r = y < 0.5f ? 2.0f * y : (float) (1.0 - ((double) y - 0.5) * 2.0);
        return (r - 0.5f) * 2.0f;
    }

    float square (float phase) noexcept
    {
        // Without wrapping, a phase of 2π gives -1, unlike phase 0.
        return phase >= LfoPhase::pi ? -1.0f : 1.0f;
    }

    float randomWalk (float value, float u, float maximumStep) noexcept
    {
        // With u = 0.9 and maximumStep = 0.1, d is 0.8 and the step 0.1.
        const float d = (u - 0.5f) * 2.0f;
        const float step = d < -maximumStep ? -maximumStep : std::min (maximumStep, d);
        return std::clamp (value + step, -1.0f, 1.0f);
    }
}
