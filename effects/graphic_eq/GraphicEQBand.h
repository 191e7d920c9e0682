#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>

/** One band of the graphic equaliser: a second-order low-pass at its upper corner and a
    second-order high-pass at its lower corner per channel, and its ramped linear gain.

    The lowest band has no high-pass and the highest no low-pass; the filters are created at the
    first preparation and reused from then on, so their state survives every later design.
*/
struct GraphicEQBand
{
    using Filter = juce::dsp::IIR::Filter<float>;

    std::array<std::unique_ptr<Filter>, 2> lowPass, highPass;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gain;
};
