#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

/** A file sent as one part of a multipart form. */
struct FileUpload
{
    juce::String fieldName;
    juce::File file;
    juce::String mimeType;
};

using FileUploads = std::vector<FileUpload>;

/** One HTTP exchange, run on the calling thread, that any thread can end at once.

    The exchange goes through libcurl's multi interface, whose wait (`curl_multi_poll`) a cancel
    wakes with `curl_multi_wakeup`: the transfer is given up within one wake-up, whether it is
    looking up the name, connecting, in its TLS handshake, waiting for the answer or reading the
    body. (The framework's web stream waits in `select` until its own time-out, whatever it is
    told.) Three things cancel it: `cancel`, the framework thread that runs it being told to stop
    (`juce::Thread::signalThreadShouldExit`), and the end of the framework's shut-down watch
    (`watchFrameworkShutdown`). Only http and https are spoken, redirects included.
*/
class CancellableTransfer
{
public:
    struct Request
    {
        juce::URL url;
        bool post = false;              ///< the fields go in the body (a form, or multipart with uploads) instead of the address
        FileUploads uploads;
        juce::StringArray extraHeaders; ///< whole header lines without line ends
        int connectionTimeoutMs = 0;    ///< also ends a transfer that stays below `lowSpeedBytesPerSecond` this long
    };

    /** What the server answered so far, handed to the body's receiver with every piece. */
    struct Head
    {
        int status = 0;
        juce::int64 length = -1;        ///< the announced body length, or -1
    };

    /** Receives the body piece by piece as it arrives; false ends the transfer as failed. */
    using BodyReceiver = std::function<bool (const Head&, const char* data, size_t size)>;

    enum class Outcome
    {
        complete,   ///< the whole answer arrived (any status)
        failed,     ///< no connection, a broken one, a time-out, a body shorter than announced
        cancelled   ///< given up on request: whatever arrived must be dropped
    };

    struct Result
    {
        Outcome outcome = Outcome::failed;
        Head head;                      ///< as the exchange ended
    };

    CancellableTransfer() = default;

    /** Runs the exchange; returns at once, cancelled, when `cancel` came first. Not for the
        audio thread; it allocates and waits for the network.
    */
    Result perform (const Request& request, const BodyReceiver& receiver);

    /** Ends a transfer under way and refuses later ones. Any thread; returns at once. */
    void cancel();

    bool isCancelled() const noexcept   { return cancelled; }

    //==============================================================================
    /** Makes the framework's shut-down (the program's end, a host letting go of the plug-in's
        last instance) cancel every transfer under way and wait, up to `shutdownWaitMs`, for
        their threads to leave the network code; transfers that start after it are refused
        until the next call. Does nothing off the message thread; called by the service
        client's constructor, never by a request, so no watch is made during the shut-down.
    */
    static void watchFrameworkShutdown();

    /** How many transfers have run on the message thread in this process; none should. */
    static int countRunOnMessageThread() noexcept;

    /** Speeds below this (bytes per second) for the connection time-out end a transfer. */
    static constexpr long lowSpeedBytesPerSecond = 100;

    /** The longest the framework's shut-down waits for cancelled transfers to end. */
    static constexpr int shutdownWaitMs = 200;

private:
    class Live;

    std::mutex lock;
    void* activeMulti = nullptr;
    std::atomic<bool> cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (CancellableTransfer)
};
