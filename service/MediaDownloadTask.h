#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** Downloads one file on a thread of its own and reports to a listener like the framework's
    download tasks do.

    The data goes into a temporary sibling of the target, which replaces the target only when
    the whole file arrived with a 2xx status; otherwise the sibling is deleted, so a failed or
    abandoned download never leaves an empty or partial file that would pass for the real one.
    The connection has a time-out, and a server that stops sending ends the download.
*/
class MediaDownloadTask  : public juce::URL::DownloadTask,
                           private juce::Thread
{
public:
    MediaDownloadTask (const juce::URL& source, const juce::File& target, juce::URL::DownloadTaskListener& listener);

    /** Abandons a download still under way, without telling the listener, and returns at once:
        telling the thread to stop cancels its connection (`CancellableTransfer`), whatever the
        server does, and the partial file is removed.
    */
    ~MediaDownloadTask() override;

    void start();

    /** True once the download has ended, well or not; safe to ask from any thread (the
        framework's own finished flag is a plain member written by the download's thread).
    */
    bool hasEnded() const noexcept      { return ended; }

    /** The file the data is written into until the download is complete. */
    static juce::File temporaryFileFor (const juce::File& target);

    /** The name of the download threads. */
    static constexpr const char* threadName = "Media download";

private:
    void run() override;
    bool transfer (bool& begun);
    bool complete (bool transferred, bool begun);

    const juce::URL source;
    juce::URL::DownloadTaskListener& listener;
    std::atomic<bool> ended { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediaDownloadTask)
};
