#pragma once

/** Whether the calling thread is the message thread, asked without a lock on every thread but
    the message thread itself.

    The framework's own question (`juce::MessageManager::existsAndIsCurrentThread`) takes a mutex
    each time, so the audio thread cannot ask it. Here each thread asks the framework once per
    message manager and keeps a "no"; only the message thread, which may lock, asks every time
    (a thread can become the message thread later, but never stops being one while its manager
    lives).
*/
bool isMessageThread() noexcept;
