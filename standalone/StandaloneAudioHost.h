#pragma once

#include "appdata/MySharedData.h"
#include "standalone/ProcessorStateFile.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>
#include <memory>

/** The host's part in the standalone program: opens the saved audio device through the shared
    data, creates the audio processor, gives it back its state from the last run (see
    ProcessorStateFile), plays it through a juce::AudioProcessorPlayer fed by every MIDI input,
    prepares it again on every device change (a change that leaves no device open is reported to
    the user with its reason), and takes it all down in order, saving the state and the shared
    play head's tempo.

    Message thread only; the player is called on the audio and MIDI threads.
*/
class StandaloneAudioHost  : private juce::ChangeListener
{
public:
    using ProcessorFactory = std::function<std::unique_ptr<juce::AudioProcessor>()>;

    explicit StandaloneAudioHost (ProcessorFactory createProcessor);
    ~StandaloneAudioHost() override;

    /** Opens the device, creates and prepares the processor and starts playing it. When no
        audio device opens, the program runs without audio and says so once.
    */
    void start();

    /** Stops playing, deletes the processor and closes the device; nothing when `start` has not
        run, so a process that ends before it never touches the saved device set-up.
    */
    void stop();

    /** The settings key the program's tempo is kept under between runs (written at `stop`). */
    static const juce::String tempoKey;

    bool isStarted() const noexcept                             { return started; }
    juce::AudioProcessor* getProcessor() const noexcept        { return processor.get(); }
    juce::AudioProcessorPlayer& getPlayer() noexcept            { return player; }

    /** Where the processor's state is kept between runs; set before `start`. */
    juce::File stateFile = ProcessorStateFile::defaultFile();

    /** Deletes the window showing the processor's editor; `stop` calls it before it deletes
        the processor.
    */
    std::function<void()> closeEditorWindow;

    /** The lowest block size the processor is prepared with, whatever the device runs at. */
    static constexpr int minimumBlockSize = 512;

    /** The rate the processor is prepared with while no device is open. */
    static constexpr double closedDeviceSampleRate = 44100.0;

    /** The notice given when no audio device could be opened. */
    static const juce::String noAudioDeviceNotice;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void createProcessor();
    void prepareForCurrentDevice();
    void connectMidiInputs();

    /** After a device change that left no device open: tells the user why, once a device. */
    void reportAClosedDevice();

    /** The type and name of the device that is closed or open with no channel, with the sides
        that offer none; empty while every side the set-up names plays.
    */
    juce::String closedDeviceKey() const;

    /** Whether the device is open with a channel on either side. */
    static bool isPlaying (juce::AudioIODevice* device);

    /** The sides (output, input) of an open device that the set-up names but that offer no
        channels, each in the user's words.
    */
    juce::StringArray unreachableSides() const;

    /** What of the device does not play and why, in the user's words. */
    juce::String closedDeviceText() const;

    /** Why no device is open, in the user's words. */
    juce::String whyNoDeviceIsOpen() const;

    /** Gives the shared play head the tempo the last run ended with. */
    void restoreTempo();

    juce::SharedResourcePointer<MySharedData> sharedData;
    const ProcessorFactory processorFactory;
    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<ProcessorStateFile> keptState;
    juce::AudioProcessorPlayer player;
    juce::StringArray connectedMidiInputs;
    juce::String closedDeviceReported;
    bool started = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandaloneAudioHost)
};
