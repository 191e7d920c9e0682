#pragma once

/** Whether the calling thread is the message thread, asked without a lock.

    The framework's own question (`juce::MessageManager::existsAndIsCurrentThread`) locks a
    mutex each time, so the audio thread cannot ask it, and the manager's unlocked id races with
    a plug-in wrapper that makes the host's thread the message thread when the host attaches its
    run loop. This one compares the calling thread with an atomic copy of the message thread's
    id, which `noteMessageThread` refreshes from every delivery the message thread runs. Until
    the copy is first made it compares with the manager's id, and makes the copy when they match.
*/
bool isMessageThread() noexcept;

/** Records the calling thread as the message thread; called by code that runs only there (the
    deliveries of the real-time hand-over), so that a change of message thread is seen with the
    first delivery on the new one. Updaters made on the message thread call it too.
*/
void noteMessageThread() noexcept;
