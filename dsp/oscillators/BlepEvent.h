#pragma once

/** One pending band-limited correction: a step and/or a change of slope of a signal, placed to a
    fraction of a sample.
*/
struct BlepEvent
{
    /** Time of the event relative to the first sample of the next block to be mixed: sample f of
        that block lies f + startOffset samples after the event (negative while it lies ahead).
    */
    float startOffset = 0.0f;

    /** Correction-table entries advanced per sample. */
    float tableStep = 0.0f;

    /** Value before the step minus value after it; 0 for none. */
    float stepHeight = 0.0f;

    /** Size of the change of slope, in units of the ramp table; 0 for none. */
    float slopeHeight = 0.0f;
};
