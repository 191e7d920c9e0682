#pragma once

#include "platform/RealtimeAsyncUpdater.h"

/**
    A change message of a `juce::ChangeBroadcaster` that any thread may send.

    `juce::ChangeBroadcaster::sendChangeMessage` posts a system message from the calling thread,
    which locks and may allocate; from the audio or MIDI thread (a host's automation, a learned
    controller) this one only sets a flag, and the broadcaster's own change message follows on
    the message thread.
*/
class RealtimeChangeMessage  : private RealtimeAsyncUpdater
{
public:
    explicit RealtimeChangeMessage (juce::ChangeBroadcaster& broadcasterToSendFor);
    ~RealtimeChangeMessage() override;

    /** Any thread; off the message thread it neither locks nor allocates. */
    void send() noexcept                                        { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override;

    juce::ChangeBroadcaster& broadcaster;
};
