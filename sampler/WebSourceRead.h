#pragma once

#include "service/CancellableTransfer.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

/** The start of a web source, read on a thread of its own so that nobody waits for it: at most
    a budget of bytes, handed to the message thread once read.

    The connection is a `CancellableTransfer`, so the read's end (message thread) gives the
    connection up at once, in whatever phase it is, and waits only the moment its thread takes
    to leave: no thread of the read outlives it. A read that has ended gives no answer, and the
    framework's shut-down ends a read under way the same way.
*/
class WebSourceRead  : private juce::Thread
{
public:
    /** The bytes read, empty when the source gave nothing usable (no connection, no success
        status, no bytes). Called on the message thread unless the read has ended first.
    */
    using Done = std::function<void (const juce::MemoryBlock& bytes)>;

    /** Starts reading. Message thread. */
    static std::unique_ptr<WebSourceRead> start (const juce::URL& address, size_t budget, int timeoutMs, Done done);

    /** Gives the read up and drops whatever it brings. Message thread; returns at once. */
    ~WebSourceRead() override;

    /** The name of the threads that read web sources. */
    static constexpr const char* threadName = "Web Source Read";

private:
    /** What the answer needs, shared with the message it is posted in: that message may come
        after the read has ended.
    */
    struct Answer
    {
        std::atomic<bool> givenUp { false };
        Done done;
    };

    WebSourceRead (const juce::URL& address, size_t budget, int timeoutMs, Done done);

    void run() override;
    juce::MemoryBlock readStart();
    void deliver (juce::MemoryBlock bytes);

    const juce::URL address;
    const size_t budget;
    const int timeoutMs;
    const std::shared_ptr<Answer> answer;

    CancellableTransfer transfer;

    JUCE_DECLARE_NON_COPYABLE (WebSourceRead)
};
