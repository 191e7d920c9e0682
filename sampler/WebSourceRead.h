#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** The start of a web source, read on a thread of its own so that nobody waits for it: at most
    a budget of bytes, handed to the message thread once read.

    `cancel` (message thread) ends the connection at once and drops whatever it brings; the
    read's thread then ends by itself, keeping the read alive until it does.
*/
class WebSourceRead  : public std::enable_shared_from_this<WebSourceRead>
{
public:
    /** The bytes read, empty when the source gave nothing usable (no connection, no success
        status, no bytes). Called on the message thread unless the read was cancelled first.
    */
    using Done = std::function<void (const juce::MemoryBlock& bytes)>;

    /** Starts reading; the read lives for as long as its thread or its caller holds it. */
    static std::shared_ptr<WebSourceRead> start (const juce::URL& address, size_t budget, int timeoutMs, Done done);

    /** Message thread. */
    void cancel();

    /** The name of the threads that read web sources. */
    static constexpr const char* threadName = "Web Source Read";

    WebSourceRead (const juce::URL& address, size_t budget, int timeoutMs, Done done);

private:
    void run();
    juce::MemoryBlock readStart();
    void deliver (juce::MemoryBlock bytes);

    const juce::URL address;
    const size_t budget;
    const int timeoutMs;
    const Done done;

    juce::WebInputStream stream;
    std::atomic<bool> cancelled { false };

    JUCE_DECLARE_NON_COPYABLE (WebSourceRead)
};
