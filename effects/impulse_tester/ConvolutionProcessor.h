#pragma once

#include "effects/base/InternalEffect.h"

#include <juce_dsp/juce_dsp.h>

#include <functional>

/** "Impulse Tester": a stereo convolution with an impulse response read from an audio file, the
    engine inside the echo effect that owns it (it is never offered in the rack on its own).

    The response lives inside the framework's convolution, which reads, trims, normalises and
    resamples files on its own loader thread and cross-fades to a new response without a click.
    Until a file is loaded the response is a unit impulse, so the wet signal is the input.

    A stored state names its response by "file": an absolute path is opened as it stands; a
    relative one, or else the "preset_name" as a file name, is looked for in the store pack's
    folder (`getImpulseFolder`); a response found in neither place is requested from the store,
    and the finished download is loaded when the service client announces it.

    Threads: the framework's convolution takes new responses only from the thread that runs it,
    so `loadImpulseFile` (any thread but the audio thread) leaves the request in a hand-over slot
    that the next block, or the next preparation, passes on. The audio thread only tries the
    slot's lock and never waits for it; at a steady block size it allocates nothing.
    `loadImpulseFile` and `currentImpulseFile` may be called from the message thread and the
    state thread at once.
*/
class ConvolutionProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 33;

    /** Responses are cut to this many seconds at the processor's sample rate. */
    static constexpr double longestImpulseSeconds = 4.0;

    /** The store pack whose responses this effect plays, and the folder it keeps them in. */
    static constexpr const char* impulsePackName = "Grivelle";

    /** Asks the store for a clip of a pack by name and downloads it into the program's folders;
        the finished download reaches the effect through its service client. Waits for the
        service's answer on the calling thread.
    */
    using ClipRequest = std::function<void (const juce::String& clipName, const juce::String& packName)>;

    ConvolutionProcessor();
    ~ConvolutionProcessor() override;

    void releaseResources() override {}

    /** The folder of the store pack's responses: the media folder, then "1", then the pack. */
    static juce::File getImpulseFolder();

    //==============================================================================
    /** Hands the file to the convolution and makes it current. An empty path, a missing file or
        a folder changes nothing. Returns at once: the file is read on the loader thread.
    */
    void loadImpulseFile (const juce::String& path);

    /** The path last handed to the convolution, as it was given; empty after `reset`. */
    juce::String currentImpulseFile() const;

    //==============================================================================
    /** Reports one block of latency; a new sample rate reloads the current file, so that its
        length limit follows the rate.
    */
    void prepareInternal (double sampleRate, int maximumBlockSize) override;

    /** Convolves channels 0 and 1 in place. */
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Clears the convolution's history and forgets the current file (the response stays). */
    void reset() override;

    /** Finds and loads the response the state names. */
    void restoreExtraState (juce::ValueTree tree) override;

    /** Stores the current file as "file" while it exists. */
    void saveExtraState (juce::ValueTree tree) override;

    /** Loads the client's finished downloads, then lets the base handle its answers. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** How a missing response is requested from the store; by default through `serviceClient`. */
    ClipRequest requestClip;

private:
    /** A response waiting to be handed to the convolution. */
    struct PendingLoad
    {
        juce::File file;
        size_t lengthLimit = 0;
        bool waiting = false;
    };

    static bool isLoadableFile (const juce::String& path);

    /** Hands a waiting response to the convolution; the audio thread gives up at once when the
        slot is being written.
    */
    void passOnPendingLoad (bool mayWait);

    /** The convolution's unit impulse at the given rate, the response before any file. */
    void loadUnitImpulse (double sampleRate);

    /** The response a relative stored path, or else the preset name, names in the pack folder;
        an empty file when neither names an existing file inside it.
    */
    static juce::File findInImpulseFolder (const juce::String& relativePath, const juce::String& presetName);

    void loadFinishedDownloads();

    juce::dsp::Convolution convolution;
    juce::String impulseFile;
    juce::CriticalSection impulseFileLock;

    PendingLoad pendingLoad;
    juce::SpinLock pendingLoadLock;

    int preparedSampleRate = 0;
    int preparedBlockSize = 0;
    bool hasLoadedFile = false;

    JUCE_DECLARE_NON_COPYABLE (ConvolutionProcessor)
};
