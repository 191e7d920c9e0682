/*
 * Guards the attached stream pointer and the cancelled flag with one lock, so a cancel either
 * reaches the attached stream or makes a later attach fail; nothing clears the flag.
 */
#include "service/ConnectionCanceller.h"

bool ConnectionCanceller::attach (juce::WebInputStream& stream)
{
    const juce::ScopedLock sl (lock);

    if (cancelled)
        return false;

    attached = &stream;
    return true;
}

void ConnectionCanceller::detach()
{
    const juce::ScopedLock sl (lock);
    attached = nullptr;
}

bool ConnectionCanceller::isCancelled() const
{
    const juce::ScopedLock sl (lock);
    return cancelled;
}

void ConnectionCanceller::cancel()
{
    const juce::ScopedLock sl (lock);
    cancelled = true;

    if (attached != nullptr)
        attached->cancel();
}
