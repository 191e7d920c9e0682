#pragma once

#include <functional>
#include <thread>

/** Runs the function on a thread of its own, as a host's audio thread would, and waits for it.
    Hand-overs asked for there take the audio thread's path, not the message thread's.
*/
inline void runOnAudioThread (const std::function<void()>& work)
{
    std::thread audio (work);
    audio.join();
}
