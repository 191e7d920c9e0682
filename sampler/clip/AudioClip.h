#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>

/** The one piece of audio a sample player plays: two channels of float samples at the device
    rate, the file they came from, and a coarse level overview for the waveform views.

    Files are read on the clip's own thread, converted to the device rate and, when shorter than
    a minute, levelled to a common peak. A clip is ready when it is not busy and holds samples;
    the audio thread tests exactly that (`isReady`) and never takes the lock, except for the
    try-lock of `updateOverview`. Every change is announced through the change broadcaster.
*/
class AudioClip  : public juce::ChangeBroadcaster,
                   public juce::Thread
{
public:
    /** Clips at least this long keep the level they were recorded at. */
    static constexpr double levellingLimitSeconds = 60.0;

    /** Reads and writes go in chunks this long, so that a stop request is seen quickly. */
    static constexpr int readChunkLength = 8192;
    static constexpr int writeBlockLength = 2048;

    /** Samples per overview point while recording, when no overview was built yet. */
    static constexpr float recordingResolution = 512.0f;

    AudioClip();
    ~AudioClip() override;

    //==============================================================================
    /** Starts reading f on the clip thread; the current file itself is not read again (true).
        False, and an empty clip, when f does not exist.
    */
    bool loadFile (const juce::File& f);

    /** Records an absolute path as the current file without reading it. */
    bool assignFile (const juce::String& path);

    /** Stops a running read and empties the clip. */
    void clearClip();

    /** The current file when it exists, else an empty file. */
    juce::File getFile() const;

    /** Writes the samples to f on the calling thread: 32-bit WAV for ".wav", 24-bit AIFF for
        ".aif" and ".aiff" (any case), 24-bit FLAC otherwise, through a temporary sibling that
        replaces f only once it is whole: a failed or stopped write (a stop request of the clip
        thread) leaves f as it was. True when the whole clip was written.
    */
    bool saveToFile (const juce::File& f);

    bool isReady() const noexcept       { return ! busy.load() && samples.getNumSamples() > 0; }
    bool isBusy() const noexcept        { return busy.load(); }

    //==============================================================================
    /** Rebuilds the whole overview at samplesPerPoint. Message thread. */
    void computeOverview (float samplesPerPoint);

    /** Recomputes the overview points over a range just written (a negative start counts from
        the end). Safe on the audio thread: when the lock is taken the range is kept for the next
        call, and new points go only into storage reserved by `reserveOverview`.
    */
    void updateOverview (int startSample, int numSamples) noexcept;

    /** Makes room for the overview points of a recording of up to numSamples. Allocates. */
    void reserveOverview (int numSamples);

    /** The level to draw for the pixel column at position, samplesPerPixel wide; 0 while busy,
        for a position outside the clip or a width of 0 or less.
    */
    float getLevel (int position, int samplesPerPixel);

    float getOverviewResolution() const noexcept            { return overviewResolution; }
    const juce::Array<float>& getOverview() const noexcept  { return overview; }

    //==============================================================================
    /** Stores the current file as "path" on tree and its "AudioClip" child. */
    void saveClipState (juce::ValueTree tree) const;

    /** Loads the file tree names ("path", else "fileToLoad", else the child's "path"), or
        clears the clip when none exists. Ignored while busy.
    */
    void loadClipState (const juce::ValueTree& tree);

    /** Single backslashes for doubled ones; on Windows a path stored as "/..." lands on C:. */
    static juce::String normalisePath (juce::String path);

    void run() override;

    //==============================================================================
    /** The device rate the clip is converted to; set by the player when it is prepared. */
    float targetSampleRate = 44100.0f;

    /** Always two channels; the length is the clip's. Read only while the clip is ready. */
    juce::AudioBuffer<float> samples { 2, 0 };

    /** Guards samples and overview during reads, clearing and overview work. */
    juce::CriticalSection lock;

private:
    enum class ReadResult { finished, failed, stopped };

    ReadResult readCurrentFile();
    bool convertToTargetRate (double fileRate);
    void failLoad();
    void emptyClip();
    float levelOfRange (int start, int numSamples) const noexcept;
    void refreshPoints (int startSample, int numSamples) noexcept;
    static bool isDeletable (const juce::File& f);

    /** The current file's name, which loads, clears and saves set on the threads they run on
        (a host may save the player's state, and with it a new take, on any thread).
    */
    juce::File currentFile() const;
    void setCurrentFile (const juce::File& newFile);

    std::atomic<bool> busy { false };

    // Guards nothing but the copies of `file`.
    mutable juce::SpinLock fileLock;
    juce::File file;
    float overviewResolution = 0.0f;
    juce::Array<float> overview;
    int overviewCapacity = 0;

    // A range updateOverview could not lock for, done with the next call.
    int missedStart = 0, missedEnd = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioClip)
};
