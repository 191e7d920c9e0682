#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

/** The program's own transport position, shared by every processor of the module.

    It holds one position and answers `getPosition` with a copy of it. A new play head stands at
    quarter-note 0 in 4/4 at 120 bpm, with those three fields marked present.
*/
class CustomPlayHead : public juce::AudioPlayHead,
                       public juce::ChangeBroadcaster
{
public:
    CustomPlayHead();

    juce::Optional<PositionInfo> getPosition() const override;

    /** Replaces the held position; listeners are not told. */
    void setPosition (const PositionInfo& newPosition);

private:
    PositionInfo position;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPlayHead)
};
