#pragma once

#include "sampler/AudioPlayer.h"

#include <thread>

/** Holds the preview player's lock on a thread of its own from construction until destruction,
    or until `longestHoldMs` has passed (-1: no limit), so that the audio thread finds it taken.
*/
class HeldPreviewLock
{
public:
    explicit HeldPreviewLock (int longestHoldMs = -1)
        : holder ([this, longestHoldMs]
          {
              const juce::ScopedLock sl (AudioPlayer::getPreviewLock());
              taken.signal();
              released.wait (longestHoldMs);
          })
    {
        taken.wait (takeTimeoutMs);
    }

    ~HeldPreviewLock()
    {
        released.signal();
        holder.join();
    }

private:
    // Generous: the thread only has to start.
    static constexpr int takeTimeoutMs = 10000;

    juce::WaitableEvent taken, released;
    std::thread holder;

    HeldPreviewLock (const HeldPreviewLock&) = delete;
    HeldPreviewLock& operator= (const HeldPreviewLock&) = delete;
};
