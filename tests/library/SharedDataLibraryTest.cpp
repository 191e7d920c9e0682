#include "LibraryFixture.h"

#include "appdata/MySharedData.h"

#include <array>
#include <thread>

TEST_F (LibraryTest, EveryThreadGetsTheOneManagerOfTheSharedData)
{
    juce::SharedResourcePointer<MySharedData> shared;
    std::array<LibraryManager*, 4> seen {};
    std::vector<std::thread> threads;

    for (auto& slot : seen)
        threads.emplace_back ([&shared, &slot] { slot = shared->getLibraryManager(); });

    auto* onMessageThread = shared->getLibraryManager();

    for (auto& thread : threads)
        thread.join();

    for (auto* manager : seen)
        EXPECT_EQ (manager, onMessageThread);

    // Whichever thread built it, the manager asks for the packs once the message thread is free.
    EXPECT_TRUE (server.waitForRequests (packListPath, 1));
}
