#include "library/LibraryReader.h"

#include "library/LibraryManager.h"

namespace
{
    // Thread start-up takes microseconds; this only bounds a start that never comes.
    constexpr int lockHandshakeTimeoutMs = 10000;
}

LibraryReader::LibraryReader (LibraryManager& owner)
    : juce::Thread ("Library Reader"),
      manager (owner),
      managerReference (&owner)
{
    if (startThread())
        lockTaken.wait (lockHandshakeTimeoutMs);
}

LibraryReader::~LibraryReader()
{
    stopThread (destructorStopTimeoutMs);
}

void LibraryReader::run()
{
    const juce::ScopedLock sl (manager.lock);
    lockTaken.signal();

    if (! loadBranches (manager, [this] { return threadShouldExit(); }))
        return;

    juce::MessageManager::callAsync ([loaded = managerReference]
    {
        if (auto* m = loaded.get())
            m->sendChangeMessage();
    });
}

bool LibraryReader::loadBranches (LibraryManager& manager, const std::function<bool()>& shouldStop)
{
    const juce::ScopedLock sl (manager.lock);

    for (const auto& name : LibraryManager::branchNames)
    {
        if (shouldStop())
            return false;

        const auto outcome = loadBranch (manager, name);

        if (outcome == Outcome::unreadable)
            return false;

        if (outcome != Outcome::skipped)
            manager.markBranchRead (name);

        if (name == "Samples")
            manager.continueUIDsFromSamples();
    }

    return true;
}

LibraryReader::Outcome LibraryReader::loadBranch (LibraryManager& manager, const juce::String& name)
{
    const auto file = LibraryManager::getBranchFile (name);

    if (! file.exists() && file.create().failed())
        return Outcome::unreadable;

    // A file that cannot be opened (a folder of that name, missing rights) is left on disk and
    // is not written over at exit.
    juce::FileInputStream input (file);

    if (file.isDirectory() || input.failedToOpen())
        return Outcome::unreadable;

    if (input.getTotalLength() > LibraryManager::largestStoredFileBytes)
        return Outcome::skipped;

    const auto stored = LibraryManager::readTreeFile (input);

    if (! stored.isValid())
        return Outcome::leftAsItWas;

    auto branch = manager.library.getOrCreateChildWithName (name, nullptr);
    branch.copyPropertiesAndChildrenFrom (stored, nullptr);
    return Outcome::copied;
}
