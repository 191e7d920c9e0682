#pragma once

/** The compressor's gain computer for one set of settings: the gain reduction in dB (positive
    values reduce the gain) for a linear detector level, by mode, threshold, ratio and knee.

    Mode 0 compresses downwards above the threshold, 1 compresses upwards below it, 2 expands
    downwards below it and 3 expands upwards above it; other modes do nothing. A knee K above 0
    replaces the curve within 24 × K dB of the threshold by the quadratic Bezier through both knee
    ends with its control point at the threshold.

    A plain value, copied once per block so that the per-sample work reads no shared state.
*/
struct GainCurve
{
    int mode = 0;
    float thresholdDb = 0.0f, ratio = 0.0f, knee = 0.0f;

    float reduction (float level) const noexcept;

    /** The reduction for a level already in dB (−200 and up). */
    float reductionAtDb (float levelDb) const noexcept;

private:
    float hardKnee (float levelDb) const noexcept;
};
