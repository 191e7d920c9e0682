#pragma once

#include <vector>

/** The process-wide 100-entry sine table that oscillators and curve drawings read instead of
    calling sin.
*/
class SineTable
{
public:
    /** The table, filled on first use (thread-safe, once). */
    static const std::vector<float>& getShared();

    /** Sine of a phase in radians, linearly interpolated between table entries. */
    static float lookup (float phase) noexcept;
};
