/*
 * Drives the FFT analyser from the audio side, with blocks passed to processBlock, and from the
 * view side, with resizes and mel spectrum queries. Blocks go through unchanged while channel 0 is
 * copied into a capture queue, and a query turns a whole frame of captured samples into bands. The
 * frame size is the state both sides share: window, work buffer and queue are sized from it, and a
 * change of size empties the queue. One test resizes on a second thread while blocks run, and
 * another holds the read-out lock to see a query refused.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/fft/FFTProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr float twoPi = 6.2831855f;

    /** An analyser prepared at 48 kHz (frames of 8192) with the shared transport as play head. */
    class FFTProcessorTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            analyser.setPlayHead (&analyser.shared->playHead);
            // A tenth of a second at 48 kHz is 4800 samples, raised to the next power of two: the
            // 8192 that later tests count on.
            analyser.prepareToPlay (sampleRate, blockSize);
        }

        /** A block whose channel c holds a sine of amplitude amplitudes[c] at (c + 1) kHz. */
        static juce::AudioBuffer<float> makeBlock (std::initializer_list<float> amplitudes, int numSamples = blockSize)
        {
            juce::AudioBuffer<float> block ((int) amplitudes.size(), numSamples);
            int channel = 0;

            for (const auto amplitude : amplitudes)
            {
                for (int i = 0; i < numSamples; ++i)
                    block.setSample (channel, i, amplitude * std::sin (twoPi * 1000.0f * (float) (channel + 1) * (float) i / (float) sampleRate));

                ++channel;
            }

            return block;
        }

        /** Everything the capture queue holds, oldest first. */
        std::vector<float> drainCapture()
        {
            // Reading removes the samples, so a second drain returns only what was captured since
            // the first.
            std::vector<float> out ((size_t) analyser.captureFifo.getNumReady());
            analyser.captureFifo.read (out.data(), (int) out.size());
            return out;
        }

        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            analyser.processBlock (block, midi);
        }

        FFTProcessor analyser;
    };
}

//==============================================================================
TEST (FFTProcessorConstruction, ANewAnalyserFromTheFactory)
{
    auto effect = createInternalEffect (12);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->getName(), "FFT Processor");
    EXPECT_EQ (effect->uniqueId, 12);
    EXPECT_EQ (effect->enabledParam.getUnitValue(), 1.0f);
    EXPECT_EQ (effect->getParameters().size(), 0);

    auto& analyser = dynamic_cast<FFTProcessor&> (*effect);
    // The analyser has a complete set of buffers before prepareToPlay is called: a frame of 2048,
    // with queue and work buffer twice as long.
    EXPECT_EQ (analyser.fftSize.load(), 2048);
    EXPECT_EQ (analyser.windowType, FFTProcessor::hannWindow);
    EXPECT_EQ (analyser.captureFifo.getCapacity(), 4096);
    EXPECT_EQ (analyser.fftWork.size(), 4096u);
    EXPECT_EQ (analyser.spectrum.size(), 2048u);
    EXPECT_EQ (analyser.fft->getSize(), 2048);
}

TEST_F (FFTProcessorTest, RequestedSizesRiseToAPowerOfTwoWithinTheLimits)
{
    const struct { int requested, expected; } cases[] = {
        { 4410, 8192 }, { 2048, 2048 }, { 4800, 8192 }, { 9600, 16384 }, { 1, 1 },
        { 0, 1 }, { -5, 1 }, { std::numeric_limits<int>::min(), 1 },
        { 65536, 65536 }, { 65537, 65536 }, { std::numeric_limits<int>::max(), 65536 },
    };

    // One analyser takes the sizes in turn, so the buffers are checked after shrinking as well as
    // after growing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        analyser.setFFTSize (c.requested);
        const auto size = analyser.fftSize.load();
        EXPECT_EQ (size, c.expected);
        EXPECT_EQ (analyser.fft->getSize(), size);
        EXPECT_EQ (analyser.window.size(), (size_t) size);
        EXPECT_EQ (analyser.fftWork.size(), (size_t) (2 * size));
        EXPECT_EQ (analyser.captureFifo.getCapacity(), juce::jmax (2, 2 * size));
        EXPECT_GE (analyser.scratch.getNumSamples(), size);
    }
}

TEST (FFTProcessorConstruction, PreparationGivesATenthOfASecondAsAPowerOfTwo)
{
    // At 22050 Hz a tenth of a second is 2205 samples, hence 4096. The rate of 1e12 asks for 1e11
    // samples, more than an int holds, and must end at the upper limit; 0 and NaN must end at the
    // lower one.
    const struct { double rate; int expected; } cases[] = {
        { 22050.0, 4096 }, { 44100.0, 8192 }, { 48000.0, 8192 }, { 88200.0, 16384 }, { 96000.0, 16384 },
        { 0.0, 1 }, { 1.0e12, 65536 }, { std::numeric_limits<double>::quiet_NaN(), 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        FFTProcessor analyser;
        analyser.prepareToPlay (c.rate, blockSize);
        EXPECT_EQ (analyser.fftSize.load(), c.expected);
    }
}

TEST_F (FFTProcessorTest, TheHannWindowIsPeriodicAndTheOtherTypeIsFlat)
{
    const auto size = analyser.fftSize.load();
    const auto& w = analyser.window;

    EXPECT_EQ (w[0], 0.0f);
    EXPECT_NEAR (w[(size_t) size / 2], 1.0f, 1.0e-7f);
    EXPECT_NEAR (w[(size_t) size / 4], 0.5f, 1.0e-6f);

    // Periodic: w[i] = w[size − i], so the last entry equals w[1] rather than 0.
    for (int i = 1; i < size; i += 97)
        EXPECT_NEAR (w[(size_t) i], w[(size_t) (size - i)], 1.0e-6f) << i;

    // The last entry is only about 1.5e-7 at this size; a symmetric window would end in 0.
    EXPECT_GT (w.back(), 0.0f);

    analyser.windowType = 0;
    analyser.updateWindow();

    for (const auto value : analyser.window)
        ASSERT_EQ (value, 1.0f);
}

TEST_F (FFTProcessorTest, AResizeEmptiesTheCaptureAndZeroesTheDisplay)
{
    auto block = makeBlock ({ 0.5f, 0.5f });
    process (block);
    ASSERT_GT (analyser.captureFifo.getNumReady(), 0);
    std::fill (analyser.displayValues.begin(), analyser.displayValues.end(), 3.0f);

    analyser.setFFTSize (4096);

    EXPECT_EQ (analyser.captureFifo.getNumReady(), 0);
    EXPECT_EQ (analyser.displayValues.size(), 4096u);

    for (const auto value : analyser.displayValues)
        ASSERT_EQ (value, 0.0f);

    // The same size again changes nothing: what was captured since stays.
    process (block);
    // 4000 rises to 4096, the size already set, so the block captured just before must survive.
    analyser.setFFTSize (4000);
    EXPECT_EQ (analyser.captureFifo.getNumReady(), blockSize);
}

//==============================================================================
TEST_F (FFTProcessorTest, TheAudioPassesBitForBit)
{
    // The block of 20000 samples is longer than the prepared 512 and than the 16384 the queue can
    // hold. The bitwise comparison also catches a change in the 1e-30 sine, which a tolerance
    // would hide.
    for (auto block : { makeBlock ({ 0.7f, -0.3f }), makeBlock ({ 1.0e-30f }), makeBlock ({ 0.9f, 0.2f }, 20000) })
    {
        const auto original = block;
        process (block);

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            ASSERT_EQ (std::memcmp (block.getReadPointer (channel), original.getReadPointer (channel),
                                    sizeof (float) * (size_t) block.getNumSamples()), 0);
    }
}

TEST_F (FFTProcessorTest, SignalPresenceFollowsTheBlockLevel)
{
    // A sine's RMS is its amplitude / √2: 3e-5 lies above 1e-5, 3e-6 below.
    const struct { std::initializer_list<float> amplitudes; bool present; } cases[] = {
        { { 0.0f, 0.0f }, false },
        { { 3.0e-5f }, true },
        { { 3.0e-6f }, false },
        { { 3.0e-5f, 3.0e-5f }, true },
        // Stereo averages the two levels: 2.5e-5 and 0 give 8.8e-6, below; channel 1 alone counts.
        { { 2.5e-5f, 0.0f }, false },
        { { 0.0f, 3.0e-5f }, true },
    };

    // The closest case is the last: 3e-5 on channel 1 has an RMS of 2.1e-5, which the silent
    // channel 0 halves to 1.06e-5, just above the limit.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "channels " << c.amplitudes.size() << " first " << *c.amplitudes.begin());
        // Starts from the opposite of the expected result, so a case passes only if the block
        // writes the flag.
        analyser.signalPresent = ! c.present;
        auto block = makeBlock (c.amplitudes);
        process (block);
        EXPECT_EQ (analyser.signalPresent.load(), c.present);
    }
}

TEST_F (FFTProcessorTest, CapturesChannelZeroOnlyAndTheLastFrameOfALongBlock)
{
    // Channel 0 counts up, channel 1 holds a marker that must never appear.
    juce::AudioBuffer<float> block (2, 16384);

    // Whole numbers of this size are exact in a float, so a sample's value tells its position in
    // the block.
    for (int i = 0; i < 16384; ++i)
    {
        block.setSample (0, i, (float) i);
        block.setSample (1, i, -1.0f);
    }

    process (block);
    const auto captured = drainCapture();

    // Of the 16384 samples the last 8191 are kept, one fewer than the frame size: those with the
    // values 8193 to 16383.
    ASSERT_EQ (captured.size(), 8191u);
    EXPECT_EQ (captured.front(), 16384.0f - 8191.0f);
    EXPECT_EQ (captured.back(), 16383.0f);

    // A short block goes in whole; mono blocks too.
    juce::AudioBuffer<float> mono (1, 100);

    for (int i = 0; i < 100; ++i)
        mono.setSample (0, i, (float) i);

    process (mono);
    const auto monoCaptured = drainCapture();
    ASSERT_EQ (monoCaptured.size(), 100u);
    EXPECT_EQ (monoCaptured[99], 99.0f);
}

TEST_F (FFTProcessorTest, SwitchedOffItNeitherCapturesNorStamps)
{
    analyser.enabledParam.setUnitValue (0.0f);
    // The 7 is a marker that a time stamp would overwrite. The flag below starts at false for the
    // same reason, as the block is loud enough to set it.
    analyser.lastCaptureTime = 7;
    analyser.signalPresent = false;

    auto block = makeBlock ({ 0.5f, 0.5f });
    process (block);

    EXPECT_EQ (analyser.captureFifo.getNumReady(), 0);
    EXPECT_EQ (analyser.lastCaptureTime.load(), 7u);
    EXPECT_FALSE (analyser.signalPresent.load());

    analyser.enabledParam.setUnitValue (1.0f);
    process (block);
    EXPECT_EQ (analyser.captureFifo.getNumReady(), blockSize);
    EXPECT_NE (analyser.lastCaptureTime.load(), 7u);
    EXPECT_TRUE (analyser.signalPresent.load());
}

TEST_F (FFTProcessorTest, BadBlocksNeitherCrashNorCount)
{
    juce::AudioBuffer<float> empty (2, 0);
    process (empty);
    EXPECT_EQ (analyser.captureFifo.getNumReady(), 0);

    auto poisoned = makeBlock ({ 0.5f, 0.5f });
    poisoned.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample (1, 20, std::numeric_limits<float>::infinity());
    // Set beforehand, so that the false checked below has to come from the poisoned block.
    analyser.signalPresent = true;
    process (poisoned);

    // A level that is not a number is no signal.
    EXPECT_FALSE (analyser.signalPresent.load());
    EXPECT_EQ (analyser.captureFifo.getNumReady(), blockSize);
}

TEST_F (FFTProcessorTest, BlocksUpToTheLongestAllocateNothing)
{
    std::vector<juce::AudioBuffer<float>> blocks;

    for (const auto length : { 512, 1, 17, 300, 511, 0, 512 })
        blocks.push_back (makeBlock ({ 0.5f, 0.5f }, length));

    juce::MidiBuffer midi;
    // Blocks and drain buffer are built before the counter starts, as their storage would be
    // counted. The loop does not use drainCapture because that builds a vector on each call.
    std::vector<float> drain (16384);

    AllocationCounter counter;

    for (auto& block : blocks)
    {
        analyser.processBlock (block, midi);
        analyser.captureFifo.read (drain.data(), (int) drain.size());
    }

    EXPECT_EQ (counter.getCount(), 0u);
}

// An editor resizes the analyser (and reads windows under the read-out lock) while blocks run:
// the capture goes on into whichever queue stands, and nothing is torn.
TEST_F (FFTProcessorTest, ResizesAndReadsWhileBlocksRun)
{
    std::atomic<bool> done { false };

    std::thread editor ([&]
    {
        std::vector<float> frame (16384);

        // The rounds alternate between two sizes. The last one, 299, is odd and leaves 8192, which
        // is checked after the join.
        for (int round = 0; round < 300; ++round)
        {
            analyser.setFFTSize (round % 2 == 0 ? 2048 : 8192);

            // Held across the reads below, so that size, queue and window belong together.
            const juce::ScopedLock readOut (analyser.readOutLock);
            const auto size = analyser.fftSize.load();
            analyser.captureFifo.readLatestSamples (frame.data(), size);
            ASSERT_EQ (analyser.window.size(), (size_t) size);
        }

        done = true;
    });

    auto block = makeBlock ({ 0.5f, 0.5f });

    // Runs at least 200 blocks and goes on until the editor thread has finished, so blocks keep
    // coming during the resizes. One block can be used throughout because the audio passes
    // unchanged.
    for (int count = 0; ! done || count < 200; ++count)
        process (block);

    editor.join();
    EXPECT_EQ (analyser.fftSize.load(), 8192);
    EXPECT_TRUE (analyser.signalPresent.load());
}

//==============================================================================
namespace
{
    /** The analyser's view queries, fed with whole frames of sines. */
    class MelSpectrumTest  : public FFTProcessorTest
    {
    protected:
        /** Captures numSamples of a sine at frequency (channel 0 and 1 alike) in blocks. */
        void feed (float frequency, int numSamples)
        {
            for (int done = 0; done < numSamples; done += blockSize)
            {
                // The last block is cut to what is left: 4000 samples are seven blocks of 512 and
                // one of 416.
                juce::AudioBuffer<float> block (2, juce::jmin (blockSize, numSamples - done));

                for (int i = 0; i < block.getNumSamples(); ++i)
                    for (int c = 0; c < 2; ++c)
                        block.setSample (c, i, 0.5f * std::sin (twoPi * frequency * (float) (clock + i) / (float) sampleRate));

                // The clock runs on across blocks and calls, so a steady sine has no jump at a
                // block edge, which would spread energy into other bands.
                clock += block.getNumSamples();
                process (block);
            }
        }

        static int loudestBand (const std::vector<float>& bands)
        {
            return (int) std::distance (bands.begin(), std::max_element (bands.begin(), bands.end()));
        }

        std::vector<float> query (int numBands)
        {
            std::vector<float> bands;
            // These are EXPECT checks because a fatal ASSERT returns without a value and so cannot
            // be used in a function that returns one.
            EXPECT_TRUE (analyser.getMelSpectrum (numBands, bands));
            EXPECT_EQ (bands.size(), (size_t) numBands);
            return bands;
        }

        int clock = 0;
    };
}

TEST_F (MelSpectrumTest, ASinePeaksInTheBandOfItsFrequencyOnTheMelScale)
{
    ASSERT_EQ (analyser.fftSize.load(), 8192);

    for (int i = 1; i < 8192; i += 511)
        EXPECT_NEAR (analyser.window[(size_t) i], 0.5f * (1.0f - std::cos ((float) i * twoPi / 8192.0f)), 1.0e-6f);

    for (const auto value : query (128))
        ASSERT_EQ (value, 0.0f) << "nothing captured yet";

    feed (1000.0f, 8192);
    const auto bands = query (128);
    // On a linear scale up to 24 kHz the sine would fall into band 5 of 128 (1000 / 24000 × 128 =
    // 5.3). The mel scale gives low frequencies more of the bands.
    EXPECT_GE (loudestBand (bands), 32);
    EXPECT_LE (loudestBand (bands), 33);
    EXPECT_GT (bands[(size_t) loudestBand (bands)], 1.0f);
    EXPECT_LT (bands[100], 0.5f * bands[(size_t) loudestBand (bands)]);

    // Band edges on the mel scale: the same sine at 512 bands lies four times as far up.
    feed (1000.0f, 8192);
    const auto fine = loudestBand (query (512));
    // Band 32 of 128 covers bands 128 to 131 of 512, and band 33 covers 132 to 135; the upper
    // bound allows one more.
    EXPECT_GE (fine, 4 * 32);
    EXPECT_LE (fine, 4 * 34);
}

TEST_F (MelSpectrumTest, OnlyAWholeNewFrameReplacesThePreviousOne)
{
    feed (1000.0f, 8192);
    const auto first = query (128);

    feed (5000.0f, 4000);
    EXPECT_EQ (query (128), first) << "fewer than a frame: the previous frame again";
    EXPECT_EQ (query (128), first) << "nothing new";

    // After this the latest 8192 samples are 5 kHz throughout, with nothing left of the 1 kHz
    // tone.
    feed (5000.0f, 8192);
    EXPECT_NEAR (loudestBand (query (128)), 79, 1) << "5 kHz";
}

TEST_F (MelSpectrumTest, ASizeChangeInProgressSkipsTheQuery)
{
    feed (1000.0f, 8192);
    // The 7 shows whether a refused query touches the caller's vector.
    std::vector<float> bands { 7.0f };
    std::atomic<bool> held { false }, release { false };

    // The lock is taken on a second thread because a JUCE critical section lets the thread that
    // holds it enter again, so a query from that thread would not be refused.
    std::thread resizer ([&]
    {
        const juce::ScopedLock lock (analyser.readOutLock);
        held = true;

        while (! release)
            std::this_thread::yield();
    });

    while (! held)
        std::this_thread::yield();

    // The query has to give up rather than wait: release is set further down on this same thread,
    // so a blocking query would hang here.
    EXPECT_FALSE (analyser.getMelSpectrum (128, bands));
    EXPECT_EQ (bands, std::vector<float> { 7.0f });
    release = true;
    resizer.join();

    EXPECT_FALSE (analyser.getMelSpectrum (0, bands));
    EXPECT_TRUE (analyser.getMelSpectrum (128, bands));
}

TEST (MelBands, BandsWithoutABinKeepTheirValueAndNoRateWritesNothing)
{
    // 64 bins at 8 kHz: 62.5 Hz apart, far wider than the lowest of 512 bands.
    std::vector<std::complex<float>> bins (64, { 1.0f, 0.0f });
    // The -1 marks a band as not written, since a band that is written in this test holds 0 or
    // more.
    std::vector<float> bands (512, -1.0f);

    // The 0.0 is the sample rate. Without one the bins have no frequencies, so the markers must
    // all stay.
    FFTProcessor::computeMelBands (bins.data(), (int) bins.size(), bands.data(), (int) bands.size(), 0.0, 31.748415f, 3816.9136f);
    EXPECT_EQ (bands, std::vector<float> (512, -1.0f));

    FFTProcessor::computeMelBands (bins.data(), (int) bins.size(), bands.data(), (int) bands.size(), 8000.0, 31.748415f, 3816.9136f);
    // Band 1 is narrower than the 62.5 Hz between two bins and none falls inside it, so it is
    // skipped rather than set to 0.
    EXPECT_EQ (bands[1], -1.0f);
    EXPECT_TRUE (std::any_of (bands.begin(), bands.end(), [] (float v) { return v > 0.0f; }));
    EXPECT_EQ (bands[511], 0.0f) << "above the Nyquist frequency: written, with no bin to sum";

    const auto written = std::count_if (bands.begin(), bands.end(), [] (float v) { return v >= 0.0f; });
    EXPECT_GT (written, 0);
    EXPECT_LT (written, 512);
}
