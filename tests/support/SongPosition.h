#pragma once

#include "appdata/CustomPlayHead.h"

/** Puts a transport at ppq in a song of bpm with numerator beats per bar; a numerator of 0
    leaves the time signature out, as a host without one does.
*/
inline void setSong (CustomPlayHead& playHead, double bpm, int numerator, double ppq, bool playing)
{
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (bpm);
    position.setPpqPosition (ppq);
    position.setIsPlaying (playing);

    if (numerator > 0)
        position.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, 4 });

    playHead.setPosition (position);
}
