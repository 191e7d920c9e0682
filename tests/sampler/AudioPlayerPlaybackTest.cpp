/*
 * Checks what the player does to an output block: it adds its preview to what is there, fades
 * across the block in which the preview ends, and otherwise leaves the samples alone. Most tests
 * load a ramp whose samples all differ, play it over a constant background and compare sample by
 * sample. The rest cover the sizes derived from the sample rate, the reported source, and blocks
 * met by a stopped, locked out or idle player.
 */
#include "AudioPlayerFixture.h"

#include "support/sampler/HeldPreviewLock.h"

namespace
{
    using AudioPlayerPlaybackTest = AudioPlayerTest;

    // What the player's block must leave alone is set to this beforehand.
    constexpr float background = 0.25f;

    // Left and right apart, and every sample apart, so an offset or a swapped channel shows.
    float previewSample (int channel, int i)
    {
        // Left rises by 0.0005 per sample and right falls by 0.0003. Counting from i + 1 keeps the
        // first sample from being zero, where a missing preview would not show.
        return (channel == 0 ? 0.5f : -0.3f) * (float) (i + 1) / 1000.0f;
    }
}

TEST_F (AudioPlayerPlaybackTest, APreviewPlaysOnceAndFadesAcrossTheBlockThatEndsIt)
{
    constexpr int previewLength = 1000;
    player.loadFile (writeAudio (makeAudio (2, previewLength, previewSample), outputRate));
    ASSERT_TRUE (player.isPreviewing());

    const auto first = playBlock (background);

    for (int channel = 0; channel < 2; ++channel)
        for (int k = 0; k < blockSize; ++k)
            ASSERT_FLOAT_EQ (first.getSample (channel, k), background + previewSample (channel, k)) << channel << " " << k;

    EXPECT_TRUE (player.isPreviewing());
    EXPECT_EQ (player.getPosition(), blockSize);

    const auto second = playBlock (background);
    // 488 samples are left for the second block.
    constexpr int remaining = previewLength - blockSize;

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int k = 0; k < remaining; ++k)
        {
            // The slope spans the whole block, not just the samples left: gain is 0.5 at k = 256
            // and still about 0.05 at k = 487, the last preview sample.
            const auto gain = 1.0f - (float) k / (float) blockSize;
            ASSERT_NEAR (second.getSample (channel, k), background + gain * previewSample (channel, blockSize + k), 1.0e-5f) << channel << " " << k;
        }

        for (int k = remaining; k < blockSize; ++k)
            ASSERT_EQ (second.getSample (channel, k), background) << channel << " " << k;
    }

    EXPECT_FALSE (player.isPreviewing());
    // Reaching the end also rewinds, and the third block shows that the preview does not loop.
    EXPECT_EQ (player.getPosition(), 0);
    EXPECT_TRUE (sameSamples (playBlock (background), constantBlock (background)));
}

TEST_F (AudioPlayerPlaybackTest, AMonoPreviewPlaysOnBothChannels)
{
    player.loadFile (writeAudio (makeAudio (1, 4 * blockSize, previewSample), outputRate));
    // The buffer itself stays mono at the output rate, so the second channel can only come from
    // playback.
    ASSERT_EQ (player.getPreviewBuffer().getNumChannels(), 1);

    const auto block = playBlock();

    for (int k = 0; k < blockSize; ++k)
    {
        ASSERT_FLOAT_EQ (block.getSample (0, k), previewSample (0, k));
        ASSERT_FLOAT_EQ (block.getSample (1, k), previewSample (0, k));
    }
}

TEST_F (AudioPlayerPlaybackTest, PreparationSizesThePreviewAndTheWebReadFromTheRate)
{
    AudioPlayer fresh;
    EXPECT_EQ (fresh.getMaxPreviewSamples(), AudioPlayer::initialPreviewSamples);
    EXPECT_EQ (fresh.getDownloadBytes(), AudioPlayer::initialDownloadBytes);

    fresh.prepareToPlay (blockSize, 48000.0);
    // Three seconds at 48000 Hz, and ten bytes of download for each of those samples.
    EXPECT_EQ (fresh.getMaxPreviewSamples(), 144000);
    EXPECT_EQ (fresh.getDownloadBytes(), 1440000);
}

TEST_F (AudioPlayerPlaybackTest, TheSourceIsReportedOnlyWhilePlaying)
{
    // Ten samples more than a block, so the preview ends in the second call.
    const auto file = writeAudio (makeAudio (1, blockSize + 10, previewSample), outputRate);
    EXPECT_EQ (player.currentPreviewSource(), juce::String());

    player.setSource (file.getFullPathName());
    EXPECT_EQ (player.currentPreviewSource(), file.getFullPathName());

    playBlock();
    playBlock();
    ASSERT_FALSE (player.isPreviewing());
    EXPECT_EQ (player.currentPreviewSource(), juce::String());
}

TEST_F (AudioPlayerPlaybackTest, StopPreviewEndsPlaybackOnceAndSilencesTheNextBlock)
{
    player.loadFile (writeAudio (makeAudio (2, 4 * blockSize, previewSample), outputRate));

    // The result tells whether a preview was playing, so the second call returns false.
    EXPECT_TRUE (player.stopPreview());
    EXPECT_FALSE (player.stopPreview());
    EXPECT_FALSE (player.isPreviewing());
    // No fade here: the next block is already free of the preview.
    EXPECT_TRUE (sameSamples (playBlock (background), constantBlock (background)));
}

TEST_F (AudioPlayerPlaybackTest, ABlockThatFindsTheLockHeldGetsNoPreviewAndDoesNotWait)
{
    player.loadFile (writeAudio (makeAudio (2, 4 * blockSize, previewSample), outputRate));

    juce::AudioBuffer<float> block;
    {
        // Should the block wait for the lock, it would get it after a while and add the preview.
        const HeldPreviewLock held (10000);
        block = playBlock (background);
    }

    EXPECT_TRUE (sameSamples (block, constantBlock (background)));
    // The skipped block costs no preview samples: the position stays, and playback can go on from
    // there.
    EXPECT_EQ (player.getPosition(), 0);
    EXPECT_TRUE (player.isPreviewing());
}

TEST_F (AudioPlayerPlaybackTest, AnIdlePlayerLeavesTheBlockUntouched)
{
    AudioPlayer unprepared;
    const auto content = makeAudio (2, blockSize, previewSample);

    // One player is prepared but has no source, the other was never prepared.
    for (auto* idle : { &player, &unprepared })
    {
        auto block = content;
        idle->getNextAudioBlock (juce::AudioSourceChannelInfo (block));
        EXPECT_TRUE (sameSamples (block, content));
    }
}
