#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/**
    The processor's state kept across runs of the standalone program, the way a host keeps a
    plug-in's: the state block the processor gives is written to a file in the user's settings
    folder, and handed back to the processor at the next start, before audio runs.

    The file is written after a change (the state is compared every few seconds) and when the
    program ends, each time to a temporary sibling that then replaces it, so a crash mid-write
    leaves the old copy whole. A file that is damaged is not read: it is moved aside (the name
    with ".damaged" added) and the program starts with its defaults; one from a newer version is
    left as it is. Either is reported to the user (ProblemReport), and neither is overwritten
    until the state changes. A folder that cannot be written is reported when the state is
    restored, a file that cannot be written at its first failure. Message thread.
*/
class ProcessorStateFile  : private juce::Timer
{
public:
    ProcessorStateFile (juce::AudioProcessor& processor, const juce::File& file);
    ~ProcessorStateFile() override;

    /** The outcome of `restore`. */
    enum class Restored { state, noFile, damaged, newerVersion };

    /** Hands the stored state to the processor; from then on changes are written. */
    Restored restore();

    /** Writes the state now when it differs from the one last read or written. */
    void saveIfChanged();

    /** The standalone program's state file: "<product>.state" in the settings folder. */
    static juce::File defaultFile();

    /** The state is compared this often. */
    static constexpr int checkIntervalMs = 3000;

private:
    void timerCallback() override;
    juce::MemoryBlock currentState();

    /** What keeps the file's folder from being written (the folder is made when missing):
        what stands in the way on its path; empty when nothing does.
    */
    juce::String folderProblem() const;

    /** Tells the user once when the file's folder cannot be made or written. */
    void reportAnUnwritableFolder();

    juce::AudioProcessor& processor;
    const juce::File file;
    juce::MemoryBlock lastKnownState;
    bool writeFailureReported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorStateFile)
};
