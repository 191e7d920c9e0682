#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** One answer of the web service as the service client keeps it.

    Copies share the same tree object. An empty response has an empty text, a fresh "response"
    tree without properties or children, `receivedAt` 0 and an empty request.
*/
struct ServiceResponse
{
    juce::String text;                      ///< the answer exactly as read, or a finished download's local path
    juce::ValueTree tree { "response" };    ///< the answer's JSON; empty when the text was no JSON object or array
    juce::uint32 receivedAt = 0;            ///< the service clock when the answer was stored
    juce::URL request;                      ///< the request the answer belongs to, with its parameters
};
