#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Blends a processed block with the dry copy it was made from, ramping the wet share from
    its current level to a target over the block and the dry share the complementary way.
    Channels missing from either buffer are left alone. Safe on the audio thread.
*/
struct WetDryCrossfade
{
    using Level = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static void apply (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& dry,
                       Level& wetLevel, float targetWetLevel) noexcept;
};
