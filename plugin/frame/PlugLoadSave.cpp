#include "plugin/frame/PlugLoadSave.h"

namespace
{
    const juce::Identifier nameProperty ("name");

    // A run that has decided to end only returns; a start waits this long for it to be gone.
    constexpr int endingRunWaitMs = 1000;

    // Waiters look again this often, so that a job finished between two looks is not missed.
    constexpr int waitSliceMs = 5;
}

InternalPlugin::PlugLoadSave::PlugLoadSave (InternalPlugin& ownerToUse)
    : juce::Thread ("Plug Load-Save Thread"),
      owner (&ownerToUse),
      ownerReference (&ownerToUse)
{
}

InternalPlugin::PlugLoadSave::~PlugLoadSave()
{
    close (finalStopTimeoutMs);
}

bool InternalPlugin::PlugLoadSave::startJob (Job newJob, const juce::ValueTree& state, const juce::ValueTree& infoCopy)
{
    job = newJob;

    // The trees belong to the running job until it ends.
    if (isThreadRunning())
        return false;

    jobTree = state;
    jobInfo = infoCopy;
    return startThread();
}

bool InternalPlugin::PlugLoadSave::isRunningJob (Job first, Job second) const noexcept
{
    const auto current = job.load();
    return (current == first || current == second) && isThreadRunning();
}

//==============================================================================
void InternalPlugin::PlugLoadSave::requestSettings()
{
    settingsPending = true;
    startPendingJobs();
}

void InternalPlugin::PlugLoadSave::takeState (const juce::ValueTree& state, bool hostKnowsValues)
{
    const juce::ScopedLock sl (stateLock);

    owner->stateTree = state;
    pendingInfo = owner->presetInfo.createCopy();
    pendingStateIsNews = ! hostKnowsValues;
    ++stateNumber;

    std::optional<MidiParam::ScopedHostReportsHeld> held;

    if (hostKnowsValues)
        held.emplace();

    owner->applyParameterState (state);
}

void InternalPlugin::PlugLoadSave::replaceState (const juce::ValueTree& state)
{
    const juce::ScopedLock sl (stateLock);
    owner->stateTree = state;
}

bool InternalPlugin::PlugLoadSave::hasPendingState() const noexcept
{
    return stateNumber.load() != appliedStateNumber.load();
}

bool InternalPlugin::PlugLoadSave::hasPendingJobs() const noexcept
{
    return settingsPending.load() || hasPendingState();
}

InternalPlugin::PlugLoadSave::Job InternalPlugin::PlugLoadSave::firstPendingJob() const noexcept
{
    return settingsPending.load() ? loadSettingsJob : applyStateJob;
}

void InternalPlugin::PlugLoadSave::startPendingJobs()
{
    if (juce::Thread::getCurrentThread() == this)
        return;

    const juce::ScopedLock sl (startLock);

    if (closed || ! hasPendingJobs())
        return;

    if (isThreadRunning() && (! ending || ! waitForThreadToExit (endingRunWaitMs)))
        return;

    ending = false;
    const auto next = firstPendingJob();
    job = next;

    if (next == applyStateJob)
        owner->isLoadingPreset = true;

    if (! startThread() && next == applyStateJob)
        owner->isLoadingPreset = false;
}

bool InternalPlugin::PlugLoadSave::takeNextPendingJob()
{
    const juce::ScopedLock sl (startLock);

    if (threadShouldExit() || ! hasPendingJobs())
    {
        ending = true;
        return false;
    }

    const auto next = firstPendingJob();

    if (next == applyStateJob)
        owner->isLoadingPreset = true;

    job = next;
    return true;
}

bool InternalPlugin::PlugLoadSave::waitForPendingJobs (int timeoutMs)
{
    if (juce::Thread::getCurrentThread() == this)
        return ! hasPendingJobs();

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    for (;;)
    {
        startPendingJobs();

        const auto pending = hasPendingJobs();

        // Done with both, the run may still be on its way out, and reads as loading until then.
        if (! pending && ! isRunningJob (loadSettingsJob, applyStateJob))
            return true;

        const auto now = juce::Time::getMillisecondCounter();

        if (now >= deadline)
            return false;

        const auto slice = (int) juce::jmin (deadline - now, (juce::uint32) waitSliceMs);

        if (pending)
            jobDone.wait (slice);
        else
            waitForThreadToExit (slice);
    }
}

void InternalPlugin::PlugLoadSave::close (int timeoutMs)
{
    {
        const juce::ScopedLock sl (startLock);
        closed = true;
    }

    stopThread (timeoutMs);
}

//==============================================================================
void InternalPlugin::PlugLoadSave::run()
{
    for (auto next = (Job) job.load();; next = (Job) job.load())
    {
        runJob (next);
        jobDone.signal();

        if (! takeNextPendingJob())
            break;
    }

    owner->isLoadingPreset = false;
    jobDone.signal();
}

void InternalPlugin::PlugLoadSave::runJob (Job jobToRun)
{
    switch (jobToRun)
    {
        case applyStateJob:   applyState(); break;
        case savePresetJob:   savePreset(); break;
        case loadSettingsJob: loadSettings(); break;
        case unusedSavingJob:
        default: break;
    }
}

void InternalPlugin::PlugLoadSave::applyState()
{
    juce::uint32 number = 0;
    bool isNews = true;

    {
        const juce::ScopedLock sl (stateLock);
        jobTree = owner->stateTree;
        jobInfo = pendingInfo;
        isNews = pendingStateIsNews;
        number = stateNumber.load();
    }

    const auto isNewest = [this, number] { return stateNumber.load() == number; };

    if (threadShouldExit())
        return;

    // A newer state has its values in place already and its own job to follow.
    {
        const juce::ScopedLock sl (stateLock);

        if (! isNewest())
            return;

        // The host hears of the values once, from the message thread, if at all.
        const MidiParam::ScopedHostReportsHeld held;
        owner->applyParameterState (jobTree);
    }

    owner->restoreExtraState (jobTree);

    {
        // A stop in the middle leaves the state pending for the next run.
        const juce::ScopedLock sl (stateLock);

        if (! isNewest() || threadShouldExit())
            return;

        appliedStateNumber = number;
    }

    // The default preset is usable by everyone.
    const auto isDefault = jobInfo[nameProperty].toString() == owner->defaultPresetName;

    owner->isLoadingPreset = false;

    // The processor's own loads are news to the host, told from the message thread: a VST3
    // host hears reports from other threads only through a later block's output changes. A
    // host's own restore was announced on the host's thread (`restoreStateXml`); told from here,
    // the report could meet the host's wrapper taking the instance down on its own thread.
    callOnMessageThread ([isDefault, isNews, number] (InternalPlugin& processor)
    {
        if (isDefault)
            processor.setOwned (true);

        processor.setDirty (false);

        if (isNews)
        {
            processor.loadSaveThread->reportStateToHost (number);
            processor.updateHostDisplay();
        }
    });

    owner->sendChangeMessage();
}

void InternalPlugin::PlugLoadSave::reportStateToHost (juce::uint32 number)
{
    // A host may restore the next state from a thread of its own meanwhile: the report must not
    // carry this state's values over that one's.
    const juce::ScopedLock sl (stateLock);

    if (stateNumber.load() == number)
        owner->reportParameterValuesToHost();
}

void InternalPlugin::PlugLoadSave::savePreset()
{
    owner->writePresetFile (jobInfo);
    callOnMessageThread ([] (InternalPlugin& processor) { processor.setDirty (false); });
}

void InternalPlugin::PlugLoadSave::loadSettings()
{
    if (threadShouldExit())
        return;

    {
        // Settings and a state restore touch the same parameters; they take turns.
        const juce::ScopedLock sl (stateLock);
        owner->loadSettings();
    }

    // A stop during the load may have cut it short; it runs again with the next start.
    if (threadShouldExit())
        return;

    settingsPending = false;
    owner->sendChangeMessage();
}

void InternalPlugin::PlugLoadSave::callOnMessageThread (std::function<void (InternalPlugin&)> call) const
{
    juce::MessageManager::callAsync ([processor = ownerReference, call = std::move (call)]
    {
        if (auto* p = processor.get())
            call (*p);
    });
}

//==============================================================================
void InternalPlugin::setRootProcessor()
{
    isRootProcessor = true;

    if (initialLoadStarted)
        return;

    initialLoadStarted = true;
    loadSaveThread->requestSettings();
}

bool InternalPlugin::isBusyLoading() const noexcept
{
    return isLoadingPreset.load() || loadSaveThread->isRunningJob (PlugLoadSave::loadSettingsJob, PlugLoadSave::applyStateJob);
}

bool InternalPlugin::isBusySaving() const noexcept
{
    return isSavingPreset.load() || loadSaveThread->isRunningJob (PlugLoadSave::unusedSavingJob, PlugLoadSave::savePresetJob);
}

void InternalPlugin::startSaveJob()
{
    // Dropped while a load is under way; the flag must not outlive the dropped request.
    if (isBusyLoading())
    {
        // The running load keeps its trees; the job number still shows the save until it ends.
        if (loadSaveThread->isThreadRunning())
            loadSaveThread->startJob (PlugLoadSave::savePresetJob, {}, {});

        isSavingPreset = false;
        return;
    }

    stampPresetInfo();
    isSavingPreset = true;

    if (! loadSaveThread->startJob (PlugLoadSave::savePresetJob, stateTree, presetInfo.createCopy()))
        isSavingPreset = false;
}
