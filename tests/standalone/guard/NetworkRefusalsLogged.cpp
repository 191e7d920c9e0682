#include "support/LoopbackOnlyNetwork.h"

#include <cstdio>
#include <cstdlib>

/*  The guard as a library preloaded into a program the tests start: what it refuses goes to
    standard error and, one line each, to the file that QUORLANE_NETWORK_REFUSALS names, which
    the test reads.
*/
void LoopbackOnlyNetwork::refused (const std::string& what)
{
    std::fprintf (stderr, "Refused beyond the loopback interface: %s\n", what.c_str());

    if (const auto* path = std::getenv ("QUORLANE_NETWORK_REFUSALS"))
        if (auto* file = std::fopen (path, "a"))
        {
            std::fprintf (file, "%s\n", what.c_str());
            std::fclose (file);
        }
}
