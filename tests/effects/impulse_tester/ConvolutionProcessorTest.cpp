/*
 * Tests the convolution effect with small synthetic responses made of a few taps, so that a loaded
 * file is recognised by where its second tap falls and how strong it is. Loading finishes on
 * another thread, so tests that need a certain file in use poll with waitForAnswer before they
 * judge anything. The cases cover pass-through, rejected paths, trimming, reloading at a new rate,
 * odd input, allocation and loading while blocks run.
 */
#include "ImpulseFixture.h"

#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    using ConvolutionProcessorTest = ImpulseFixture;

    /** Whether the answer shows a first tap at 0 and a second one at `second`, ratio times as
        strong (within 3 %; a resampled tap spreads over a few samples).
    */
    bool showsTaps (const std::vector<float>& answer, int second, float ratio)
    {
        // Comparing the taps with each other makes the check independent of any gain applied to
        // the response. The lower bound on the first tap also keeps silence from reaching the
        // division. For a ratio of 0.5 the accepted range is 0.485 to 0.515.
        const auto first = peakNear (answer, 0, 4);
        return first > 1.0e-3f && std::abs (peakNear (answer, second, 4) / first - ratio) < 0.03f * ratio;
    }
}

TEST_F (ConvolutionProcessorTest, WithoutAFileTheOutputIsTheInput)
{
    prepare();
    EXPECT_EQ (effect->getName(), "Impulse Tester");
    EXPECT_EQ (effect->getEffectType(), ConvolutionProcessor::effectTypeNumber);
    EXPECT_EQ (effect->getLatencySamples(), blockSize);

    juce::MidiBuffer midi;

    for (int i = 0; i < 4; ++i)
    {
        const auto input = noiseBlock (blockSize, i);
        auto block = input;
        effect->processBlock (block, midi);

        // Input and output are compared within the same block, so the audio passes without delay
        // here, although a latency of one block is reported.
        for (int channel = 0; channel < 2; ++channel)
            for (int s = 0; s < blockSize; ++s)
                ASSERT_NEAR (block.getSample (channel, s), input.getSample (channel, s), 1.0e-4f);
    }
}

TEST_F (ConvolutionProcessorTest, EmptyMissingAndFolderPathsChangeNothing)
{
    const auto folder = juce::File::createTempFile ("");
    ASSERT_TRUE (folder.createDirectory());
    temporaryFiles.push_back (folder);

    const juce::String badPaths[] { {}, folder.getChildFile ("missing.wav").getFullPathName(), folder.getFullPathName(),
                                    "relative.wav" };

    // The paths are tried twice: first to show that none becomes current, then to show that none
    // displaces a good file.
    for (const auto& path : badPaths)
    {
        effect->loadImpulseFile (path);
        EXPECT_TRUE (effect->currentImpulseFile().isEmpty()) << path;
    }

    const auto good = temporaryResponse (sampleRate, 64, { { 0, 1.0f } }).getFullPathName();
    effect->loadImpulseFile (good);

    for (const auto& path : badPaths)
    {
        effect->loadImpulseFile (path);
        EXPECT_EQ (effect->currentImpulseFile(), good) << path;
    }
}

TEST_F (ConvolutionProcessorTest, ATwoTapResponseIsPlayedOnAnImpulse)
{
    prepare();
    const auto file = temporaryResponse (sampleRate, 400, { { 0, 1.0f }, { 100, 0.5f } });
    effect->loadImpulseFile (file.getFullPathName());
    EXPECT_EQ (effect->currentImpulseFile(), file.getFullPathName());

    ASSERT_TRUE (waitForAnswer (1024, [] (const auto& answer) { return showsTaps (answer, 100, 0.5f); }));

    // Between and after the taps there is nothing.
    const auto answer = impulseAnswer (1024);
    // The two windows cover samples 5 to 95 and 200 to 1000, leaving out the taps at 0 and 100.
    // The limit is a thousandth of the first tap.
    EXPECT_LT (peakNear (answer, 50, 45), 1.0e-3f * std::abs (answer[0]));
    EXPECT_LT (peakNear (answer, 600, 400), 1.0e-3f * std::abs (answer[0]));
}

TEST_F (ConvolutionProcessorTest, ResponsesAreCutToFourSecondsOfTheFileAtTheDeviceRate)
{
    // At 96 kHz: taps at 0, 1.5 s and 2.5 s, and a faint one just inside 2 s so that the
    // resampler's delay cannot push the 1.5 s tap off the trimmed end. At 48 kHz the limit is
    // 192000 file samples (2 s).
    const auto file = temporaryResponse (96000.0, 250000, { { 0, 1.0f }, { 144000, 0.8f }, { 190000, 0.01f }, { 240000, 0.8f } });

    // Loaded before the first preparation, which reloads it with its rate's limit.
    effect->loadImpulseFile (file.getFullPathName());
    prepare();

    const auto length = 130000;
    // The whole file would last 125000 samples at 48 kHz. Flushing 126000 clears even an untrimmed
    // answer, so a late tap cannot leak into the next measurement.
    const auto flush = 126000;
    ASSERT_TRUE (waitForAnswer (length, [] (const auto& answer)
    {
        // The file's rate is halved on loading, so the tap at 144000 is expected at 72000. The
        // radius of 32 allows for the resampler's spread and delay.
        return peakNear (answer, 0) > 1.0e-3f && peakNear (answer, 72000, 32) > 0.3f * peakNear (answer, 0);
    }, flush));

    const auto answer = impulseAnswer (length, flush);
    // The tap at 240000 would appear at 120000. It lies beyond the limit of 192000 file samples
    // and must be gone.
    EXPECT_LT (peakNear (answer, 120000, 200), 1.0e-3f * peakNear (answer, 0));
}

TEST_F (ConvolutionProcessorTest, OnlyANewRateReloadsTheCurrentFile)
{
    // File and device share 44100 Hz at first, so the taps stay at their file positions.
    const auto file = temporaryResponse (44100.0, 400, { { 0, 1.0f }, { 100, 0.5f } });
    effect->loadImpulseFile (file.getFullPathName());
    prepare (44100.0, 512);
    ASSERT_TRUE (waitForAnswer (1024, [] (const auto& answer) { return showsTaps (answer, 100, 0.5f); }));

    // The file changes on disk; a preparation at the same rate keeps what was loaded.
    ASSERT_TRUE (writeResponse (file, 44100.0, 400, { { 0, 1.0f }, { 200, 0.25f } }));
    prepare (44100.0, 256);
    EXPECT_EQ (effect->getLatencySamples(), 256);
    // A reload would finish in the background, so time is allowed for one to show before the old
    // taps are confirmed.
    pumpMessages (300);
    EXPECT_TRUE (showsTaps (impulseAnswer (1024), 100, 0.5f));

    prepare (44100.0, 1024);
    EXPECT_EQ (effect->getLatencySamples(), 1024);

    // A rate with a fraction never equals the whole hertz kept, so each preparation reloads.
    prepare (44100.5, 512);
    // The second tap at 200 can only come from the rewritten file, which proves that the new rate
    // caused a reload. At 44100.5 Hz resampling moves it by far less than a sample.
    ASSERT_TRUE (waitForAnswer (1024, [] (const auto& answer) { return showsTaps (answer, 200, 0.25f); }));

    ASSERT_TRUE (writeResponse (file, 44100.0, 400, { { 0, 1.0f }, { 300, 0.75f } }));
    prepare (44100.5, 512);
    ASSERT_TRUE (waitForAnswer (1024, [] (const auto& answer) { return showsTaps (answer, 300, 0.75f); }));
}

TEST_F (ConvolutionProcessorTest, BadFilesRatesAndBlocksKeepTheOutputFinite)
{
    // A file that is not audio: the path is current, the effect keeps running.
    auto notAudio = juce::File::createTempFile (".wav");
    temporaryFiles.push_back (notAudio);
    ASSERT_TRUE (notAudio.replaceWithText ("not a wave file"));

    prepare();
    effect->loadImpulseFile (notAudio.getFullPathName());
    // currentImpulseFile names the file last accepted as a path, not one that was decoded
    // successfully.
    EXPECT_EQ (effect->currentImpulseFile(), notAudio.getFullPathName());

    juce::MidiBuffer midi;
    const auto run = [&] (int channels, int length)
    {
        auto block = noiseBlock (length, length, channels);
        effect->processBlock (block, midi);

        // The ASSERT in this loop leaves only the lambda, so a failing shape does not stop the
        // remaining ones from running.
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < length; ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (channel, i))) << channels << " × " << length;
    };

    // The shapes are the prepared one, mono, three channels, a block far longer than the 512
    // prepared for, and an empty one.
    for (const auto& [channels, length] : std::vector<std::pair<int, int>> { { 2, 512 }, { 1, 100 }, { 3, 300 }, { 2, 2000 }, { 2, 0 } })
        run (channels, length);

    // An unusable rate leaves the convolution unprepared; the audio passes.
    prepare (0.0, blockSize);
    const auto input = noiseBlock (blockSize, 3);
    auto block = input;
    effect->processBlock (block, midi);
    EXPECT_EQ (block.getSample (0, 10), input.getSample (0, 10));
}

TEST_F (ConvolutionProcessorTest, ProcessingAtASteadyBlockSizeAllocatesNothing)
{
    prepare();
    const auto file = temporaryResponse (sampleRate, 4000, { { 0, 1.0f }, { 3000, 0.5f } });
    effect->loadImpulseFile (file.getFullPathName());
    ASSERT_TRUE (waitForAnswer (4096, [] (const auto& answer) { return showsTaps (answer, 3000, 0.5f); }));

    auto blocks = std::vector<juce::AudioBuffer<float>> {};

    // The buffers are filled before the counter starts, so only the effect's own work is counted.
    // Waiting for the loaded answer first keeps the start of the new response out of the count.
    for (int i = 0; i < 16; ++i)
        blocks.push_back (noiseBlock (blockSize, i));

    juce::MidiBuffer midi;
    AllocationCounter counter;

    for (auto& block : blocks)
        effect->processBlock (block, midi);

    EXPECT_EQ (counter.getCount(), 0u);
}

TEST_F (ConvolutionProcessorTest, FilesLoadFromAnotherThreadWhileBlocksRun)
{
    prepare();
    const auto first = temporaryResponse (sampleRate, 2000, { { 0, 1.0f }, { 1500, 0.5f } }).getFullPathName();
    const auto second = temporaryResponse (sampleRate, 400, { { 0, 1.0f }, { 100, 0.25f } }).getFullPathName();

    std::atomic<bool> done { false };
    std::thread loader ([&]
    {
        // The loader alternates between the files for up to 40 rounds and stops early once the
        // blocks are finished.
        for (int i = 0; i < 40 && ! done; ++i)
        {
            effect->loadImpulseFile (i % 2 == 0 ? first : second);
            effect->currentImpulseFile();
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }

        // This load comes after the loop however it ended, so the final file is known: it must be
        // second.
        effect->loadImpulseFile (second);
    });

    juce::MidiBuffer midi;
    auto finite = true;

    for (int i = 0; i < 400; ++i)
    {
        auto block = noiseBlock (blockSize, i);
        effect->processBlock (block, midi);
        finite = finite && std::isfinite (block.getMagnitude (0, blockSize));
    }

    done = true;
    loader.join();

    EXPECT_TRUE (finite);
    EXPECT_EQ (effect->currentImpulseFile(), second);
    // The first file has no tap near 100, so it cannot pass this check; the last request has to be
    // the one that is heard.
    ASSERT_TRUE (waitForAnswer (1024, [] (const auto& answer) { return showsTaps (answer, 100, 0.25f); }));
}
