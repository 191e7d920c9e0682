#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

/** A server on 127.0.0.1 that never says a word, as behind a firewall that drops packets or a
    service that hangs: either it takes every connection and reads what is sent without ever
    answering, or it never takes one (its queue is full, so a connection stays in the TCP
    handshake). It tells how many connections came and how many the other side still holds.
    Every loop is bounded; the server stops when destroyed or after `lifetimeMs` at the latest.
*/
class SilentServer
{
public:
    enum class Kind { acceptsAndNeverAnswers, neverAccepts };

    explicit SilentServer (Kind kind = Kind::acceptsAndNeverAnswers);
    ~SilentServer();

    int getPort() const noexcept        { return port; }

    /** "<scheme>://127.0.0.1:<port>/" */
    juce::String getAddress (const juce::String& scheme = "http") const;

    int getConnectionsTaken() const noexcept    { return taken; }

    /** Connections taken that the other side has not closed yet. */
    int getConnectionsHeld() const noexcept     { return held; }

    /** How many bytes the connections sent in all. */
    size_t getBytesReceived() const noexcept    { return bytesReceived; }

    /** Waits until the connections have sent something; false on time-out. */
    bool waitForBytes (int timeoutMs = 5000) const;

    /** The start of what the connections sent, in order of arrival. */
    juce::String getReceivedText() const;

    /** Waits (without the message loop) until `count` connections were taken; false on time-out. */
    bool waitForConnections (int count, int timeoutMs = 5000) const;

    /** Waits until the other side holds no connection; false on time-out. */
    bool waitUntilAllClosed (int timeoutMs) const;

    static constexpr int lifetimeMs = 60000;

private:
    void serve();
    void takeNewConnections();
    void readFromClients();

    int listener = -1, port = 0;
    std::vector<int> clients, queueFillers;
    const juce::uint32 startedAt;
    std::atomic<bool> stopping { false };
    std::atomic<int> taken { 0 }, held { 0 };
    std::atomic<size_t> bytesReceived { 0 };
    mutable std::mutex lock;
    juce::MemoryBlock received;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (SilentServer)
};
