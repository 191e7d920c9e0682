#include "library/MyScanner.h"

namespace
{
    // Scanners of every manager take turns: two walks at once would only compete for the disk.
    juce::CriticalSection& scanTurn()
    {
        static juce::CriticalSection turn;
        return turn;
    }

    bool isStorePreview (const juce::File& file)
    {
        return file.getFileNameWithoutExtension().endsWith ("_p");
    }
}

MyScanner::MyScanner (LibraryManager& owner, const juce::StringArray& foldersToWalk)
    : juce::ThreadWithProgressWindow ("Scanning ...", true, true, cancelTimeoutMs, "Cancel"),
      manager (&owner),
      folders (foldersToWalk),
      managerRef (&owner),
      wildcard (owner.formatManager.getWildcardForAllFormats()),
      batchSize (juce::jmax (1, owner.scanBatchSize))
{
    if (auto* window = getAlertWindow())
        window->setAlwaysOnTop (true);
}

MyScanner::~MyScanner()
{
    stopThread (cancelTimeoutMs);
}

void MyScanner::run()
{
    if (! waitForEarlierScans())
        return;

    struct TurnEnd { ~TurnEnd() { scanTurn().exit(); } } turnEnd;  // entered by the wait
    juce::Array<LibraryManager::AudioFileFacts> batch;

    for (const auto& folder : folders)
        if (! threadShouldExit())
            scanFolder (juce::File (folder), batch);

    // What was read before a cancel is filed too.
    handOver (batch);
}

bool MyScanner::waitForEarlierScans()
{
    while (! scanTurn().tryEnter())
    {
        if (threadShouldExit())
            return false;

        wait (waitStepMs);
    }

    return true;
}

void MyScanner::scanFolder (const juce::File& folder, juce::Array<LibraryManager::AudioFileFacts>& batch)
{
    for (const auto& found : juce::RangedDirectoryIterator (folder, true, wildcard, juce::File::findFiles))
    {
        if (threadShouldExit())
            return;

        const auto file = found.getFile();
        setStatusMessage (file.getFullPathName());

        if (! isStorePreview (file))
            if (auto facts = manager->readAudioFile (file.getFullPathName()); facts.readable)
                batch.add (std::move (facts));

        if (batch.size() >= batchSize)
            handOver (batch);

        setProgress (found.getEstimatedProgress());
    }
}

void MyScanner::handOver (juce::Array<LibraryManager::AudioFileFacts>& batch)
{
    if (batch.isEmpty())
        return;

    juce::MessageManager::callAsync ([target = managerRef, filed = std::move (batch)]
    {
        if (auto* library = target.get())
            library->fileScannedBatch (filed);
    });

    batch.clearQuick();
}

void MyScanner::threadComplete (bool)
{
    // The progress window's timer can be handled before the last batches the thread posted, so
    // the scan reports through the queue too: behind everything it read.
    juce::MessageManager::callAsync ([self = juce::WeakReference<MyScanner> (this)]
    {
        if (auto* scanner = self.get())
            scanner->report();
    });
}

void MyScanner::report()
{
    reported = true;
    LibraryManager::showNotification ("Scan Complete");
}
