#pragma once

#include "dsp/blocks/WaveformCacher.h"

class MidiParam;

/**
    A cached curve from 0 to 1 over `length` whose bend one parameter sets: the quadratic Bézier
    with control points 0, b and 1, b being the parameter's proportion (1 − b when `inverted`).
    b = 0.5 gives a straight ramp, lower values a slow start, higher ones a fast start.

    The owner sets the length before reading and invalidates the cache when the parameter moves.
*/
class BezierCacher  : public WaveformCacher
{
public:
    explicit BezierCacher (MidiParam& bendParameter);
    ~BezierCacher() override;

    /** The quadratic Bézier from 0 through control to 1 at t. */
    static float quadraticBezier (float t, float control) noexcept;

    /** The parameter whose proportion bends the curve; not owned. */
    MidiParam& param;

    /** Mirrors the bend (b becomes 1 − b). */
    bool inverted = false;

protected:
    float sampleAt (float x) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BezierCacher)
};
