#pragma once

#include "service/net/LoopbackServer.h"

/** The two ways a service cannot be reached that a view must tell apart from a slow answer. */
namespace UnreachableService
{
    /** A service whose connection is refused, or one that takes the request and never answers. */
    struct Case { const char* description; bool refuses; };

    // The silent one first: releasing its held answers leaves the server answering at once.
    inline constexpr Case cases[] = { { "never answered", false }, { "refused", true } };

    /** The address of a loopback port that nobody listens on. */
    inline juce::String refusingAddress()
    {
        juce::StreamingSocket unused;
        unused.createListener (0, "127.0.0.1");
        return "http://127.0.0.1:" + juce::String (unused.getBoundPort()) + "/";
    }

    /** An answer the loopback server keeps until its held answers are released. */
    inline LoopbackServer::Answer heldAnswer (const juce::String& body)
    {
        LoopbackServer::Answer held;
        held.body = body;
        held.behaviour = LoopbackServer::Behaviour::hold;
        return held;
    }
}
