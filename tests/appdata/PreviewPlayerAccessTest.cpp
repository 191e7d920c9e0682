/*
 * Checks that the shared data hands out one preview player: built on the first request, even a
 * contested one, or when the device is prepared, but not by the call that adds its output to a
 * block. SetUp runs before open, so AudioPlayer is installed by the time a player is asked for.
 */
#include "SharedDataFixture.h"

#include "sampler/AudioPlayer.h"

#include <thread>
#include <vector>

class PreviewPlayerAccess : public SharedDataFixture
{
protected:
    void SetUp() override    { AudioPlayer::installAsPreviewPlayer(); }
};

TEST_F (PreviewPlayerAccess, RacingFirstRequestsGetTheOnePlayer)
{
    auto& s = open();
    constexpr int numThreads = 8;

    std::vector<PreviewPlayer*> players (numThreads, nullptr);
    std::vector<std::thread> threads;
    // Manual reset: the single signal lets all eight threads go and stays set for a late one.
    juce::WaitableEvent start (true);

    for (int i = 0; i < numThreads; ++i)
        threads.emplace_back ([&, i] { start.wait (10000); players[(size_t) i] = s.getAudioPlayer(); });

    start.signal();

    for (auto& thread : threads)
        thread.join();

    ASSERT_NE (players.front(), nullptr);

    for (auto* player : players)
        EXPECT_EQ (player, players.front());

    EXPECT_EQ (s.getAudioPlayer(), players.front());
    EXPECT_EQ (s.audioPlayer.get(), players.front());
}

TEST_F (PreviewPlayerAccess, TheBlockAddsNothingAndCreatesNothingBeforeThePlayerExists)
{
    auto& s = open();

    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    block.setSample (1, 10, 0.5f);

    s.addPreviewPlayerOutput (block);

    EXPECT_EQ (s.audioPlayer, nullptr);
    EXPECT_EQ (block.getSample (1, 10), 0.5f);
    EXPECT_EQ (block.getMagnitude (0, 0, 64), 0.0f);
}

TEST_F (PreviewPlayerAccess, PreparingCreatesThePlayerForTheDeviceRate)
{
    auto& s = open();
    s.preparePreviewPlayer (96000.0, 256);

    ASSERT_NE (s.audioPlayer, nullptr);
    // Three seconds at the device rate, 288000 samples here.
    EXPECT_EQ (s.audioPlayer->getMaxPreviewSamples(), 3 * 96000);
    EXPECT_EQ (s.publishedPlayer.load(), s.audioPlayer.get());
}
