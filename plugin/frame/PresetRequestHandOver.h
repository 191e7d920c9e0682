#pragma once

#include "platform/RealtimeAsyncUpdater.h"

#include <juce_events/juce_events.h>

#include <array>

class InternalPlugin;

/** Carries preset requests from the audio thread to the message thread without allocating.

    The audio thread queues a request into a fixed ring and wakes the message thread, which then
    makes the processor's preset calls in the order they were asked for. The processor is held
    weakly, and pending requests die with the hand-over, so nothing reaches a deleted processor.
    A request that finds the ring full is dropped.
*/
class PresetRequestHandOver  : private RealtimeAsyncUpdater
{
public:
    enum class Request
    {
        loadDefault,
        loadNext,
        loadPrevious
    };

    explicit PresetRequestHandOver (InternalPlugin& owner);
    ~PresetRequestHandOver() override;

    /** Queues a request; returns false when the ring was full. Audio thread. */
    bool post (Request request) noexcept;

private:
    // Far more program changes than one block can carry, and room for the default load.
    static constexpr int capacity = 64;

    void handleAsyncUpdate() override;

    InternalPlugin& owner;
    juce::AbstractFifo fifo { capacity };
    std::array<Request, capacity> requests {};

    JUCE_DECLARE_NON_COPYABLE (PresetRequestHandOver)
};
