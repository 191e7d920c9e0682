#pragma once

#include "service/CancellableTransfer.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Sends one request to the web service and reads its answer on the calling thread.

    The fields travel as form data, or as a multipart body when files are attached. The
    connection is a `CancellableTransfer`: a framework thread that is told to stop, and the
    framework's shut-down, end it at once, so whoever stops the thread waits for no service.
    Not for the message thread, which must never wait for the network.
*/
class ServiceConnection
{
public:
    /** Posts the request and returns the whole answer as text, empty when no connection could
        be made, it broke off or the answer is no well-formed UTF-8 text (see `Utf8Check`).
        Gives nothing when there is no address to send to, or when the request was cancelled
        (its thread told to stop, the framework shutting down): such an answer must be dropped.
    */
    static std::optional<juce::String> post (const juce::URL& request, int connectionTimeoutMs,
                                             const FileUploads& uploads = {});
};
