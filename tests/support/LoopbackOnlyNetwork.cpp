/*
 * Defines getaddrinfo and connect in the program itself, so that calls bound to them are checked
 * before the system's versions run. Each first judges its name or address: a loopback or
 * non-internet target is forwarded unchanged, another is reported to refused and answered with an
 * ordinary network error. Callers therefore follow their usual failure path.
 */
#include "support/LoopbackOnlyNetwork.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <strings.h>

namespace
{
    /** The system's own function of that name, the next one after this program's. */
    template <typename Function>
    Function* systemFunction (const char* name)
    {
        // RTLD_NEXT skips this program's own definition; a plain look-up by name could find the
        // wrapper again and recurse without end.
        return reinterpret_cast<Function*> (dlsym (RTLD_NEXT, name));
    }

    bool isLoopback (const in_addr& address)
    {
        // 127.0.0.0/8 is the IPv4 loopback network.
        return (ntohl (address.s_addr) >> 24) == 127;
    }

    bool isLoopback (const in6_addr& address)
    {
        if (IN6_IS_ADDR_V4MAPPED (&address))
        {
            in_addr mapped;
            std::memcpy (&mapped, address.s6_addr + 12, sizeof (mapped));
            return isLoopback (mapped);
        }

        return IN6_IS_ADDR_LOOPBACK (&address);
    }

    /** Only addresses of the internet families leave the machine; local and netlink sockets do not. */
    bool staysOnThisMachine (const sockaddr* address)
    {
        if (address == nullptr)
            return true;

        if (address->sa_family == AF_INET)
            return isLoopback (reinterpret_cast<const sockaddr_in*> (address)->sin_addr);

        if (address->sa_family == AF_INET6)
            return isLoopback (reinterpret_cast<const sockaddr_in6*> (address)->sin6_addr);

        return true;
    }

    // Expects a non-null internet address; staysOnThisMachine lets null and other families pass,
    // so connect never brings them here.
    std::string describe (const sockaddr* address)
    {
        char text[INET6_ADDRSTRLEN] = {};

        if (address->sa_family == AF_INET)
            inet_ntop (AF_INET, &reinterpret_cast<const sockaddr_in*> (address)->sin_addr, text, sizeof (text));
        else
            inet_ntop (AF_INET6, &reinterpret_cast<const sockaddr_in6*> (address)->sin6_addr, text, sizeof (text));

        return text;
    }
}

bool LoopbackOnlyNetwork::isLoopbackName (const char* name)
{
    // A look-up without a host name asks for no remote host.
    if (name == nullptr || *name == 0)
        return true;

    in_addr address4;
    in6_addr address6;

    if (inet_pton (AF_INET, name, &address4) == 1)
        return isLoopback (address4);

    if (inet_pton (AF_INET6, name, &address6) == 1)
        return isLoopback (address6);

    for (const auto* local : { "localhost", "localhost.", "ip6-localhost", "ip6-loopback" })
        if (strcasecmp (name, local) == 0)
            return true;

    return false;
}

extern "C" int getaddrinfo (const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    if (! LoopbackOnlyNetwork::isLoopbackName (node))
    {
        // The node cannot be null here, since a null name counts as loopback.
        LoopbackOnlyNetwork::refused (std::string ("a look-up of \"") + node + "\"");
        return EAI_NONAME;
    }

    static const auto system = systemFunction<int (const char*, const char*, const addrinfo*, addrinfo**)> ("getaddrinfo");
    return system (node, service, hints, result);
}

extern "C" int connect (int socket, const sockaddr* address, socklen_t length)
{
    if (! staysOnThisMachine (address))
    {
        LoopbackOnlyNetwork::refused ("a connection to " + describe (address));
        // Set after the report, which may itself change errno.
        errno = ENETUNREACH;
        return -1;
    }

    static const auto system = systemFunction<int (int, const sockaddr*, socklen_t)> ("connect");
    return system (socket, address, length);
}
