#pragma once

#include "service/CancellableTransfer.h"

#include <juce_core/juce_core.h>

#include <functional>

struct ServiceResponse;

/** A request waiting for the service client's thread. */
struct QueuedRequest
{
    /** How the thread sends a request and what becomes of its answer. */
    enum Kind
    {
        ordinary = 1,   ///< sent with the usual connection time-out; the answer is kept and announced
        extended = 4,   ///< a long request, sent with a much longer time-out while `busy` is set
        handedOver = 8  ///< sent with its own time-out; the answer goes to onAnswer only, neither kept nor announced
    };

    juce::URL url;
    int kind = ordinary;

    /** The connection time-out of a `handedOver` request. */
    int connectionTimeoutMs = 0;

    /** When set, called on the message thread with the request's answer (for an ordinary
        request the kept one).
    */
    std::function<void (const ServiceResponse&)> onAnswer;

    /** Files sent with the fields as a multipart body. */
    FileUploads uploads;
};
