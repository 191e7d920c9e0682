#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** True when every sample of the block's first numChannels channels (at most those it has) is a
    finite number: what an effect with feedback state checks before a NaN or an infinity can
    settle in its filters for good.
*/
bool isBlockFinite (const juce::AudioBuffer<float>& block, int numChannels) noexcept;
