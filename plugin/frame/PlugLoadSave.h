#pragma once

#include "plugin/frame/InternalPlugin.h"

/** The processor's worker for slow preset and settings work: loading the settings once, applying
    a state to the parameters and writing the current preset to its file.

    Loading the settings (job 0) and applying a state (job 2) are asked for by marking them
    pending; a run takes every pending one in turn before it ends, so neither is lost to a start
    that meets a running job, nor to a stop that cut one short. A save (job 3) runs once per
    start, as given. The thread works on copies of the preset information taken when the state
    arrived, and hands every change of the live preset information back to the message thread,
    where the tree's listeners belong.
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

    /** Marks the settings for loading and starts their job. */
    void requestSettings();

    /** Makes the tree the owner's state, applies its parameter values on the calling thread and
        marks the state for its job. Serialised with the job's own parameter step, so that a
        job of an older state never writes over these values. When the host knows the values
        already, neither the apply nor the job reports them to it.
    */
    void takeState (const juce::ValueTree& state, bool hostKnowsValues);

    /** Makes the tree the owner's state without applying it, as a preset's load does before
        its values arrive; serialised with a job's copy of the state. Message thread.
    */
    void replaceState (const juce::ValueTree& state);

    /** Tells the host every parameter's value, unless a newer state than the numbered one has
        been taken since. Message thread.
    */
    void reportStateToHost (juce::uint32 number);

    /** Starts the thread when jobs 0 or 2 are pending and it is idle or ending; a running job
        takes them when it is done. Never from the audio thread of a realtime block.
    */
    void startPendingJobs();

    /** Jobs 0 or 2 asked for and not yet done. Lock-free. */
    bool hasPendingJobs() const noexcept;

    /** A state was taken that no job has applied whole yet. Lock-free. */
    bool hasPendingState() const noexcept;

    /** Starts and waits for the pending jobs 0 and 2, and for the thread to leave them, at most
        for the time given; true when they are done.
    */
    bool waitForPendingJobs (int timeoutMs);

    /** Stops the thread for good: nothing starts it again. */
    void close (int timeoutMs);

    /** Running with one of the two jobs. */
    bool isRunningJob (Job first, Job second) const noexcept;

    void run() override;

private:
    void runJob (Job jobToRun);
    bool takeNextPendingJob();
    Job firstPendingJob() const noexcept;

    void applyState();
    void savePreset();
    void loadSettings();

    /** Runs on the message thread while the owner lives. */
    void callOnMessageThread (std::function<void (InternalPlugin&)> call) const;

    InternalPlugin* const owner;
    const juce::WeakReference<InternalPlugin> ownerReference;
    juce::ValueTree jobTree, jobInfo;
    std::atomic<int> job { loadSettingsJob };

    // Pending jobs 0 and 2: the settings flag, and the number of the newest state against the
    // number of the last one applied.
    std::atomic<bool> settingsPending { false };
    std::atomic<juce::uint32> stateNumber { 0 }, appliedStateNumber { 0 };

    // Guards the newest state and its copies, and the parameters while a state is applied.
    juce::CriticalSection stateLock;
    juce::ValueTree pendingInfo;
    bool pendingStateIsNews = true;

    // Guards starting against a run that has decided to end.
    juce::CriticalSection startLock;
    bool ending = false, closed = false;

    juce::WaitableEvent jobDone;

    JUCE_DECLARE_NON_COPYABLE (PlugLoadSave)
};
