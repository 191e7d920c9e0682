#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Where in its measure a song position lies, 0 ≤ phase < 1: the position in quarter notes
    modulo the bar's beats (the numerator held to 2..20, 4 without a signature), over the beats.
    No position, a tempo given as 0, a negative or non-finite phase all give 0. Audio thread.
*/
double measurePhase (const juce::AudioPlayHead::PositionInfo& position) noexcept;
