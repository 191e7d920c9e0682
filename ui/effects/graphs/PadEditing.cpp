/*
 * Turns mouse positions into pad proportions and hands them to parameters; a press opens the
 * gesture before setting the value, and closing it is left to the caller.
 */
#include "ui/effects/graphs/PadEditing.h"

#include "params/model/MidiParam.h"

#include <cmath>

float finiteProportion (float p) noexcept
{
    return std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
}

juce::Point<float> padProportions (const juce::MouseEvent& e, const juce::Component& pad)
{
    if (pad.getWidth() <= 0 || pad.getHeight() <= 0)
        return {};

    const auto proportionAlong = [] (float position, int size) { return juce::jlimit (0.0f, 1.0f, position / (float) size); };

    // Mouse y grows downwards, hence the flip: y = 25 on a height of 100 gives 0.75.
    return { proportionAlong (e.position.x, pad.getWidth()),
             1.0f - proportionAlong (e.position.y, pad.getHeight()) };
}

void beginPadEdit (MidiParam& p, float proportion)
{
    p.beginChangeGesture();
    setPadValue (p, proportion);
}

void setPadValue (MidiParam& p, float proportion)
{
    p.setNormalisedValue (proportion, true, 0.0);
}
