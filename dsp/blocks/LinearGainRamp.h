#pragma once

#include <juce_core/juce_core.h>

/** A gain that moves linearly to its target over a fixed number of samples, block after block.

    A new target starts a fresh ramp from wherever the gain stands; a ramp length of 0 makes new
    targets take effect at once.
*/
class LinearGainRamp
{
public:
    /** The gain's value before and after one advance. */
    struct Span
    {
        float start, end;
    };

    void setRampLength (int numSamples) noexcept    { rampLength = juce::jmax (0, numSamples); }
    int getRampLength() const noexcept              { return rampLength; }

    /** Starts a ramp to newTarget, unless it equals the present target within float precision. */
    void setTarget (float newTarget) noexcept;

    /** Ends a running ramp at once: the gain stands at its target. */
    void jumpToTarget() noexcept                    { current = target; countdown = 0; }

    /** Moves the gain on by numSamples and returns where it started and ended. */
    Span advance (int numSamples) noexcept;

    float getCurrentValue() const noexcept          { return current; }
    float getTargetValue() const noexcept           { return target; }
    int getSamplesLeft() const noexcept             { return countdown; }

    /** Equal within float precision: a relative difference of 2^-23, or both below the smallest
        normal float.
    */
    static bool areNearlyEqual (float a, float b) noexcept;

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, rampLength = 0;
};
