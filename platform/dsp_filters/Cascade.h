#pragma once

#include "platform/dsp_filters/Biquad.h"

namespace Dsp
{

/** A chain of second-order sections over storage its owner sizes for the design's maximum order;
    designs write their sections into it and the filter runs them in order.
*/
class Cascade
{
public:
    Cascade (Biquad* storage, int capacity) noexcept;

    int getNumStages() const noexcept                   { return numStages; }
    int getCapacity() const noexcept                    { return capacity; }
    const Biquad& getStage (int index) const noexcept   { return stages[index]; }

    /** Removes every section. */
    void clear() noexcept                               { numStages = 0; }

    /** Appends a section; one beyond the capacity is dropped. */
    void addStage (const Biquad& stage) noexcept;

    /** The complex response of the whole chain at the angular frequency w (radians per sample). */
    Complex response (double w) const noexcept;

    /** The largest pole magnitude of any section (0 for an empty chain). */
    double getMaxPoleRadius() const noexcept;

    /** Scales every section to a magnitude of 1 at w, then shares `magnitude` among them, so
        that the chain has that magnitude at w with no section far from unity gain.
    */
    void normalise (double w, double magnitude) noexcept;

    /** Multiplies the chain's gain (the first section's numerator). */
    void applyScale (double gain) noexcept;

private:
    Biquad* stages;
    int capacity;
    int numStages = 0;
};

} // namespace Dsp
