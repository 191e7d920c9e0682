#pragma once

#include <cmath>

/** The wave shapes of the oscillator core; the number is what a stored state keeps as "waveType". */
enum class LfoShape
{
    Sine = 0,
    SawDown = 1,
    SawUp = 2,
    Triangle = 3,
    Square = 4,
    Random = 5
};

constexpr int numLfoShapes = 6;

/** How an oscillator uses the band-limited corrections of its steps and corners. */
enum class LfoStepMode
{
    BandLimited = 0,  ///< the oscillator mixes its own corrections and high-passes audio-rate output
    EventsOnly = 1,   ///< corrections are queued for the owner to take and apply to its own signal
    Raw = 2           ///< no corrections at all
};

/** Phase constants in single precision, the precision phases are kept in. */
namespace LfoPhase
{
    constexpr float twoPi = 6.2831855f;
    constexpr float pi = 3.1415927f;
    constexpr float halfPi = 1.5707964f;
    constexpr float threeHalfPi = 4.712389f;

    /** std::fmod (x, period), done by one subtraction where x lies less than a period beyond
        the range: the result is the same (the subtraction is exact there), and phases almost
        always lie there.
    */
    inline float wrap (float x, float period) noexcept
    {
        if (x >= 0.0f && x < period)
            return x;

        if (x >= period && x < 2.0f * period)
            return x - period;

        return std::fmod (x, period);
    }
}
