/*
 * Moves a gain in a straight line to its target, one block at a time. Setting a target fixes the
 * step per sample, and advancing spends the countdown.
 */
#include "dsp/blocks/LinearGainRamp.h"

#include <limits>

bool LinearGainRamp::areNearlyEqual (float a, float b) noexcept
{
    const auto difference = std::abs (a - b);

    return difference <= std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (a), std::abs (b))
        || difference < std::numeric_limits<float>::min();
}

void LinearGainRamp::setTarget (float newTarget) noexcept
{
    if (areNearlyEqual (newTarget, target))
        return;

    target = newTarget;

    if (rampLength == 0)
    {
        current = target;
        countdown = 0;
        return;
    }

    // A change in mid-ramp restarts the full length from the current gain: at 0.4 with a new
    // target of 0 and 100 samples, the step is -0.004.
    countdown = rampLength;
    step = (target - current) / (float) rampLength;
}

LinearGainRamp::Span LinearGainRamp::advance (int numSamples) noexcept
{
    const auto start = current;

    // Assigning the target on the final stretch removes the rounding error the steps gather.
    if (numSamples >= countdown)
    {
        current = target;
        countdown = 0;
    }
    else
    {
        current += step * (float) numSamples;
        countdown -= numSamples;
    }

    return { start, current };
}
