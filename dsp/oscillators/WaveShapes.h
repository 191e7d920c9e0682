#pragma once

/** The stateless wave shapes, each a function of the phase in radians with values in -1..1.
    Sine comes from the shared SineTable.
*/
namespace WaveShapes
{
    /** 0 at phase 0, falling to -1 just before π, jumping to +1 at π, falling back to 0. */
    float sawDown (float phase) noexcept;

    /** 0 at phase 0, rising to +1 just before π, jumping to -1 at π, rising back to 0. */
    float sawUp (float phase) noexcept;

    /** 0 at phase 0, +1 at π/2, -1 at 3π/2. */
    float triangleWave (float phase) noexcept;

    /** +1 below π, -1 from π on. */
    float square (float phase) noexcept;

    /** One step of a bounded random walk: moves `value` by the random draw `u` (0..1) mapped to
        -1..1 and limited to ±maximumStep, and keeps the result within -1..1.
    */
    float randomWalk (float value, float u, float maximumStep) noexcept;
}
