#include "support/LoopbackOnlyNetwork.h"

#include <gtest/gtest.h>

#include <mutex>
#include <utility>

namespace
{
    std::mutex refusalLock;
    std::vector<std::string> refusalsOutsideTests;
}

void LoopbackOnlyNetwork::refused (const std::string& what)
{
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
    return std::exchange (refusalsOutsideTests, {});
}
