/*
 * Drives the whole processor and measures the tone it puts out, from the deck's own speed or from
 * a timecode record at the input. The left and right outputs are read together as a quadrature
 * pair, so the measured frequency carries a sign for the direction of turning. Each measurement
 * comes after a stretch that lets the smoothing and the decoder settle.
 */
#include "support/deck/ProcessorFixture.h"

#include "deck/input/VinylAdaptor.h"
#include "support/deck/SessionLoad.h"

namespace
{
    constexpr double tolerance = 1.0e-4;   // 0.01 %
}

using ProcessorOutputTest = ProcessorFixture;

TEST_F (ProcessorOutputTest, ToneFollowsTheDeckAtTheChosenCarrier)
{
    processor->setOutputTimecode (5);
    record (1.0);   // settles the deck's smoothing
    record (1.0);
    // Dividing by the signed carrier checks pitch and direction at once: a tone of the right pitch
    // with its channels swapped would give -1 instead of 1.
    EXPECT_NEAR (quadratureFrequency (left.data(), right.data(), left.size(), rate) / -1539.025, 1.0, tolerance);

    deck().setValueOf (Turntable::playSpeedIndex, -12.0f);
    // -12 semitones halve the speed and with it the carrier. These two seconds let the change
    // settle before the second that is measured.
    record (2.0);
    record (1.0);
    EXPECT_NEAR (quadratureFrequency (left.data(), right.data(), left.size(), rate) / (-1539.025 * 0.5), 1.0, tolerance);
}

TEST_F (ProcessorOutputTest, MidiModesAndUnknownModesLeaveTheAudioSilent)
{
    processor->setOutputTimecode (1);

    for (const auto mode : { 1, 2, 3, -1 })
    {
        processor->setOutputMode (mode);
        record (0.1);
        EXPECT_EQ (*std::max_element (left.begin(), left.end()), 0.0f) << "mode " << mode;
        EXPECT_EQ (*std::max_element (right.begin(), right.end()), 0.0f) << "mode " << mode;
    }
}

TEST_F (ProcessorOutputTest, TimecodeRecordBecomesTheOtherVendorsTone)
{
    struct Case { double recordSpeed; double expected; };

    for (const auto c : { Case { 1.0, -1539.025 }, Case { 2.0, -3078.05 }, Case { -1.0, 1539.025 } })
    {
        // Each case gets a new processor, so no decoder or smoothing state carries over from the
        // last one. SetUp() is called again by hand because the new processor has not been
        // prepared.
        processor = std::make_unique<QL_Varazoviva_AP>();
        SetUp();
        auto& vinyl = deck().getVinylAdaptor();
        vinyl.setInputChannel (0);
        vinyl.setTimecodeType (1);
        processor->setOutputTimecode (5);

        TimecodeRecord source { c.recordSpeed };
        std::vector<float> in[2] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
        std::vector<float> outL, outR;
        auto settledAt = -1.0;

        for (int block = 0; block < (int) (4.0 * rate) / blockSize; ++block)
        {
            source.render (in[0].data(), in[1].data(), blockSize, rate);
            runBlock (blockSize, in[0].data(), in[1].data());
            outL.insert (outL.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            outR.insert (outR.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);

            // Settled: the last 20 ms read within 0.1 % of the target.
            constexpr size_t window = 960;

            // Only the first window within the limit is noted, as settledAt is no longer negative
            // afterwards. Before 960 samples exist there is no full window to read.
            if (settledAt < 0.0 && outL.size() >= window)
            {
                const auto f = quadratureFrequency (outL.data() + outL.size() - window, outR.data() + outR.size() - window, window, rate);

                if (std::abs (f / c.expected - 1.0) < 1.0e-3)
                    settledAt = (double) outL.size() / rate;
            }
        }

        // The pass or fail reading uses the last whole second, which leaves out the decoder's
        // start and is steadier than the short window.
        const auto lastSecond = outL.size() - (size_t) rate;
        const auto measured = quadratureFrequency (outL.data() + lastSecond, outR.data() + lastSecond, (size_t) rate, rate);
        EXPECT_NEAR (measured / c.expected, 1.0, 1.0e-3) << "record speed " << c.recordSpeed;
        EXPECT_GT (settledAt, 0.0);
        std::cout << "record speed " << c.recordSpeed << ": tone " << measured << " Hz, within 0.1 % after "
                  << settledAt << " s" << std::endl;
    }
}
