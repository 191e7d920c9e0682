/*
 * Checks that playing a preview allocates no memory, first on a player called directly, then on
 * one driven by a root processor. Each count starts only after the file is loaded and the buffers
 * exist, so setup is left out. The last test covers the opposite case: a processor not prepared as
 * root leaves a waiting preview unplayed.
 */
#include "AudioPlayerFixture.h"

#include "appdata/MySharedData.h"
#include "plugin/frame/TestProcessor.h"
#include "support/AllocationCounter.h"
#include "support/AudioThread.h"
#include "support/sampler/HeldPreviewLock.h"

namespace
{
    using AudioPlayerAllocationTest = AudioPlayerTest;
    /** A root processor of the frame with the sampler's preview player installed, as the
        program's processor installs it. */
    class RootPreviewTest : public ProcessorFixture
    {
    protected:
        RootPreviewTest()    { AudioPlayer::installAsPreviewPlayer(); }

        AudioPlayer* previewPlayer()    { return dynamic_cast<AudioPlayer*> (processor->shared->getAudioPlayer()); }
    };

    // A preview shorter than this many blocks ends, with its fade, inside the counted run.
    constexpr int countedBlocks = 6;
}

TEST_F (AudioPlayerAllocationTest, PlayingAPreviewToItsEndAllocatesNothing)
{
    // 2148 samples: four full blocks, a fifth that fades out the last 100, and a sixth that finds
    // the player idle, all inside the count.
    player.setSource (writeAudio (constantBlock (0.5f, 1, 4 * blockSize + 100), outputRate).getFullPathName());
    ASSERT_TRUE (player.isPreviewing());

    auto block = constantBlock (0.0f);
    const AllocationCounter counter;

    for (int i = 0; i < countedBlocks; ++i)
        player.getNextAudioBlock (juce::AudioSourceChannelInfo (block));

    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_FALSE (player.isPreviewing());
}

TEST_F (AudioPlayerAllocationTest, ABlockSkippedForAHeldLockAllocatesNothing)
{
    player.setSource (writeAudio (constantBlock (0.5f, 2, 4 * blockSize), outputRate).getFullPathName());
    auto block = constantBlock (0.0f);

    // Taken before the counter starts, so that nothing the lock's own setup allocates is counted.
    const HeldPreviewLock held;
    const AllocationCounter counter;
    player.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
}

TEST_F (RootPreviewTest, TheRootAddsAPlayingPreviewToItsOutputWithoutAllocating)
{
    prepare (true);

    const auto file = juce::File::createTempFile (".wav");
    AudioPlayerTest::writeAudioTo (file, AudioPlayerTest::constantBlock (0.5f, 2, 20 * blockSize), sampleRate);

    auto* player = previewPlayer();
    ASSERT_NE (player, nullptr);
    EXPECT_EQ (player->getMaxPreviewSamples(), 3 * (int) sampleRate);
    player->setSource (file.getFullPathName());
    ASSERT_TRUE (player->isPreviewing());

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < countedBlocks; ++i)
    {
        block.clear();
        std::size_t allocations = 0;

        runOnAudioThread ([&]
        {
            // Created inside the call, so the cost of starting work on the audio thread is left
            // out.
            const AllocationCounter counter;
            processor->processBlock (block, midi);
            allocations = counter.getCount();
        });

        EXPECT_EQ (allocations, 0u) << "block " << i;
    }

    // Six of the file's twenty blocks have played, so no fade has begun and the full 0.5 is
    // expected.
    EXPECT_NEAR (block.getSample (0, 0), 0.5f, 1.0e-4f);
    EXPECT_NEAR (block.getSample (1, blockSize - 1), 0.5f, 1.0e-4f);
    EXPECT_EQ (player->getPosition(), countedBlocks * blockSize);

    file.deleteFile();
}

TEST_F (RootPreviewTest, OnlyTheRootPreparesAndPlaysThePreview)
{
    prepare (false);
    EXPECT_EQ (processor->shared->publishedPlayer.load(), nullptr);

    auto* player = previewPlayer();
    ASSERT_NE (player, nullptr);
    // Prepared by hand, since an unprepared player takes in no file and the assertion below would
    // fail.
    player->prepareToPlay (blockSize, sampleRate);

    const auto file = juce::File::createTempFile (".wav");
    AudioPlayerTest::writeAudioTo (file, AudioPlayerTest::constantBlock (0.5f, 2, 4 * blockSize), sampleRate);
    player->setSource (file.getFullPathName());
    ASSERT_TRUE (player->isPreviewing());

    // The player is ready to play, so silence and an unmoved position show that the processor
    // asked it for no block.
    EXPECT_EQ (run().getMagnitude (0, blockSize), 0.0f);
    EXPECT_EQ (player->getPosition(), 0);

    file.deleteFile();
}
