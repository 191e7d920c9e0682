// The shared data's accessor for the library manager. It lives with the library, which the
// shared data's own layer lies below: the shared data only names the class.

#include "appdata/MySharedData.h"
#include "library/LibraryManager.h"

namespace
{
    // A thread that finds the manager being created elsewhere tries again this often.
    constexpr int creationPollIntervalMs = 100;
}

LibraryManager* MySharedData::getLibraryManager()
{
    for (;;)
    {
        const juce::ScopedTryLock stl (libraryManagerLock);

        if (stl.isLocked())
        {
            if (libraryManager == nullptr)
                libraryManager.reset (new LibraryManager());

            return libraryManager.get();
        }

        juce::Thread::sleep (creationPollIntervalMs);
    }
}

void MySharedData::LibraryManagerDeleter::operator() (LibraryManager* manager) const noexcept
{
    delete manager;
}
