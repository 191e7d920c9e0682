/*
 * Takes an exclusive flock on a file in the constructor and keeps the descriptor open as the proof
 * of holding it.
 */
#include "platform/UserInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

UserInstanceLock::UserInstanceLock (const juce::File& lockFile)
{
    if (! lockFile.getParentDirectory().createDirectory())
        return;

    // Close-on-exec keeps a program started from here from inheriting the descriptor, which would
    // hold the lock after this process ends.
    descriptor = ::open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the start.
    if (descriptor >= 0 && ::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (descriptor);
        // Back to -1, so isHeld gives false and the destructor does not close the descriptor a
        // second time.
        descriptor = -1;
    }
}

UserInstanceLock::~UserInstanceLock()
{
    if (descriptor >= 0)
    {
        ::flock (descriptor, LOCK_UN);
        ::close (descriptor);
    }
}
