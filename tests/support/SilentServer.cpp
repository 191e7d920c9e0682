/*
 * Runs a loopback listener whose one background thread polls, accepts and reads, but sends nothing
 * back. The thread alone touches the client list while it runs; the test's side sees its progress
 * through atomic counters and a copy of the received bytes taken under a lock. A server that never
 * accepts starts no thread at all and instead fills its own queue with connections from this
 * process.
 */
#include "support/SilentServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace
{
    constexpr int pollMs = 10;

    // What a test wants to see of the requests: their first lines and headers.
    constexpr size_t keptBytes = 65536;

    // A connection that waits in the full queue, and one more whose handshake the full queue stalls.
    constexpr int queueFillerCount = 2;

    sockaddr_in loopback (int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons ((uint16_t) port);
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        return address;
    }

    // The condition is tested before the clock, so a time-out of 0 still gives it one chance.
    bool waitFor (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            juce::Thread::sleep (2);
        }

        return true;
    }
}

SilentServer::SilentServer (Kind kind)
    : startedAt (juce::Time::getMillisecondCounter())
{
    listener = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Port 0 lets the system choose a free port; getsockname then writes the chosen one back into
    // the address.
    auto address = loopback (0);
    socklen_t length = sizeof (address);

    // On failure the port stays 0 and no thread starts; the destructor still closes a listener
    // that was opened.
    if (listener < 0 || ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (listener, kind == Kind::neverAccepts ? 0 : SOMAXCONN) != 0
        || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
        return;

    port = ntohs (address.sin_port);

    if (kind == Kind::neverAccepts)
    {
        const auto target = loopback (port);

        for (int i = 0; i < queueFillerCount; ++i)
        {
            // The socket is non-blocking, so connect returns at once even when the handshake can't
            // finish. The descriptor is kept open until the destructor, because closing it could
            // free the place in the queue.
            const auto filler = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect (filler, reinterpret_cast<const sockaddr*> (&target), sizeof (target));
            queueFillers.push_back (filler);
        }

        // Let the first one settle in the queue before anyone else knocks.
        juce::Thread::sleep (50);
        // With no thread, the counts of taken and held connections stay 0: waiting for one
        // connection times out, while waitUntilAllClosed succeeds at once.
        return;
    }

    thread = std::thread ([this] { serve(); });
}

SilentServer::~SilentServer()
{
    // The thread must have ended before any descriptor is closed, since it uses the listener and
    // the clients without a lock. It notices the flag within about one poll interval.
    stopping = true;

    if (thread.joinable())
        thread.join();

    for (auto fd : clients)
        ::close (fd);

    for (auto fd : queueFillers)
        ::close (fd);

    if (listener >= 0)
        ::close (listener);
}

juce::String SilentServer::getAddress (const juce::String& scheme) const
{
    return scheme + "://127.0.0.1:" + juce::String (port) + "/";
}

juce::String SilentServer::getReceivedText() const
{
    const std::scoped_lock sl (lock);
    return received.toString();
}

bool SilentServer::waitForConnections (int count, int timeoutMs) const
{
    return waitFor ([&] { return taken >= count; }, timeoutMs);
}

bool SilentServer::waitForBytes (int timeoutMs) const
{
    return waitFor ([&] { return bytesReceived > 0; }, timeoutMs);
}

bool SilentServer::waitUntilAllClosed (int timeoutMs) const
{
    return waitFor ([&] { return held == 0; }, timeoutMs);
}

void SilentServer::serve()
{
    // The unsigned difference stays right even when the millisecond counter wraps round to 0.
    while (! stopping && juce::Time::getMillisecondCounter() - startedAt < (juce::uint32) lifetimeMs)
    {
        // Built anew each round, as the clients change; the short poll time-out bounds how long a
        // stop request waits.
        std::vector<pollfd> watched { { listener, POLLIN, 0 } };

        for (auto fd : clients)
            watched.push_back ({ fd, POLLIN, 0 });

        if (::poll (watched.data(), (nfds_t) watched.size(), pollMs) <= 0)
            continue;

        takeNewConnections();
        readFromClients();
    }
}

void SilentServer::takeNewConnections()
{
    for (;;)
    {
        const auto fd = ::accept4 (listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);

        // The listener doesn't block, so an emptied queue ends the loop here with an error result.
        if (fd < 0)
            return;

        clients.push_back (fd);
        ++taken;
        ++held;
    }
}

void SilentServer::readFromClients()
{
    char buffer[4096];

    for (auto it = clients.begin(); it != clients.end();)
    {
        const auto bytes = ::recv (*it, buffer, sizeof (buffer), 0);

        if (bytes > 0)
        {
            bytesReceived += (size_t) bytes;
            const std::scoped_lock sl (lock);
            // Only the start is kept, though the counter above goes on: with 65000 bytes stored,
            // 1000 more add 536, and later ones add none.
            received.append (buffer, std::min ((size_t) bytes, keptBytes - std::min (keptBytes, received.getSize())));
        }

        // 0 bytes means the other side closed its end; a negative result with EAGAIN or
        // EWOULDBLOCK is merely a connection with nothing to read now.
        const auto closed = bytes == 0 || (bytes < 0 && errno != EAGAIN && errno != EWOULDBLOCK);

        if (closed)
        {
            ::close (*it);
            // erase returns the next element, so the iterator advances only in the other branch.
            it = clients.erase (it);
            --held;
        }
        else
            ++it;
    }
}
