#pragma once

#include "library/LibraryManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Walks folders for audio under a "Scanning ..." progress window.

    The scanner's thread only reads files: it opens each one that a registered format claims
    and hands what it learnt to the message thread in batches, where the manager files them. So
    the library tree changes only on the message thread, and the manager's lock is never held
    for a whole scan. Scanners run one at a time; a later one waits for the earlier to finish.

    It stays until shutdown (or until its manager goes, which stops it).
*/
class MyScanner  : public juce::ThreadWithProgressWindow,
                   public juce::DeletedAtShutdown
{
public:
    MyScanner (LibraryManager& manager, const juce::StringArray& folders);
    ~MyScanner() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    const juce::StringArray& getFolders() const noexcept   { return folders; }

    /** True once the window has closed, everything read is filed and the scan has said it is
        complete.
    */
    bool hasReported() const noexcept                      { return reported; }

    /** How long a cancelled scan may take to stop. */
    static constexpr int cancelTimeoutMs = 10000;

    /** How long a scanner waits between looks at an earlier one that still runs. */
    static constexpr int waitStepMs = 100;

private:
    bool waitForEarlierScans();
    void scanFolder (const juce::File& folder, juce::Array<LibraryManager::AudioFileFacts>& batch);
    void handOver (juce::Array<LibraryManager::AudioFileFacts>& batch);
    void report();

    LibraryManager* manager;
    juce::StringArray folders;
    juce::WeakReference<LibraryManager> managerRef;
    const juce::String wildcard;
    const int batchSize;
    bool reported = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MyScanner)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyScanner)
};
