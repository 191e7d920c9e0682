#pragma once

#include "plugin/frame/InternalPlugin.h"

#include <functional>

/** The thread "Preset Searching": keeps the library's preset list of one processor in step with
    the ".fx" files below the processor's preset folder, at background priority.

    A scan copies the list under the library's lock and works on the copy: the clean-up pass drops
    entries without a name, without "id" and "path", whose file is gone, or that repeat an earlier
    name and pack (the last one stays); the file pass adds or completes an entry for every preset
    file and deletes files that hold no XML. The result goes back on the message thread, into the
    library's list, and is handed to the processor, unless the scan was told to stop or the
    processor is gone by then.
*/
class InternalPlugin::PresetSearcher  : public juce::Thread,
                                        public juce::DeletedAtShutdown
{
public:
    enum Job
    {
        idleJob = 0,
        collectPresetsJob = 1
    };

    /** How long the owner's destructor waits for a scan, and then this destructor. */
    static constexpr int ownerStopTimeoutMs = 3000;
    static constexpr int finalStopTimeoutMs = 1000;

    explicit PresetSearcher (InternalPlugin& owner);
    ~PresetSearcher() override;

    /** Starts a scan of the folder for the processor's list unless one runs (message thread). */
    void startScan (const juce::String& processorName, const juce::File& pluginPresetFolder);

    void run() override;

    //==============================================================================
    using ExitCheck = std::function<bool()>;

    /** The clean-up pass over a list, from its last entry to its first. False when it stopped
        for an exit request.
    */
    static bool removeStaleEntries (juce::ValueTree& list, const ExitCheck& exitRequested);

    /** The file pass over every preset file below the folder. False when it stopped for an exit
        request.
    */
    static bool indexPresetFiles (juce::ValueTree& list, const juce::File& pluginPresetFolder, const ExitCheck& exitRequested);

private:
    bool collectPresets();
    static bool indexPresetFile (juce::ValueTree& list, const juce::File& file, const ExitCheck& exitRequested);
    static bool copyFileProperties (juce::ValueTree& entry, const juce::ValueTree& fileTree, const ExitCheck& exitRequested);

    const juce::WeakReference<InternalPlugin> owner;
    std::atomic<int> job { idleJob };
    juce::SharedResourcePointer<MySharedData> sharedData;

    // Written by `startScan` while the thread is not running, read by the scan.
    juce::String scannedName;
    juce::File scannedFolder;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetSearcher)
    JUCE_DECLARE_NON_COPYABLE (PresetSearcher)
};
