#pragma once

#include "support/SilentServer.h"

/** Where a web connection can hang, and how a test brings one there: the silent server of a
    kind, spoken to in a scheme, or a loopback server that sends half a body and holds the rest.
*/
struct ConnectionPhase
{
    const char* name;
    SilentServer::Kind kind;
    const char* scheme;
    bool halfSentBody;      ///< the loopback server's half-sent body instead of the silent server
};

inline constexpr ConnectionPhase connectionPhases[] = {
    { "TCP connect, the server never accepts", SilentServer::Kind::neverAccepts, "http", false },
    { "TLS handshake, the server never answers", SilentServer::Kind::acceptsAndNeverAnswers, "https", false },
    { "waiting for the answer, the server never answers", SilentServer::Kind::acceptsAndNeverAnswers, "http", false },
    { "reading the body, the server stops sending", SilentServer::Kind::acceptsAndNeverAnswers, "http", true },
};
