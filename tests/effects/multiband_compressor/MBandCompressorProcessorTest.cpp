/*
 * Tests a compressor that splits the signal into three bands, compresses each one and sums them
 * again. Parameters are looked up by their displayed names, so the tests also depend on the
 * naming. Most audio checks send a sum of sines through processBlock and work out the gain of each
 * tone by correlation, which lets one run judge several bands. A running sample clock in the
 * fixture keeps the tones continuous from block to block and from one run to the next.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/multiband_compressor/MBandCompressorProcessor.h"
#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <complex>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double twoPi = 6.283185307179586;

    struct Tone
    {
        double frequency, peak;
    };

    // The floor of 1.0e-12 turns silence into -240 dB, not minus infinity.
    double toDb (double v)  { return 20.0 * std::log10 (juce::jmax (v, 1.0e-12)); }

    /** A multiband compressor prepared at 48 kHz on the shared transport. */
    class MBandCompressorTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            multiband.shared->deviceSetup.sampleRate = sampleRate;
            multiband.setPlayHead (&multiband.shared->playHead);
            multiband.prepareToPlay (sampleRate, blockSize);
        }

        // An unknown name fails the test without stopping it, and mixParam is returned because a
        // reference has to refer to something. A parameter of another type makes the cast throw.
        MidiParam& parameter (const juce::String& name)
        {
            for (auto* p : multiband.getParameters())
                if (p->getName (100) == name)
                    return dynamic_cast<MidiParam&> (*p);

            ADD_FAILURE() << "no parameter " << name;
            return multiband.mixParam;
        }

        void set (const juce::String& name, float value)     { parameter (name).setUnitValue (value); }

        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            multiband.processBlock (block, midi);
        }

        /** Runs a sum of tones for 1.5 s and returns each tone's output amplitude over its input
            amplitude (dB), measured by correlation over the last half second.
        */
        std::vector<double> toneGainsDb (const std::vector<Tone>& tones)
        {
            constexpr int total = (int) (1.5 * sampleRate), measuredFrom = (int) sampleRate;
            std::vector<std::complex<double>> sums (tones.size());

            for (int start = 0; start < total; start += blockSize)
            {
                juce::AudioBuffer<float> block (2, blockSize);

                for (int i = 0; i < blockSize; ++i)
                {
                    auto x = 0.0;

                    // The clock is never set back, so a second run on the same processor starts in
                    // phase with the end of the first.
                    for (const auto& tone : tones)
                        x += tone.peak * std::sin (twoPi * tone.frequency * (clock + i) / sampleRate);

                    block.setSample (0, i, (float) x);
                    block.setSample (1, i, (float) x);
                }

                process (block);

                // The first second is left out so that filters, lookahead and gains can settle.
                // Multiplying by a rotating phasor leaves a steady sum for the tone at that
                // frequency, while the others largely cancel.
                if (start >= measuredFrom)
                    for (size_t k = 0; k < tones.size(); ++k)
                        for (int i = 0; i < blockSize; ++i)
                            sums[k] += (double) block.getSample (1, i) * std::polar (1.0, -twoPi * tones[k].frequency * (clock + i) / sampleRate);

                clock += blockSize;
            }

            std::vector<double> gains;

            // A sine of amplitude A sums to about A / 2 per sample, hence the factor 2. With a
            // peak of 0.5 passed unchanged, 2 * 0.25 / 0.5 = 1, which is 0 dB. The absolute value
            // drops the phase, so latency does not matter.
            for (size_t k = 0; k < tones.size(); ++k)
                gains.push_back (toDb (2.0 * std::abs (sums[k]) / (total - measuredFrom) / tones[k].peak));

            return gains;
        }

        MBandCompressorProcessor multiband;
        int clock = 0;
    };
}

//==============================================================================
TEST_F (MBandCompressorTest, TwentySevenLinkedParameters)
{
    auto effect = createInternalEffect (3);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->getName(), "Multiband Compressor");
    ASSERT_EQ (multiband.getParameters().size(), 27);

    // The order counts: the three mixes come first, then all settings of Lo, of Mid and of Hi.
    juce::StringArray expected { "Lo Mix", "Mid Mix", "Hi Mix" };

    for (const auto* band : { "Lo", "Mid", "Hi" })
        for (const auto* setting : MBandCompressorProcessor::bandSettings)
            expected.add (juce::String (band) + " " + setting);

    for (int i = 0; i < 27; ++i)
        EXPECT_EQ (multiband.getParameters()[i]->getName (100), expected[i]) << i;

    // The three mixes share the splitter's "Mix".
    set ("Mid Mix", 40.0f);

    for (const auto* name : { "Lo Mix", "Hi Mix" })
        EXPECT_NEAR (parameter (name).getProportion(), 0.4f, 1.0e-6f) << name;

    EXPECT_NEAR (multiband.splitter.getEffectParameter (MultiBandEQProcessor::mixIndex).getProportion(), 0.4f, 1.0e-6f);
    EXPECT_NEAR (multiband.splitter.mixParam.getProportion(), 0.4f, 1.0e-6f);

    // A band's threshold moves its own compressor only.
    set ("Lo Threshold", -30.0f);
    // Bands 1 and 2 must still show -15, the value they had before the change.
    const struct { int band; float threshold; } bands[] = { { 0, -30.0f }, { 1, -15.0f }, { 2, -15.0f } };

    for (const auto& b : bands)
    {
        auto& compressor = multiband.getBandCompressor (b.band);
        EXPECT_FLOAT_EQ (compressor.getEffectParameter (CompressorProcessor::thresholdIndex).getUnitValue(), b.threshold) << b.band;
        EXPECT_FLOAT_EQ (compressor.thresholdDb.load(), b.threshold) << b.band;
    }

    set ("Hi Gain", 6.0f);
    EXPECT_FLOAT_EQ (multiband.highCompressor.getEffectParameter (CompressorProcessor::postGainIndex).getUnitValue(), 6.0f);
}

TEST_F (MBandCompressorTest, EmptyBlockIsReturnedUntouched)
{
    juce::AudioBuffer<float> empty (2, 0);
    process (empty);
    EXPECT_EQ (empty.getNumSamples(), 0);
}

TEST_F (MBandCompressorTest, UncompressedBandsSumFlatAndAligned)
{
    // Different lookaheads per band are aligned to the largest, which is the latency.
    set ("Lo Lookahead", 10.0f);
    set ("Hi Lookahead", 5.0f);
    // The largest lookahead, 10 ms at 48 kHz, is 480 samples. The high band looks ahead by only
    // 240, so it has to be delayed by the rest, or the bands would partly cancel where they
    // overlap.
    EXPECT_EQ (multiband.getLatencySamples(), 480);

    // A ratio of 0 takes compression out of the result, which leaves the splitting, aligning and
    // summing to be measured.
    for (const auto* band : { "Lo", "Mid", "Hi" })
        set (juce::String (band) + " Ratio", 0.0f);

    for (const auto frequency : { 20.0, 60.0, 150.0, 300.0, 700.0, 1500.0, 2200.0, 4000.0, 9000.0, 15000.0, 20000.0 })
        EXPECT_NEAR (toneGainsDb ({ { frequency, 0.25 } })[0], 0.0, 0.5) << frequency;
}

TEST_F (MBandCompressorTest, LowBandCompressionLeavesTheHighsAlone)
{
    // A peak of 0.5 is -6 dB, far above the -20 dB threshold set below. The 5 kHz tone at 0.0316
    // is -30 dB, under the -15 dB its own band keeps.
    const std::vector<Tone> tones { { 100.0, 0.5 }, { 5000.0, 0.0316 } };

    set ("Lo Threshold", -20.0f);
    const auto compressed = toneGainsDb (tones);
    EXPECT_LT (compressed[0], -3.0);
    EXPECT_NEAR (compressed[1], 0.0, 0.5);

    // With no mix the bands come back uncompressed.
    set ("Lo Mix", 0.0f);
    const auto dry = toneGainsDb (tones);
    EXPECT_NEAR (dry[0], 0.0, 0.5);
    EXPECT_NEAR (dry[1], 0.0, 0.5);
}

TEST_F (MBandCompressorTest, BadBlocksGiveFiniteOutputWithoutAllocating)
{
    for (const auto channels : { 1, 2, 3, 4 })
    {
        // The last length is 1543 samples, three times the prepared block and a bit more. For a
        // length of 1 the NaN is the whole of channel 0.
        for (const auto length : { 1, 511, 3 * blockSize + 7 })
        {
            SCOPED_TRACE (testing::Message() << channels << " channels of " << length);
            auto block = noiseBlock (length, length, channels);
            block.setSample (0, length / 2, std::numeric_limits<float>::quiet_NaN());
            process (block);

            // A clean block follows each bad one, to show whether the NaN stayed in a filter or a
            // detector.
            auto next = noiseBlock (length, length + 1, channels);
            process (next);

            for (int c = 0; c < channels; ++c)
            {
                EXPECT_TRUE (std::isfinite (block.getMagnitude (c, 0, length)));
                EXPECT_TRUE (std::isfinite (next.getMagnitude (c, 0, length)));
            }
        }
    }

    set ("Mid Lookahead", 3.0f);
    auto blocks = varyingBlocksWithANaN();
    // Counting starts once the lookahead is set and the blocks exist, so their own allocations are
    // left out.
    AllocationCounter counter;

    for (auto& block : blocks)
        process (block);

    EXPECT_EQ (counter.getCount(), 0u);
}

TEST_F (MBandCompressorTest, ABassToneShowsInTheLowBandsOutputLevelOnly)
{
    // Run for the levels it leaves in the compressors; the gains are not used.
    toneGainsDb ({ { 100.0, 0.5 } });

    const auto low = multiband.getBandCompressor (0).channelOutputLevels[0].load();
    const auto high = multiband.getBandCompressor (2).channelOutputLevels[0].load();
    EXPECT_GT (low, 0.1f);
    EXPECT_LT (high, 0.01f * low);
}
