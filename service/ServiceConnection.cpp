#include "service/ServiceConnection.h"

#include "base/text/Utf8Check.h"
#include "service/ConnectionCanceller.h"

#include <memory>

namespace
{
    // Large enough to read a usual answer in one go, small enough to notice a stop request soon.
    constexpr int readChunkBytes = 16384;

    // A framework thread waiting for an answer looks this often whether it was told to stop.
    constexpr int stopCheckIntervalMs = 5;

    /** One request and its answer, shared by the thread that asked and the short-lived thread
        that talks to the service. The asking thread may give the request up at any time: the
        connection is then cancelled and its thread ends by itself, keeping the exchange alive
        until it does, so nobody waits for a service that does not answer.
    */
    class Exchange
    {
    public:
        Exchange (const juce::URL& requestToSend, int timeoutMs)
            : request (requestToSend), connectionTimeoutMs (timeoutMs) {}

        /** The connection thread's work: connects, reads the whole answer and says it is done. */
        void run()
        {
            juce::Thread::setCurrentThreadName (ServiceConnection::threadName);
            juce::WebInputStream stream (request, true);
            stream.withConnectionTimeout (connectionTimeoutMs);

            if (! canceller.attach (stream))
                return;

            const auto connected = stream.connect (nullptr) && ! stream.isError();
            auto text = connected ? readAnswer (stream) : std::optional<juce::String> (juce::String());
            canceller.detach();

            if (text.has_value())
                answer = std::move (*text);

            done.signal();
        }

        /** Ends the connection early; its answer is dropped. Any thread. */
        void cancel()                   { canceller.cancel(); }

        juce::WaitableEvent done;
        juce::String answer;

    private:
        std::optional<juce::String> readAnswer (juce::InputStream& input) const
        {
            juce::MemoryOutputStream bytes;
            juce::HeapBlock<char> chunk (readChunkBytes);

            while (! input.isExhausted())
            {
                const auto bytesRead = input.read (chunk.get(), readChunkBytes);

                if (canceller.isCancelled())
                    return std::nullopt;

                if (bytesRead <= 0)
                    break;

                bytes.write (chunk.get(), (size_t) bytesRead);
            }

            // Bytes that are no UTF-8 text make no answer: the framework's strings would misread them.
            return Utf8Check::toString (bytes.getData(), bytes.getDataSize()).value_or (juce::String());
        }

        const juce::URL request;
        const int connectionTimeoutMs;
        ConnectionCanceller canceller;
    };
}

std::optional<juce::String> ServiceConnection::post (const juce::URL& request, int connectionTimeoutMs)
{
    if (request.toString (false).isEmpty())
        return std::nullopt;

    auto exchange = std::make_shared<Exchange> (request, connectionTimeoutMs);

    if (! juce::Thread::launch ([exchange] { exchange->run(); }))
        return juce::String();

    while (! exchange->done.wait (stopCheckIntervalMs))
    {
        if (callerMustStop())
        {
            exchange->cancel();
            return std::nullopt;
        }
    }

    return exchange->answer;
}

bool ServiceConnection::callerMustStop()
{
    return juce::Thread::currentThreadShouldExit();
}
