#pragma once

#include <juce_events/juce_events.h>

#include <functional>

class LibraryManager;

/** The thread "Library Reader": loads the stored branches of a library manager's tree from the
    library folder, holding the manager's lock throughout. Once all were handled, the manager
    sends a change message from the message thread, so that it reaches every listener that
    registered as the manager was handed out. Created and started by the manager; a stop request
    is honoured between two branches.
*/
class LibraryReader  : public juce::Thread,
                       public juce::DeletedAtShutdown
{
public:
    /** Starts the thread and returns once it holds the manager's lock, so that nothing can look
        into the library before the load.
    */
    explicit LibraryReader (LibraryManager& owner);
    ~LibraryReader() override;

    void run() override;

    /** Loads "Samples", "Tracks", "Presets" and "Packs" in this order under the manager's lock,
        asking `shouldStop` before each. Returns true when all four were handled, false when it
        stopped early or met a file it could not open (which is kept, and ends the load). A file
        too large to be a library is kept and skipped. Only the branches read are written back.
    */
    static bool loadBranches (LibraryManager& manager, const std::function<bool()>& shouldStop);

    static constexpr int destructorStopTimeoutMs = 2000;

private:
    enum class Outcome { copied, leftAsItWas, skipped, unreadable };

    static Outcome loadBranch (LibraryManager& manager, const juce::String& name);

    LibraryManager& manager;
    const juce::WeakReference<LibraryManager> managerReference;
    juce::WaitableEvent lockTaken;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryReader)
    JUCE_DECLARE_NON_COPYABLE (LibraryReader)
};
