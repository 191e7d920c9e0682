/*
 * Checks that a guard over the test program's network use tells loopback names from others, and
 * stops look-ups and connections that leave the machine. Each forbidden call runs inside a
 * gtest-spi macro that expects the failure the guard raises, so the failure is consumed and the
 * test itself passes. The code the call returned is then checked separately. Loopback traffic has
 * to keep working, which a look-up of localhost and a connection to a LoopbackServer show.
 */
#include "service/net/LoopbackServer.h"
#include "support/LoopbackOnlyNetwork.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    // Addresses of the documentation networks (RFC 5737, RFC 3849): never anybody's machine.
    constexpr const char* outsideAddress4 = "192.0.2.1";
    constexpr const char* outsideAddress6 = "2001:db8::1";

    /** Connects a new TCP socket to a numeric address and port; the result and errno of `connect`. */
    std::pair<int, int> connectTo (const char* numericAddress, int port)
    {
        // Large enough for either address family, and zeroed so that the fields not set below are
        // 0.
        sockaddr_storage address {};
        socklen_t length = 0;
        int family = AF_INET;

        // inet_pton returns 1 only for dotted IPv4 text. "2001:db8::1" gives 0 here and is parsed
        // as IPv6 in the other branch.
        if (inet_pton (AF_INET, numericAddress, &reinterpret_cast<sockaddr_in&> (address).sin_addr) == 1)
        {
            auto& in4 = reinterpret_cast<sockaddr_in&> (address);
            in4.sin_family = AF_INET;
            in4.sin_port = htons ((uint16_t) port);
            length = sizeof (in4);
        }
        else
        {
            auto& in6 = reinterpret_cast<sockaddr_in6&> (address);
            inet_pton (AF_INET6, numericAddress, &in6.sin6_addr);
            in6.sin6_family = family = AF_INET6;
            in6.sin6_port = htons ((uint16_t) port);
            length = sizeof (in6);
        }

        const int fd = socket (family, SOCK_STREAM, 0);
        // A successful connect need not touch errno, so clearing it first makes the reported error
        // 0 in that case.
        errno = 0;
        const int result = connect (fd, reinterpret_cast<const sockaddr*> (&address), length);
        // Copied before close, which may overwrite errno.
        const int error = errno;
        close (fd);
        return { result, error };
    }

    int lookUp (const char* name)
    {
        addrinfo* found = nullptr;
        const int result = getaddrinfo (name, "80", nullptr, &found);

        if (found != nullptr)
            freeaddrinfo (found);

        return result;
    }
}

TEST (LoopbackOnlyNetwork, TellsLoopbackNamesFromEveryOtherName)
{
    struct Case { const char* name; bool loopback; };

    for (const auto& c : { Case { "localhost", true },          Case { "LOCALHOST", true },
                           Case { "127.0.0.1", true },          Case { "127.200.3.4", true },
                           Case { "::1", true },                Case { "::ffff:127.0.0.1", true },
                           Case { "ip6-localhost", true },      Case { "", true },
                           Case { "example.com", false },       Case { "localhost.example.com", false },
                           Case { "128.0.0.1", false },         Case { "10.0.0.1", false },
                           Case { "::2", false },               Case { "::ffff:192.0.2.1", false } })
        EXPECT_EQ (LoopbackOnlyNetwork::isLoopbackName (c.name), c.loopback) << c.name;
}

TEST (LoopbackOnlyNetwork, ALookUpOfAnOutsideNameFailsTheTestAndFindsNothing)
{
    int result = 0;
    // The macro passes only if exactly one non-fatal failure is raised and its message contains
    // the given name.
    EXPECT_NONFATAL_FAILURE (result = lookUp ("service.example.com"), "service.example.com");
    EXPECT_EQ (result, EAI_NONAME);

    EXPECT_EQ (lookUp ("localhost"), 0);
}

TEST (LoopbackOnlyNetwork, AConnectionToAnOutsideAddressFailsTheTestAndIsRefused)
{
    for (const auto* outside : { outsideAddress4, outsideAddress6 })
    {
        std::pair<int, int> result;
        EXPECT_NONFATAL_FAILURE (result = connectTo (outside, 80), outside);
        EXPECT_EQ (result.first, -1) << outside;
        EXPECT_EQ (result.second, ENETUNREACH) << outside;
    }

    // The listening socket completes the connection by itself. connectTo sends nothing, so the
    // server records no request.
    LoopbackServer server;
    EXPECT_EQ (connectTo ("127.0.0.1", server.getPort()).first, 0);
}

TEST (LoopbackOnlyNetwork, TheFrameworksRequestsFromAnyThreadAreStoppedToo)
{
    // The framework opens addresses through libcurl, which looks names up on a thread of its own.
    for (const auto& address : { juce::String ("https://service.example.com/api"), "http://" + juce::String (outsideAddress4) + "/api" })
    {
        std::unique_ptr<juce::InputStream> stream;
        // The ordinary macro intercepts failures of the current thread only and would miss one
        // raised on the look-up thread. The first address needs a look-up, the second is numeric
        // and goes straight to connecting.
        EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (
            stream = juce::URL (address).createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                                .withConnectionTimeoutMs (2000)),
            "beyond the loopback");
        EXPECT_EQ (stream, nullptr) << address;
    }
}
