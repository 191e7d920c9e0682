#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Sends one request to the web service and reads its answer for the calling thread.

    The fields travel as form data, or as a multipart body when files are attached. The
    connection runs on a short-lived thread of its own while the caller waits; a framework
    thread that is told to stop gives the request up at once: its connection is cancelled and
    ends by itself, so a thread that stops one never waits for a service that does not answer.
*/
class ServiceConnection
{
public:
    /** Posts the request and returns the whole answer as text, empty when no connection could
        be made or the answer is no well-formed UTF-8 text (see `Utf8Check`). Gives nothing when there is no address to send to, or when the calling thread
        was told to stop before the answer was complete: such an answer must be dropped.
    */
    static std::optional<juce::String> post (const juce::URL& request, int connectionTimeoutMs);

    /** True when the calling thread is a framework thread that has been told to stop. */
    static bool callerMustStop();

    /** The name of the threads that talk to the service. */
    static constexpr const char* threadName = "Service Request";
};
