#include "service/ServiceConnection.h"

#include "base/text/Utf8Check.h"
#include "service/ConnectionCanceller.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>
#include <vector>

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

    // How long the framework's shutdown waits for cancelled connections to end.
    constexpr int shutdownWaitMs = 2000;

    /** The connections under way. Nobody waits for one while the program runs; the framework's
        shutdown (the program's end, a host letting go of the plug-in's last instance) cancels
        them and lets their threads finish, before the network library they are in is torn down.
    */
    class LiveConnections  : private juce::DeletedAtShutdown
    {
    public:
        LiveConnections()                   { idle.signal(); }

        ~LiveConnections() override
        {
            cancelAll();
            idle.wait (shutdownWaitMs);

            // The last connection to leave may still be letting go of the lock.
            const juce::ScopedLock sl (lock);
            clearSingletonInstance();
        }

        void add (std::shared_ptr<Exchange> exchange)
        {
            const juce::ScopedLock sl (lock);
            live.push_back (std::move (exchange));
            idle.reset();
        }

        void remove (const Exchange* exchange)
        {
            const juce::ScopedLock sl (lock);
            live.erase (std::remove_if (live.begin(), live.end(), [exchange] (const auto& e) { return e.get() == exchange; }),
                        live.end());

            if (live.empty())
                idle.signal();
        }

        JUCE_DECLARE_SINGLETON (LiveConnections, false)

    private:
        void cancelAll()
        {
            const juce::ScopedLock sl (lock);

            for (const auto& exchange : live)
                exchange->cancel();
        }

        juce::CriticalSection lock;
        std::vector<std::shared_ptr<Exchange>> live;
        juce::WaitableEvent idle { true };
    };

    JUCE_IMPLEMENT_SINGLETON (LiveConnections)

    /** A connection thread's whole life: the exchange, then its leaving the live ones. */
    void runLive (const std::shared_ptr<Exchange>& exchange)
    {
        exchange->run();

        if (auto* connections = LiveConnections::getInstanceWithoutCreating())
            connections->remove (exchange.get());
    }
}

std::optional<juce::String> ServiceConnection::post (const juce::URL& request, int connectionTimeoutMs)
{
    if (request.toString (false).isEmpty())
        return std::nullopt;

    auto exchange = std::make_shared<Exchange> (request, connectionTimeoutMs);
    auto& connections = *LiveConnections::getInstance();
    connections.add (exchange);

    if (! juce::Thread::launch ([exchange] { runLive (exchange); }))
    {
        connections.remove (exchange.get());
        return juce::String();
    }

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
