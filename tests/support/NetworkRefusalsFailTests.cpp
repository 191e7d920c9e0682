/*
 * Receives each refusal from the network guard and fails the running test with it. Refusals
 * outside a test are kept under a lock until they are taken.
 */
#include "support/LoopbackOnlyNetwork.h"

#include <ProductIdentity.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>

#include <mutex>
#include <utility>

namespace
{
    std::mutex refusalLock;
    std::vector<std::string> refusalsOutsideTests;
    std::atomic<bool> modulesAnnounce { false };

    bool isAModulesAnnouncement (const std::string& what)
    {
        // Must match the text getaddrinfo composes, quotes included; a refused connection reads
        // differently and is never excused.
        static const auto lookUpOfTheService = "a look-up of \""
                                             + juce::URL (ProductIdentity::serviceBaseAddress).getDomain().toStdString() + "\"";
        return modulesAnnounce && what == lookUpOfTheService;
    }
}

void LoopbackOnlyNetwork::expectAnnouncementsOfLoadedModules()
{
    // Nothing here resets this, so it holds for the rest of the process.
    modulesAnnounce = true;
}

void LoopbackOnlyNetwork::refused (const std::string& what)
{
    if (isAModulesAnnouncement (what))
        return;

    if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
    {
        ADD_FAILURE() << "A test reached beyond the loopback interface: " << what;
        return;
    }

    const std::lock_guard<std::mutex> hold (refusalLock);
    refusalsOutsideTests.push_back (what);
}

std::vector<std::string> LoopbackOnlyNetwork::takeRefusalsOutsideTests()
{
    const std::lock_guard<std::mutex> hold (refusalLock);
    // Taking the list also empties it, so no refusal is reported twice.
    return std::exchange (refusalsOutsideTests, {});
}
