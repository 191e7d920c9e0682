#pragma once

/** Whether the calling thread is the message thread, asked without a lock.

    The framework's own question (`juce::MessageManager::existsAndIsCurrentThread`) locks a
    mutex each time, so the audio thread cannot ask it. This one compares the calling thread with
    the message thread the manager last recorded, which changes only when a thread makes itself
    the message thread (at start-up).
*/
bool isMessageThread() noexcept;
