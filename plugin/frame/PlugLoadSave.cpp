#include "plugin/frame/PlugLoadSave.h"

namespace
{
    const juce::Identifier nameProperty ("name");
}

InternalPlugin::PlugLoadSave::PlugLoadSave (InternalPlugin& ownerToUse)
    : juce::Thread ("Plug Load-Save Thread"),
      owner (&ownerToUse),
      ownerReference (&ownerToUse)
{
}

InternalPlugin::PlugLoadSave::~PlugLoadSave()
{
    stopThread (finalStopTimeoutMs);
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

void InternalPlugin::PlugLoadSave::run()
{
    switch (job.load())
    {
        case applyStateJob:   applyState(); break;
        case savePresetJob:   savePreset(); break;
        case loadSettingsJob: loadSettings(); break;
        default: break;
    }

    owner->isLoadingPreset = false;
}

void InternalPlugin::PlugLoadSave::applyState()
{
    if (threadShouldExit())
        return;

    if (! owner->isRootProcessor)
        owner->enabledParam.readValueState (jobTree);

    for (auto* parameter : owner->parameters)
        parameter->readValueState (jobTree);

    owner->restoreExtraState (jobTree);

    // The default preset is usable by everyone.
    const auto isDefault = jobInfo[nameProperty].toString() == owner->defaultPresetName;

    owner->isLoadingPreset = false;

    // The parameters reported their values from this thread; a VST3 host hears such reports only
    // through a later block's output changes, so they are repeated from the message thread.
    callOnMessageThread ([isDefault] (InternalPlugin& processor)
    {
        if (isDefault)
            processor.setOwned (true);

        processor.setDirty (false);
        processor.reportParameterValuesToHost();
    });

    owner->sendChangeMessage();
    owner->updateHostDisplay();
}

void InternalPlugin::PlugLoadSave::savePreset()
{
    owner->writePresetFile (jobInfo);
    callOnMessageThread ([] (InternalPlugin& processor) { processor.setDirty (false); });
}

void InternalPlugin::PlugLoadSave::loadSettings()
{
    owner->loadSettings();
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

    if (! loadSaveThread->threadShouldExit())
        loadSaveThread->startJob (PlugLoadSave::loadSettingsJob, {}, {});
}

bool InternalPlugin::isBusyLoading() const noexcept
{
    return isLoadingPreset.load() || loadSaveThread->isRunningJob (PlugLoadSave::loadSettingsJob, PlugLoadSave::applyStateJob);
}

bool InternalPlugin::isBusySaving() const noexcept
{
    return isSavingPreset.load() || loadSaveThread->isRunningJob (PlugLoadSave::unusedSavingJob, PlugLoadSave::savePresetJob);
}

void InternalPlugin::startStateJob()
{
    if (loadSaveThread->isThreadRunning())
        return;

    isLoadingPreset = true;

    if (! loadSaveThread->startJob (PlugLoadSave::applyStateJob, stateTree, presetInfo.createCopy()))
        isLoadingPreset = false;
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
