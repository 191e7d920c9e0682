#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The length of one bar in samples: as many beats of the position's tempo as the time
    signature's numerator, held to 2..20, whatever the denominator. A missing tempo, or one that
    is not a positive number, counts as 120 bpm; without a sample rate or a time signature the
    answer is 44100. Safe on the audio thread.
*/
double samplesPerBar (double sampleRate, const juce::AudioPlayHead::PositionInfo& position) noexcept;
