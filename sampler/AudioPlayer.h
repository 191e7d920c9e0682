#pragma once

#include "appdata/PreviewPlayer.h"
#include "sampler/WebSourceRead.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

/** The preview player: plays the first seconds of a library file or a store link once, on top of
    whatever the program plays, when the user clicks it in a browser.

    One player exists per module (the shared data owns it). The root processor prepares it with
    the device rate and block size and adds its output at the end of every block. The loaders run
    on the message thread: they decode at most `previewSeconds` of the source into a buffer at the
    output rate and only then mark it ready, so the audio thread never decodes, allocates or waits.
    Every change of the buffer, the reader and the position is made under the process-wide preview
    lock, which the audio thread only tries; a block that finds it held gets no preview.
*/
class AudioPlayer : public juce::ChangeBroadcaster,
                    public PreviewPlayer
{
public:
    AudioPlayer();
    ~AudioPlayer() override;

    /** Makes this class the module's preview player: the shared data creates one when it first
        needs it. The program's processor calls it when it is made.
    */
    static void installAsPreviewPlayer();

    /** How much of a source is decoded: a preview starts at once and never runs long. */
    static constexpr int previewSeconds = 3;

    /** Bytes read from a web source per second of output rate: the start of a compressed clip. */
    static constexpr int downloadBytesPerHertz = 30;

    /** Before the first preparation: the preview length in samples and the web read in bytes. */
    static constexpr int initialPreviewSamples = 10000;
    static constexpr int initialDownloadBytes = 100000;

    /** The longest a web source may take to connect, or stall while it is read. */
    static constexpr int webTimeoutMs = 20000;

    /** The lock shared by the loaders and the audio thread. */
    static juce::CriticalSection& getPreviewLock() noexcept;

    //==============================================================================
    /** Sets the output rate, the preview length (`previewSeconds` of it) and the web budget. */
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;

    /** Adds the next part of a ready preview into the block. The block that reaches the
        preview's end fades it from 1 towards 0 across the whole block; the player is then idle.
    */
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& bufferToFill) override;

    /** Ends the preview at the next block; true when one was playing. */
    bool stopPreview() noexcept override;

    bool isPreviewing() const noexcept override    { return ready.load(); }

    /** While playing: the web link with its parameters, else the playing file's full path when
        it exists; empty when idle.
    */
    juce::String currentPreviewSource() const override;

    //==============================================================================
    /** Takes a full path or a web address. A file is loaded (unless it is the one loaded
        already) and played from its start; a missing file stops the player; a web address is
        only recorded (`playFromUrl` plays it).
    */
    void setSource (const juce::String& fullPathOrAddress) override;

    /** Plays the recorded file source again from its start. */
    void restart();

    /** Decodes the start of a local file and plays it. Does nothing before the first preparation
        or for the file already loaded; an unreadable file leaves the player idle.
    */
    void loadFile (const juce::File& file);

    /** Reads at most the web budget from an https link (or http on this machine's loopback
        interface) in the background and plays what decodes once it is read, giving up a link
        still being read; a change message tells when. Returns at once; the read waits at most
        `webTimeoutMs` per stall. Does nothing before the first preparation.
    */
    void playFromUrl (const juce::URL& address) override;

    /** True while a link given to `playFromUrl` is being read. */
    bool isReadingLink() const noexcept                 { return linkRead != nullptr; }

    /** Gives up a link being read and silences a playing preview; when already silent, forgets
        the source.
    */
    void stop() override;

    /** Decodes the reader's first samples into the preview buffer at the output rate (mono
        sources on two channels) and marks the buffer ready.
    */
    void prepareBuffer();

    //==============================================================================
    /** The decoded preview and its next sample; read them only under the preview lock. */
    const juce::AudioBuffer<float>& getPreviewBuffer() const noexcept   { return buffer; }
    int getPosition() const noexcept                                   { return position; }

    int getMaxPreviewSamples() const noexcept override  { return maxPreviewSamples.load(); }
    int getDownloadBytes() const noexcept       { return downloadBytes.load(); }

private:
    void addPreview (juce::AudioBuffer<float>& target, int startSample, int numSamples) noexcept;
    void replaceReader (std::unique_ptr<juce::AudioFormatReader> newReader);
    void convertToOutputRate (float ratio);
    void playReadStart (const juce::URL& address, const juce::MemoryBlock& bytes);
    void cancelLinkRead();

    juce::String sourceName;
    juce::URL sourceUrl;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioFormatManager formatManager;
    std::atomic<int> outputRate { 0 };
    int position = 0;
    std::atomic<bool> ready { false };
    juce::AudioBuffer<float> buffer;
    std::unique_ptr<WebSourceRead> linkRead;
    juce::String currentFile;
    std::atomic<int> maxPreviewSamples { initialPreviewSamples };
    std::atomic<int> downloadBytes { initialDownloadBytes };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPlayer)
};
