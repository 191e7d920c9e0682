#pragma once

#include <juce_core/juce_core.h>

#include <functional>

struct ServiceResponse;

/** A request waiting for the service client's thread. */
struct QueuedRequest
{
    /** How the thread sends a request. Every request of the program is `ordinary`. */
    enum Kind
    {
        ordinary = 1,   ///< sent with the usual connection time-out
        extended = 4    ///< a long request, sent with a much longer time-out while `busy` is set
    };

    juce::URL url;
    int kind = ordinary;

    /** When set, called on the message thread with the request's kept answer. */
    std::function<void (const ServiceResponse&)> onAnswer;
};
