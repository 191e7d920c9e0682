/*
 * Feeds synthetic timecode to a turntable input adaptor and checks the speeds, meters and levels
 * it reports. A generator renders the two signals of a record, the rig spreads them over the
 * channels of a block, and processInput decodes the block into a speed buffer and into the meter
 * and decoder state that the tests read back. Generator and adaptor both carry state from block to
 * block, so consecutive calls continue one record, and a test that needs a clean start calls
 * restart. A second fixture repeats one long run at several device rates, with a silence in the
 * middle.
 */
#include "QuadratureGenerator.h"

#include "deck/input/VinylAdaptor.h"
#include "params/model/MidiMapping.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryAppData.h"
#include "support/deck/ScopedWrapperType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 512;
    // Adaptor and generator both use this type: the generator takes its carrier from it, so
    // changing it on one side alone would leave the decoder reading the wrong carrier.
    constexpr int type = 1;

    /** A fresh adaptor in the standalone program and a record at nominal speed. Each block
        carries the record forward on the pairs from pairStart on and with its channels swapped
        (so reading backwards) on the pairs below.
    */
    class VinylAdaptorRig  : public ::testing::Test
    {
    protected:
        VinylAdaptorRig()   { restart (sampleRate, blockSize); }

        // Replaces both adaptor and generator, so neither decoder state nor record position
        // survives; take references such as getDecoder() again afterwards. The same rate goes to
        // the device setup, to prepare and to the generator, because a nominal speed of 1.0 is
        // only meaningful if they agree.
        void restart (double rate, int maximumBlockSize)
        {
            adaptor = std::make_unique<VinylAdaptor> (nullptr);
            adaptor->getInputStage().sharedData->deviceSetup.sampleRate = rate;
            adaptor->getInputStage().sharedData->deviceSetup.bufferSize = maximumBlockSize;
            adaptor->setTimecodeType (type);
            adaptor->setControlFilterOn (false);
            adaptor->prepare (rate, maximumBlockSize);
            generator = std::make_unique<QuadratureGenerator> (rate, TimecodeDecoder::carrierForType (type),
                                                               [] (double) { return 1.0; });
            currentRate = rate;
        }

        /** Renders the next block of the record into every channel of block. */
        void render (juce::AudioBuffer<float>& block, int pairStart)
        {
            const auto n = block.getNumSamples();
            left.resize ((size_t) n);
            right.resize ((size_t) n);
            generator->render (left.data(), right.data(), nullptr, n);

            for (int channel = 0; channel < block.getNumChannels(); ++channel)
            {
                // With pairStart 2, channel 2 gets left and channel 3 right. Below it the choice
                // flips: channel 0 gets right and channel 1 left. For channel 1 the remainder of
                // -1 by 2 is -1, not 1, which is why the test compares with 0.
                const auto forward = channel >= pairStart;
                const auto isLeft = (channel - pairStart) % 2 == 0;
                block.copyFrom (channel, 0, isLeft == forward ? left.data() : right.data(), n);
            }
        }

        void play (double seconds, int numChannels = 2, int pairStart = 0)
        {
            juce::AudioBuffer<float> block (numChannels, blockSize);

            // Plays whole blocks and rounds up: 0.3 s at 44100 Hz is about 13230 samples, hence 26
            // blocks of 512. Even 0.001 s gives one full block. The block length is always
            // blockSize, whatever maximum restart was given.
            for (auto remaining = (int) (seconds * currentRate); remaining > 0; remaining -= blockSize)
            {
                render (block, pairStart);
                processBlock (block);
            }
        }

        void processBlock (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            adaptor->processInput (block, midi);
        }

        // Returns 0 for an empty speed buffer instead of dividing by zero, so a caller that must
        // tell "nothing decoded" from "standing still" has to look at the buffer itself.
        double lastBlockMeanSpeed()
        {
            const auto& speeds = adaptor->getSpeedBuffer();
            return speeds.empty() ? 0.0 : std::accumulate (speeds.begin(), speeds.end(), 0.0) / (double) speeds.size();
        }

        // This and the wrapper type are declared ahead of the adaptor, so they are in place before
        // it is created and outlive it on destruction. Keep that order.
        TemporaryAppData appData;
        const ScopedWrapperType standalone = ScopedWrapperType::standalone();
        std::unique_ptr<VinylAdaptor> adaptor;
        std::unique_ptr<QuadratureGenerator> generator;
        std::vector<float> left, right;
        // Rate of the last restart, used to turn seconds into samples. A test that calls prepare
        // on the adaptor directly leaves it unchanged.
        double currentRate = sampleRate;
    };
}

TEST_F (VinylAdaptorRig, InputChannelSelectsThePairOrNothing)
{
    // speed is compared just for the cases with decoded set. channelAfter is the setting expected
    // once blocks have been played.
    struct ChannelCase
    {
        const char* description;
        int numChannels, pairStart, inputChannel;
        bool decoded;
        double speed;
        int channelAfter;
    };

    const ChannelCase cases[] = {
        { "channel -1 decodes nothing",                      4, 2, -1, false, 0.0,  -1 },
        { "channel 2 decodes channels 2 and 3",              4, 2, 2,  true,  1.0,  2 },
        { "channel 0 of that block reads the swapped pair",  4, 2, 0,  true,  -1.0, 0 },
        { "channel 4 of a two-channel block resets to 0",    2, 0, 4,  true,  1.0,  0 },
        { "second channel of the pair missing",              4, 2, 3,  false, 0.0,  3 },
        { "one-channel block",                               1, 0, 0,  false, 0.0,  0 },
        { "channel beyond a one-channel block",              1, 0, 4,  false, 0.0,  4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        // A new adaptor per case keeps the channel and the speed buffer of one case from leaking
        // into the next.
        restart (sampleRate, blockSize);
        adaptor->setInputChannel (c.inputChannel);
        play (0.3, c.numChannels, c.pairStart);

        // Read after playing, because the reset depends on the block's channel count: channel 4
        // falls back to 0 with two channels but stays 4 with one, where no pair exists to fall
        // back to.
        EXPECT_EQ (adaptor->getInputChannel(), c.channelAfter);

        if (c.decoded)
            EXPECT_NEAR (lastBlockMeanSpeed(), c.speed, 0.01);
        else
            EXPECT_TRUE (adaptor->getSpeedBuffer().empty());
    }
}

TEST_F (VinylAdaptorRig, NothingIsDecodedUnpreparedDisabledOrWithTypeNone)
{
    // Each of the three conditions is tried alone, so the previous one is undone before the next
    // is set. Otherwise an empty buffer would not show which condition caused it.
    adaptor->setInputChannel (0);
    adaptor->setEnabled (false);
    play (0.1);
    EXPECT_TRUE (adaptor->getSpeedBuffer().empty());

    adaptor->setEnabled (true);
    adaptor->setTimecodeType (0);
    play (0.1);
    EXPECT_TRUE (adaptor->getSpeedBuffer().empty());

    adaptor->setTimecodeType (type);
    // A rate of 0 leaves the adaptor unprepared. The rig's own currentRate is still 44100, so play
    // keeps delivering its 9 blocks.
    adaptor->prepare (0.0, blockSize);
    play (0.1);
    EXPECT_TRUE (adaptor->getSpeedBuffer().empty());
    EXPECT_EQ (adaptor->getLeftMeter(), 0.0f);
}

TEST_F (VinylAdaptorRig, MetersRiseAtOnceAndFallByATenthOfTheDifferencePerBlock)
{
    adaptor->setInputChannel (0);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto& decoder = adaptor->getDecoder();

    // Loud, then a tenth of the amplitude, then loud again.
    const float amplitudes[] = { 0.5f, 0.5f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f, 0.5f };
    // Model of the meter, updated alongside the real one. With the meter at 1.0 and a level of
    // 0.1, it falls to 0.91 in the next block and to 0.829 in the one after.
    auto expected = 0.0;
    auto rises = 0, falls = 0;

    for (const auto amplitude : amplitudes)
    {
        generator->setAmplitude (amplitude);
        render (block, 0);
        processBlock (block);

        const auto level = (double) decoder.getLeftLevel();
        // Both channels must carry exactly the same level, since a single expected value is used
        // for both meters below.
        ASSERT_EQ (decoder.getRightLevel(), decoder.getLeftLevel());

        if (level > expected)
        {
            expected = level;
            ++rises;
        }
        else
        {
            expected = expected - 0.1 * (expected - level);
            ++falls;
        }

        EXPECT_NEAR (adaptor->getLeftMeter(), expected, 1.0e-6 * expected);
        EXPECT_NEAR (adaptor->getRightMeter(), expected, 1.0e-6 * expected);
    }

    // Guards the loop itself: without these counts it could pass while one of its two branches was
    // never taken. The first and last blocks should rise, and the six quiet ones should fall.
    EXPECT_GE (rises, 2);
    EXPECT_GE (falls, 5);
}

TEST_F (VinylAdaptorRig, CutoffActsAtTheNextBlock)
{
    adaptor->setInputChannel (0);
    generator->setAmplitude (0.05f);     // about -26 dB after the input stage
    play (0.3);

    // The record must be locked at nominal speed and the decoder armed first, or the low speed at
    // the end could not be put down to the cutoff.
    const auto& decoder = adaptor->getDecoder();
    ASSERT_NEAR (decoder.getSpeed(), 1.0, 0.01);
    ASSERT_TRUE (decoder.isArmed());

    // Raised above the record's level: every crossing of the next block counts as no signal.
    adaptor->getCutoffParam().setUnitValue (-20.0f);
    // Rounds up to a single block, so the new cutoff has to act in the very first block after the
    // change.
    play (0.001);

    EXPECT_EQ (decoder.getCutoffLevel(), -20.0f);
    EXPECT_LT (decoder.getSpeed(), 0.9f);
}

TEST_F (VinylAdaptorRig, InputGainScalesTheLevelTheDecoderSees)
{
    adaptor->setInputChannel (0);
    play (0.2);
    // Copied by value, so the later blocks cannot change it.
    const auto atSixDecibels = adaptor->getDecoder().getLeftLevel();

    adaptor->getInputGainParam().setUnitValue (-14.0f);
    play (0.2);
    const auto atMinusFourteen = adaptor->getDecoder().getLeftLevel();

    // From 6 dB down to -14 dB is 20 dB, a level ratio of 10. The 0.2 s before each reading, 18
    // blocks, let the level settle.
    EXPECT_NEAR (juce::Decibels::gainToDecibels (atSixDecibels / atMinusFourteen), 20.0f, 0.1f);
}

TEST_F (VinylAdaptorRig, NoAllocationPerBlockAtASteadyBlockSize)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        for (const auto size : { 64, 512, 1544 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (size));
            restart (rate, size);
            adaptor->setInputChannel (0);

            juce::AudioBuffer<float> block (2, size);
            juce::MidiBuffer midi;
            // Rendered once and then reused, which keeps the generator out of the counted section.
            // The first processInput also stays outside it, so whatever is set up on the first
            // block is not counted.
            render (block, 0);
            adaptor->processInput (block, midi);

            AllocationCounter counter;

            for (int i = 0; i < 50; ++i)
            {
                adaptor->processInput (block, midi);
                // Called inside the loop so that fetching the speeds is covered by the count too.
                juce::ignoreUnused (adaptor->getSpeedBuffer());
            }

            EXPECT_EQ (counter.getCount(), 0u);
            EXPECT_EQ (adaptor->getSpeedBuffer().size(), (size_t) size);
        }
    }
}

TEST_F (VinylAdaptorRig, BlockMidiMovesCutoffSharpnessAndBendButNotTheOthers)
{
    const auto controller = [] (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); };

    // The entries are made from messages of value 0, yet must also match later messages of the
    // same controller with value 127.
    adaptor->getCutoffParam().addMapping (MidiMapping::makeMapEntry (controller (20, 0)));
    adaptor->getSharpnessParam().addMapping (MidiMapping::makeMapEntry (controller (21, 0)));
    adaptor->getBendParam().addMapping (MidiMapping::makeMapEntry (controller (22, 0)));
    adaptor->getFreqParam().addMapping (MidiMapping::makeMapEntry (controller (23, 0)));
    // Stored before the block, as controller 23 is mapped and sent like the others but must leave
    // this parameter where it was.
    const auto freqBefore = adaptor->getFreqParam().getUnitValue();

    adaptor->setInputChannel (0);
    juce::AudioBuffer<float> block (2, blockSize);
    render (block, 0);

    juce::MidiBuffer midi;
    midi.addEvent (controller (20, 127), 0);
    midi.addEvent (controller (21, 127), 10);
    midi.addEvent (controller (22, 0), 20);
    midi.addEvent (controller (23, 127), 30);
    adaptor->processInput (block, midi);

    EXPECT_EQ (adaptor->getCutoffParam().getUnitValue(), -20.0f);
    EXPECT_EQ (adaptor->getSharpnessParam().getUnitValue(), 100.0f);
    EXPECT_EQ (adaptor->getBendParam().getUnitValue(), 50.0f);
    EXPECT_EQ (adaptor->getFreqParam().getUnitValue(), freqBefore);

    // The block's own decoding already used the cutoff its MIDI set.
    EXPECT_EQ (adaptor->getDecoder().getCutoffLevel(), -20.0f);
}

TEST_F (VinylAdaptorRig, DamagedBlocksLeaveEverythingFiniteAndTheRecordIsReadAgain)
{
    adaptor->setInputChannel (0);
    play (0.3);

    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Damage
    {
        const char* description;
        // Gives the damaged signal at a sample index. The fill loop adds the channel number, so
        // the second channel runs one sample ahead of the first.
        std::function<float (int)> sample;
    };

    const Damage damages[] = {
        { "NaN and infinities", [=] (int i) { return i % 7 == 0 ? nan : (i % 11 == 0 ? inf : 0.25f); } },
        { "full-scale DC",      [] (int) { return 1.0f; } },
        { "clipped square",     [] (int i) { return (i / 20) % 2 == 0 ? 1.0f : -1.0f; } },
        { "huge values",        [] (int i) { return i % 2 == 0 ? 3.0e38f : -3.0e38f; } },
    };

    // The adaptor is not restarted between the cases: each kind of damage meets a decoder that has
    // just recovered from the previous one. The values near 3.0e38 are close to the float maximum,
    // so adding two of the same sign already overflows to infinity.
    for (const auto& damage : damages)
    {
        SCOPED_TRACE (damage.description);
        juce::AudioBuffer<float> block (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (channel, i, damage.sample (i + channel));

        for (int repeat = 0; repeat < 4; ++repeat)
            processBlock (block);

        const auto& speeds = adaptor->getSpeedBuffer();
        EXPECT_TRUE (std::all_of (speeds.begin(), speeds.end(), [] (float v) { return std::isfinite (v); }));
        EXPECT_TRUE (std::isfinite (adaptor->getLeftMeter()));
        EXPECT_TRUE (std::isfinite (adaptor->getRightMeter()));

        // The generator stood still during the damage, so the record goes on where it stopped. The
        // decoder has 26 clean blocks to get back within 0.01 of nominal speed.
        play (0.3);
        EXPECT_NEAR (lastBlockMeanSpeed(), 1.0, 0.01);
    }
}

//==============================================================================
namespace
{
    /** The adaptor as the program's deck runs it (stored settings loaded, control filter on) at
        one device rate, fed a record played backwards at nominal speed, then silence, then the
        record forwards and faster.
    */
    class VinylAdaptorAtEveryRate  : public ::testing::TestWithParam<double>
    {
    protected:
        // Seconds on the generator's clock: the record is silent from 2.0 to 3.5 and then plays at
        // 1.1.
        static constexpr double silenceStart = 2.0, silenceLength = 1.5, fasterSpeed = 1.1;

        // Type and channel are set after loadSettings, so that loading cannot replace them, and
        // prepare comes once everything is in place.
        VinylAdaptorAtEveryRate()
        {
            adaptor.getInputStage().sharedData->deviceSetup.sampleRate = rate;
            adaptor.getInputStage().sharedData->deviceSetup.bufferSize = blockSize;
            adaptor.loadSettings (juce::ValueTree ("Deck"));
            adaptor.setTimecodeType (type);
            adaptor.setInputChannel (0);
            adaptor.prepare (rate, blockSize);
            generator.setDropout (silenceStart, silenceLength);
        }

        /** Plays until the given time and returns the mean speed of the last block. */
        double playUntil (double seconds)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;

            // Continues from the generator's current time, so calls must ask for increasing times.
            // The last block may run past the target by almost its length, at most 16 ms at 32000
            // Hz.
            while (generator.getTime() < seconds)
            {
                generator.render (block.getWritePointer (0), block.getWritePointer (1), nullptr, blockSize);
                adaptor.processInput (block, midi);
            }

            const auto& speeds = adaptor.getSpeedBuffer();
            return speeds.empty() ? 0.0 : std::accumulate (speeds.begin(), speeds.end(), 0.0) / (double) speeds.size();
        }

        // Members are initialised in this order: the generator's initialiser reads rate, so rate
        // has to stay ahead of it.
        const double rate = GetParam();
        TemporaryAppData appData;
        const ScopedWrapperType standalone = ScopedWrapperType::standalone();
        VinylAdaptor adaptor { nullptr };
        QuadratureGenerator generator { rate, TimecodeDecoder::carrierForType (type),
                                        [] (double t) { return t < silenceStart + silenceLength ? -1.0 : fasterSpeed; } };
    };
}

TEST_P (VinylAdaptorAtEveryRate, SilenceStopsTheDeckWithinASecondAndTheNextRecordIsFollowed)
{
    // The checks fall at 2.0, 3.0, 3.45 and 4.5 s. Stopping 0.05 s before the silence ends leaves
    // more room than the longest block needs, so the third mean comes from a silent block.
    EXPECT_NEAR (playUntil (silenceStart), -1.0, 0.01);
    EXPECT_NEAR (playUntil (silenceStart + 1.0), 0.0, 0.001);
    EXPECT_NEAR (playUntil (silenceStart + silenceLength - 0.05), 0.0, 0.001);
    EXPECT_NEAR (playUntil (silenceStart + silenceLength + 1.0), fasterSpeed, 0.01);
}

// The rates the program's audio page offers.
INSTANTIATE_TEST_SUITE_P (DeviceRates, VinylAdaptorAtEveryRate, ::testing::Values (32000.0, 44100.0, 48000.0, 88200.0, 96000.0),
                          [] (const auto& info) { return juce::String ((int) info.param).toStdString() + "Hz"; });
