#include "service/CancellableTransfer.h"

#include <juce_events/juce_events.h>

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

namespace
{
    // How long one wait for network activity lasts at most; a cancel wakes it at once, and
    // libcurl shortens it for its own time-outs.
    constexpr int pollIntervalMs = 1000;

    // The framework's web streams follow as many.
    constexpr long maximumRedirects = 5;

    constexpr const char* webProtocols = "http,https";

    std::atomic<int> runOnMessageThread { 0 };

    /** The transfers under way in the process, and whether new ones are refused (from the end
        of a framework shut-down until the next watch). A plain static: it exists before the
        first request and after the last, so nothing ever makes it while the framework ends.
    */
    class Transfers
    {
    public:
        /** False, adding nothing, while new transfers are refused. */
        bool add (CancellableTransfer& transfer)
        {
            const std::scoped_lock sl (lock);

            if (refusing)
                return false;

            live.push_back (&transfer);
            return true;
        }

        void remove (CancellableTransfer& transfer)
        {
            {
                const std::scoped_lock sl (lock);
                live.erase (std::remove (live.begin(), live.end(), &transfer), live.end());
            }

            ended.notify_all();
        }

        /** Cancels every transfer, refuses new ones and waits until the live ones have left. */
        void endAll (int waitMs)
        {
            std::unique_lock sl (lock);
            refusing = true;

            for (auto* transfer : live)
                transfer->cancel();

            ended.wait_for (sl, std::chrono::milliseconds (waitMs), [this] { return live.empty(); });
        }

        void accept()
        {
            const std::scoped_lock sl (lock);
            refusing = false;
        }

    private:
        std::mutex lock;
        std::condition_variable ended;
        std::vector<CancellableTransfer*> live;
        bool refusing = false;
    };

    Transfers& transfers()
    {
        static Transfers all;
        return all;
    }

    /** Ends the transfers when the framework shuts down. One at a time; message thread. */
    class ShutdownWatch  : private juce::DeletedAtShutdown
    {
    public:
        ShutdownWatch()                     { transfers().accept(); }

        ~ShutdownWatch() override
        {
            transfers().endAll (CancellableTransfer::shutdownWaitMs);
            current = nullptr;
        }

        static inline ShutdownWatch* current = nullptr;
    };

   #if JUCE_LINUX
    /** A lookup libcurl gives up (see CURLOPT_QUICK_EXIT) finishes on a resolver thread of
        libcurl's own; libcurl stays loaded, so that thread never runs unloaded code when a host
        unloads the plug-in's module.
    */
    void keepNetworkLibraryLoaded()
    {
        static const bool kept = []
        {
            Dl_info info {};
            return dladdr (reinterpret_cast<void*> (&curl_multi_init), &info) != 0
                   && dlopen (info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
        }();

        juce::ignoreUnused (kept);
    }
   #else
    void keepNetworkLibraryLoaded() {}
   #endif

    /** One easy handle with what it points to: header list, form parts and body text. */
    class Exchange
    {
    public:
        Exchange (const CancellableTransfer::Request& request, const CancellableTransfer::BodyReceiver& receiverToUse,
                  const std::atomic<bool>& cancelledFlag)
            : receiver (receiverToUse), cancelled (cancelledFlag)
        {
            if (easy == nullptr)
                return;

            const auto address = request.url.toString (! request.post);
            curl_easy_setopt (easy, CURLOPT_URL, address.toRawUTF8());
            curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, webProtocols);
            curl_easy_setopt (easy, CURLOPT_REDIR_PROTOCOLS_STR, webProtocols);
            curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt (easy, CURLOPT_MAXREDIRS, maximumRedirects);
            curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt (easy, CURLOPT_QUICK_EXIT, 1L);
            curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, &Exchange::write);
            curl_easy_setopt (easy, CURLOPT_WRITEDATA, this);
            setTimeouts (request.connectionTimeoutMs);
            setHeaders (request.extraHeaders);

            if (request.post)
                setBody (request);
        }

        ~Exchange()
        {
            if (easy != nullptr)
                curl_easy_cleanup (easy);

            if (mime != nullptr)
                curl_mime_free (mime);

            if (headers != nullptr)
                curl_slist_free_all (headers);
        }

        CURL* handle() const noexcept       { return easy; }

        CancellableTransfer::Head head() const
        {
            CancellableTransfer::Head h;
            long status = 0;
            curl_off_t length = -1;

            if (curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
                h.status = (int) status;

            if (curl_easy_getinfo (easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
                h.length = (juce::int64) length;

            return h;
        }

    private:
        void setTimeouts (int timeoutMs)
        {
            if (timeoutMs <= 0)
                return;

            curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, (long) timeoutMs);
            curl_easy_setopt (easy, CURLOPT_LOW_SPEED_LIMIT, CancellableTransfer::lowSpeedBytesPerSecond);
            curl_easy_setopt (easy, CURLOPT_LOW_SPEED_TIME, (long) juce::jmax (1, timeoutMs / 1000));
        }

        void setHeaders (const juce::StringArray& lines)
        {
            // Without this, libcurl holds a larger body back for a "100 Continue" first.
            headers = curl_slist_append (headers, "Expect:");

            for (const auto& line : lines)
                if (line.trim().isNotEmpty())
                    headers = curl_slist_append (headers, line.trim().toRawUTF8());

            curl_easy_setopt (easy, CURLOPT_HTTPHEADER, headers);
        }

        /** The fields as a form, or as the first parts of a multipart body with the files. */
        void setBody (const CancellableTransfer::Request& request)
        {
            const auto& names = request.url.getParameterNames();
            const auto& values = request.url.getParameterValues();

            if (request.uploads.empty())
            {
                const auto form = request.url.getQueryString().fromFirstOccurrenceOf ("?", false, false);
                curl_easy_setopt (easy, CURLOPT_POSTFIELDSIZE, (long) form.getNumBytesAsUTF8());
                curl_easy_setopt (easy, CURLOPT_COPYPOSTFIELDS, form.toRawUTF8());
                return;
            }

            mime = curl_mime_init (easy);

            for (int i = 0; i < names.size(); ++i)
            {
                auto* part = curl_mime_addpart (mime);
                curl_mime_name (part, names[i].toRawUTF8());
                curl_mime_data (part, values[i].toRawUTF8(), CURL_ZERO_TERMINATED);
            }

            for (const auto& upload : request.uploads)
            {
                auto* part = curl_mime_addpart (mime);
                curl_mime_name (part, upload.fieldName.toRawUTF8());
                curl_mime_filedata (part, upload.file.getFullPathName().toRawUTF8());
                curl_mime_filename (part, upload.file.getFileName().toRawUTF8());

                if (upload.mimeType.isNotEmpty())
                    curl_mime_type (part, upload.mimeType.toRawUTF8());
            }

            curl_easy_setopt (easy, CURLOPT_MIMEPOST, mime);
        }

        static size_t write (char* data, size_t size, size_t count, void* user)
        {
            auto& exchange = *static_cast<Exchange*> (user);
            const auto bytes = size * count;

            if (exchange.cancelled)
                return 0;

            return exchange.receiver (exchange.head(), data, bytes) ? bytes : 0;
        }

        const CancellableTransfer::BodyReceiver& receiver;
        const std::atomic<bool>& cancelled;
        CURL* easy = curl_easy_init();
        curl_slist* headers = nullptr;
        curl_mime* mime = nullptr;
    };
}

//==============================================================================
/** A transfer's time among the live ones: registered with the process, and cancelled when the
    framework thread running it is told to stop.
*/
class CancellableTransfer::Live  : private juce::Thread::Listener
{
public:
    explicit Live (CancellableTransfer& t)
        : transfer (t), thread (juce::Thread::getCurrentThread())
    {
        if (! transfers().add (transfer))
            transfer.cancel();

        if (thread != nullptr)
        {
            thread->addListener (this);

            if (thread->threadShouldExit())
                transfer.cancel();
        }
    }

    ~Live() override
    {
        if (thread != nullptr)
            thread->removeListener (this);

        transfers().remove (transfer);
    }

private:
    void exitSignalSent() override      { transfer.cancel(); }

    CancellableTransfer& transfer;
    juce::Thread* const thread;
};

//==============================================================================
CancellableTransfer::Result CancellableTransfer::perform (const Request& request, const BodyReceiver& receiver)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        ++runOnMessageThread;

    keepNetworkLibraryLoaded();
    const Live live (*this);
    Result result;

    Exchange exchange (request, receiver, cancelled);
    auto* multi = curl_multi_init();

    if (exchange.handle() == nullptr || multi == nullptr || curl_multi_add_handle (multi, exchange.handle()) != CURLM_OK)
    {
        if (multi != nullptr)
            curl_multi_cleanup (multi);

        result.outcome = cancelled ? Outcome::cancelled : Outcome::failed;
        return result;
    }

    {
        const std::scoped_lock sl (lock);
        activeMulti = multi;
    }

    for (;;)
    {
        if (cancelled)
        {
            result.outcome = Outcome::cancelled;
            break;
        }

        int running = 0;

        if (curl_multi_perform (multi, &running) != CURLM_OK)
            break;

        if (running == 0)
        {
            int remaining = 0;
            const auto* message = curl_multi_info_read (multi, &remaining);
            const auto whole = message != nullptr && message->msg == CURLMSG_DONE && message->data.result == CURLE_OK;
            result.outcome = cancelled ? Outcome::cancelled : (whole ? Outcome::complete : Outcome::failed);
            break;
        }

        curl_multi_poll (multi, nullptr, 0, pollIntervalMs, nullptr);
    }

    {
        const std::scoped_lock sl (lock);
        activeMulti = nullptr;
    }

    result.head = exchange.head();
    curl_multi_remove_handle (multi, exchange.handle());
    curl_multi_cleanup (multi);
    return result;
}

void CancellableTransfer::cancel()
{
    const std::scoped_lock sl (lock);
    cancelled = true;

    if (activeMulti != nullptr)
        curl_multi_wakeup (static_cast<CURLM*> (activeMulti));
}

void CancellableTransfer::watchFrameworkShutdown()
{
    if (juce::MessageManager::existsAndIsCurrentThread() && ShutdownWatch::current == nullptr)
        ShutdownWatch::current = new ShutdownWatch();
}

int CancellableTransfer::countRunOnMessageThread() noexcept
{
    return runOnMessageThread;
}
