#pragma once

#include <juce_core/juce_core.h>

/** Holds a lock file of the user's own while it lives, so that a program runs once per user.

    The framework's single-instance lock on Linux is one file for the whole machine, so a second
    user, or a test with a home of its own, could not start the program. This lock lives in a
    folder of the user's: the same user's second start finds it held, other users never meet it.
    The system lets go of it when the process ends, however it ends.
*/
class UserInstanceLock
{
public:
    /** Tries to take the lock file; `isHeld` tells whether it was taken. */
    explicit UserInstanceLock (const juce::File& lockFile);
    ~UserInstanceLock();

    bool isHeld() const noexcept                                { return descriptor >= 0; }

private:
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (UserInstanceLock)
};
