#pragma once

#include "plugin/frame/InternalPlugin.h"

/** The processor's worker for slow preset and settings work: loading the settings once, applying
    a state to the parameters and writing the current preset to its file.

    It runs one job per start and then ends; a job given while it runs is dropped by the start.
    Jobs are given on the message thread. The thread works on copies of the preset information
    taken then, and hands every change of the live preset information back to the message
    thread, where the tree's listeners belong.
*/
class InternalPlugin::PlugLoadSave  : public juce::Thread
{
public:
    enum Job
    {
        loadSettingsJob = 0,
        unusedSavingJob = 1,
        applyStateJob   = 2,
        savePresetJob   = 3
    };

    /** How long the owner's destructor waits for a job, and then this destructor. */
    static constexpr int ownerStopTimeoutMs = 3000;
    static constexpr int finalStopTimeoutMs = 10000;

    explicit PlugLoadSave (InternalPlugin& owner);
    ~PlugLoadSave() override;

    /** Writes the job and its trees, then starts; returns false when the thread was running and
        the job was dropped. `job` is written either way, as the busy queries read it.
    */
    bool startJob (Job newJob, const juce::ValueTree& state, const juce::ValueTree& infoCopy);

    /** Running with one of the two jobs. */
    bool isRunningJob (Job first, Job second) const noexcept;

    void run() override;

private:
    void applyState();
    void savePreset();
    void loadSettings();

    /** Runs on the message thread while the owner lives. */
    void callOnMessageThread (std::function<void (InternalPlugin&)> call) const;

    InternalPlugin* const owner;
    const juce::WeakReference<InternalPlugin> ownerReference;
    juce::ValueTree jobTree, jobInfo;
    std::atomic<int> job { loadSettingsJob };

    JUCE_DECLARE_NON_COPYABLE (PlugLoadSave)
};
