#pragma once

#include "service/API_Adaptor.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

class InternalPlugin;

/** The content authors' batch jobs on one processor's store presets, on a thread of their own
    ("VL Content RESCANNER"): refresh the current or every preset from the store and save it
    again, download every preset of the processor's store packs, and export presets with their
    audio into pack installer folders on the desktop, zipped per pack.

    The processor that starts a rescanner owns it and stops it before it goes; every wait below
    ends as soon as the thread is asked to exit. Preset loads and saves are handed to the
    message thread, where the processor expects them, and waited for.
*/
class Preset_Scanner  : public juce::Thread
{
public:
    enum Job { refreshCurrentJob = 0, refreshAllJob, downloadPackPresetsJob, exportCurrentJob, exportAllPacksJob };

    /** Empties "broken clip list.txt" on the desktop. The desktop folder must exist. */
    explicit Preset_Scanner (InternalPlugin& owner);
    ~Preset_Scanner() override;

    void run() override;

    /** The job `run` does; set before the thread starts. */
    int job = -1;

    /** The step of every wait, the idle checks before a load counts as not started, and the
        quiet checks in a row after which a load counts as settled.
    */
    int pollIntervalMs = 100;
    int startChecks = 31;
    int settleChecks = 25;

    /** The installers' folder name: "pack_installers" and U+2069, as the installers expect. */
    static juce::String exportRootName();

    const juce::File& getBrokenClipList() const noexcept    { return brokenClipList; }
    const juce::File& getExportRoot() const noexcept        { return exportRoot; }

    /** True while a load is being waited for. */
    bool isBusy() const noexcept                            { return busy; }

    /** The desktop folder the jobs write to; invalid when the system has none. */
    static juce::File desktopFolder();

private:
    struct MessageCall;

    bool pause();
    bool callOnMessageThread (std::function<void (InternalPlugin&)> call);
    bool ownerIsBusy() const;

    bool loadPresetAndWait (const juce::String& name);
    void savePresetAndUpload (bool upload);
    void refreshCurrentPreset();
    void refreshAllPresets();
    void downloadAllPackPresets();
    void exportPreset (const juce::String& name);
    void exportAudio (const juce::ValueTree& asset, const juce::File& packExport, const juce::String& packName);
    void exportAllPacks();
    void zipPackExports();
    void appendBrokenClipLine (const juce::String& line);

    juce::String processorFolderName() const;
    juce::File packExportFolder (const juce::String& packName) const;

    InternalPlugin* owner;
    API_Adaptor serviceClient;
    juce::File brokenClipList, exportRoot;
    std::atomic<bool> busy { false };

    // Cleared when the rescanner goes, so that no hand-over still queued reaches its owner.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preset_Scanner)
};
