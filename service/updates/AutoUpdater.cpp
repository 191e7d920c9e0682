#include "service/updates/AutoUpdater.h"

namespace
{
    // Long enough for a check that is under way to notice the request to stop.
    constexpr int stopTimeoutMilliseconds = 4000;
}

AutoUpdater::AutoUpdater() : juce::Thread ("AutoUpdater Thread") {}

AutoUpdater::~AutoUpdater()
{
    stopThread (stopTimeoutMilliseconds);
}

void AutoUpdater::run() {}
