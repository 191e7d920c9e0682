#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Sends one request to the web service on the calling thread and reads its answer.

    The fields travel as form data, or as a multipart body when files are attached. The answer
    is read in chunks so that a thread told to stop gives up between two of them.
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

private:
    static std::optional<juce::String> readAnswer (juce::InputStream& stream);
};
