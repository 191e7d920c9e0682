#include "standalone/ProcessorStateFile.h"

#include "appdata/MySharedData.h"
#include "appdata/ProblemReport.h"
#include "appdata/SafeFileWrite.h"
#include "base/shell/ProgramConstants.h"
#include "plugin/frame/StateBlock.h"

namespace
{
    // A state file beyond this is no state this program wrote.
    constexpr juce::int64 largestStateBytes = 64 * 1024 * 1024;

    const juce::Identifier productVersionProperty ("product_version");
}

ProcessorStateFile::ProcessorStateFile (juce::AudioProcessor& processorToKeep, const juce::File& stateFile)
    : processor (processorToKeep),
      file (stateFile)
{
}

ProcessorStateFile::~ProcessorStateFile()
{
    stopTimer();
}

juce::File ProcessorStateFile::defaultFile()
{
    return settingsFolder.getChildFile (MySharedData::productNameWithoutPrefix() + ".state");
}

ProcessorStateFile::Restored ProcessorStateFile::restore()
{
    // Whatever happens, only a change of the state from here on is written.
    const auto finish = [this] (Restored outcome)
    {
        lastKnownState = currentState();
        startTimer (checkIntervalMs);
        return outcome;
    };

    reportAnUnwritableFolder();

    if (! file.existsAsFile())
        return finish (Restored::noFile);

    juce::MemoryBlock stored;

    if (file.getSize() > largestStateBytes || ! file.loadFileAsData (stored))
        stored.reset();

    const auto xml = StateBlock::parse (stored.getData(), (int) stored.getSize());

    if (xml == nullptr)
    {
        const auto aside = file.getSiblingFile (file.getFileName() + ".damaged");
        aside.deleteFile();
        file.moveFileTo (aside);
        ProblemReport::report ("The saved set-up " + file.getFullPathName() + " is damaged; it was moved to "
                               + aside.getFileName() + " and the program starts with its defaults");
        return finish (Restored::damaged);
    }

    if (xml->getDoubleAttribute (productVersionProperty) > (double) MySharedData::getVersionNumber())
    {
        ProblemReport::report ("The saved set-up " + file.getFullPathName()
                               + " is from a newer version; the program starts with its defaults");
        return finish (Restored::newerVersion);
    }

    processor.setStateInformation (stored.getData(), (int) stored.getSize());
    return finish (Restored::state);
}

void ProcessorStateFile::saveIfChanged()
{
    auto state = currentState();

    if (state.isEmpty() || state == lastKnownState)
        return;

    if (replaceFileContent (file, state.getData(), state.getSize()))
    {
        lastKnownState = std::move (state);
        writeFailureReported = false;
        return;
    }

    if (! std::exchange (writeFailureReported, true))
    {
        const auto problem = folderProblem();
        ProblemReport::report ("The set-up could not be saved to " + file.getFullPathName() + ": "
                               + (problem.isNotEmpty() ? problem : juce::String ("the file cannot be written")) + "; changes will not be saved");
    }
}

juce::String ProcessorStateFile::folderProblem() const
{
    const auto folder = file.getParentDirectory();

    if (const auto made = folder.createDirectory(); made.failed())
        return ProblemReport::whyNotCreated (folder, made);

    return folder.hasWriteAccess() ? juce::String() : "the folder " + folder.getFullPathName() + " cannot be written";
}

void ProcessorStateFile::reportAnUnwritableFolder()
{
    // Said at the start, while the user can still act on it, rather than only at the exit.
    const auto problem = folderProblem();

    if (problem.isEmpty())
        return;

    writeFailureReported = true;
    ProblemReport::report ("The set-up cannot be saved to " + file.getFullPathName() + ": " + problem + "; changes will not be saved");
}

void ProcessorStateFile::timerCallback()
{
    saveIfChanged();
}

juce::MemoryBlock ProcessorStateFile::currentState()
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
