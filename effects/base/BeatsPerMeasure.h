#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The beats of one measure at the host's position: its time signature's numerator, or 4 when
    the host gives no time signature. */
int beatsPerMeasure (const juce::AudioPlayHead::PositionInfo& position) noexcept;
