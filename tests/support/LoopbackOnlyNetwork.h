#pragma once

#include <string>
#include <vector>

/** Keeps a program on this machine: whatever links LoopbackOnlyNetwork.cpp holds its own
    `getaddrinfo` and `connect`, which the program's code and the libraries it loads (the
    framework's sockets, libcurl) reach before the system's. A name or address outside the
    loopback interface (127.0.0.0/8, ::1, "localhost") is refused, as an unreachable network
    would refuse it, and reported to `refused`; local sockets and the loopback pass through.
*/
namespace LoopbackOnlyNetwork
{
    /** True for "localhost" and its kin and for numeric loopback addresses. */
    bool isLoopbackName (const char* name);

    /** Told of every refused look-up or connection; each program that links the guard defines
        it: a test program fails the running test (NetworkRefusalsFailTests.cpp).
    */
    void refused (const std::string& what);

    /** In a test program: from now on, look-ups of the program's built-in service host are
        refused without failing the test. A plug-in module the test loads carries its own copy of
        the program, which announces itself to that host when it loads and which the test
        cannot point elsewhere; every other name still fails the test.
    */
    void expectAnnouncementsOfLoadedModules();

    /** In a test program: the names and addresses refused while no test was running, for the
        program's `main` to report, since a failure there belongs to no test.
    */
    std::vector<std::string> takeRefusalsOutsideTests();
}
