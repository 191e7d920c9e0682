#pragma once

#include <juce_core/juce_core.h>

/** A string that one thread may replace while others read it.

    Readers get their own counted copy of the text, so a replaced text lives on until its last
    reader lets go. The guard is held only for the copy of one pointer, and no allocation
    happens under it.
*/
class AtomicText
{
public:
    AtomicText() = default;
    explicit AtomicText (const juce::String& initial) : text (initial) {}

    juce::String get() const noexcept
    {
        const juce::SpinLock::ScopedLockType guard (lock);
        return text;
    }

    void set (juce::String newText) noexcept
    {
        {
            const juce::SpinLock::ScopedLockType guard (lock);
            text.swapWith (newText);
        }
        // The old text is released here, outside the guard.
    }

    bool operator== (const juce::String& other) const noexcept  { return get() == other; }
    bool operator!= (const juce::String& other) const noexcept  { return get() != other; }

private:
    juce::String text;
    mutable juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE (AtomicText)
};
