/*
 * Runs a deck block by block and checks the speed of each sample, together with the frequency
 * shift, measure phase, Sync state, slice loop and speed history that go with it. Parameters are
 * set between blocks, and run() or updateSpeed() then renders the next one. Jog and timecode input
 * has to go through its adaptor before that call, because the speed update picks up what the
 * adaptor last produced. Smoothed values get many blocks to arrive before they are compared
 * exactly.
 */
#include "deck/input/VinylAdaptor.h"
#include "support/deck/DeckFixture.h"

#include <cmath>

namespace
{
    // Compares exactly, without a tolerance. An empty list passes too, which is why the rate test
    // checks the size first.
    bool allEqual (const std::vector<float>& speeds, float value)
    {
        return std::all_of (speeds.begin(), speeds.end(), [value] (float s) { return s == value; });
    }
}

class DeckRateTest  : public DeckFixture,
                      public ::testing::WithParamInterface<double> {};

TEST_P (DeckRateTest, ANewDeckRendersExactlyNormalSpeed)
{
    prepare (GetParam());

    // The starting state matters here: Play and Sync Lock are on and Sync is off, so the exact 1.0
    // below comes from the deck alone and not from a Sync correction.
    EXPECT_EQ (param (Turntable::playIndex).getUnitValue(), 1.0f);
    EXPECT_EQ (param (Turntable::syncLockIndex).getUnitValue(), 1.0f);
    EXPECT_EQ (param (Turntable::syncIndex).getUnitValue(), 0.0f);

    for (int block = 0; block < 200; ++block)
    {
        const auto speeds = run();
        ASSERT_EQ (speeds.size(), 512u);
        ASSERT_TRUE (allEqual (speeds, 1.0f)) << "block " << block;
        ASSERT_EQ (freqShift(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, DeckRateTest, ::testing::Values (44100.0, 48000.0, 96000.0));

//==============================================================================
using DeckSpeedTest = DeckFixture;

TEST_F (DeckSpeedTest, AStoppedDeckHalvesItsDistanceToStandstillEachBlock)
{
    prepare (48000.0);
    param (Turntable::playIndex).setUnitValue (0.0f);

    // The aim moves half of the remaining way each block; the rendering lands it on 0 once it is
    // within 0.025 of it (the aim itself within 0.001).
    for (int block = 0; block < 40 && deck->getTargetSpeed() != 0.0; ++block)
    {
        // Read before run(), because the block's new aim is worked out from the speed at its
        // start. A current speed of 0.06 gives an aim of 0.03, while 0.04 would give 0.02, which
        // is under 0.025 and so becomes 0.
        const auto current = deck->getCurrentSpeed();
        run();
        const auto expected = current * 0.5 < 0.025 ? 0.0 : current * 0.5;
        ASSERT_NEAR (deck->getTargetSpeed(), expected, 1.0e-7);
    }

    EXPECT_EQ (deck->getTargetSpeed(), 0.0);

    // An aim of 0 does not mean the smoothed samples have arrived there, so 60 more blocks let
    // them run out before the last one is compared.
    run (60);
    EXPECT_LT (std::abs (deck->getSpeeds().back()), 1.0e-6f);
    EXPECT_LT (std::abs (freqShift()), 1.0e-6f);
}

TEST_F (DeckSpeedTest, ADisabledDeckRunsDownByATenthTimesFrictionAndDropsSync)
{
    prepare (48000.0);
    run (5);
    param (Turntable::syncIndex).setUnitValue (1.0f);
    deck->enabledParam.setUnitValue (0.0f);

    auto previous = freqShift();

    for (int block = 0; block < 50; ++block)
    {
        // The block's starting speed has to be taken before run() replaces it. With a friction of
        // 0.5 each block aims 5 % lower, so a start of 1.0 gives 0.95. The published shift must
        // also fall strictly from block to block.
        const auto start = (double) deck->speedValue->getValue();
        run();
        ASSERT_NEAR (deck->getTargetSpeed(), start * (1.0 - 0.1 * 0.5), 1.0e-7);
        ASSERT_LT (freqShift(), previous);
        previous = freqShift();
    }

    EXPECT_EQ (param (Turntable::syncIndex).getUnitValue(), 0.0f);
}

TEST_F (DeckSpeedTest, FastForwardWinsOverRewind)
{
    prepare (48000.0);
    param (Turntable::rewindIndex).setUnitValue (1.0f);
    run (100);
    EXPECT_FLOAT_EQ (freqShift(), -4.0f);

    // Rewind is still held at this point, so the change from -4 to 4 shows which of the two
    // buttons takes priority. The 100 blocks before each check give the smoothing time to land on
    // the value.
    param (Turntable::fastForwardIndex).setUnitValue (1.0f);
    run (100);
    EXPECT_FLOAT_EQ (freqShift(), 4.0f);
}

TEST_F (DeckSpeedTest, AnEmptyBlockPublishesStandstill)
{
    prepare (48000.0);
    run (3);
    // Zero samples must clear the list of speeds and publish 0, rather than leave the last block's
    // values standing.
    deck->updateSpeed (0);
    EXPECT_TRUE (deck->getSpeeds().empty());
    EXPECT_EQ (freqShift(), 0.0f);
}

TEST_F (DeckSpeedTest, PlaySpeedUpAnOctaveSettlesOnTwoWithoutOvershoot)
{
    prepare (48000.0);
    // The play speed is in semitones: 12 of them give 2^(12 / 12) = 2.
    param (Turntable::playSpeedIndex).setUnitValue (12.0f);
    EXPECT_EQ (param (Turntable::syncIndex).getUnitValue(), 0.0f);

    auto maximum = 0.0f;
    // -1 means not settled yet. The first sample within 0.01 of 2.0 is stored as a position
    // counted over all blocks, so sample 10 of block 3 gives 3 * 512 + 10 = 1546. The check for
    // more than 0 further down therefore fails both when the speed never settles and when it jumps
    // there on the very first sample.
    int samplesToSettle = -1;

    for (int block = 0; block < 400; ++block)
    {
        const auto speeds = run();

        for (size_t i = 0; i < speeds.size(); ++i)
        {
            maximum = std::max (maximum, speeds[i]);

            if (samplesToSettle < 0 && std::abs (speeds[i] - 2.0f) <= 0.01f)
                samplesToSettle = block * 512 + (int) i;
        }
    }

    // Held to exactly 2.0 with no tolerance, so even an overshoot by rounding fails.
    EXPECT_LE (maximum, 2.0f);
    EXPECT_EQ (deck->getSpeeds().back(), 2.0f);
    EXPECT_EQ (freqShift(), 2.0f);
    ASSERT_GT (samplesToSettle, 0);
    RecordProperty ("settlingSamples", samplesToSettle);
    std::cout << "1 % settling after " << samplesToSettle << " samples ("
              << samplesToSettle / 48.0 << " ms at 48 kHz)" << std::endl;
}

TEST_F (DeckSpeedTest, TheHistoryKeepsEveryThirtySecondSampleUpToFourHundred)
{
    prepare (48000.0);
    run (1);
    // 512 / 32 = 16 values per block. After 31 blocks that would be 496, so the size has to stop
    // at 400.
    EXPECT_EQ (deck->getSpeedHistory().size(), 16);

    run (30);
    EXPECT_EQ (deck->getSpeedHistory().size(), 400);

    std::array<float, SpeedHistory::capacity> snapshot {};
    EXPECT_EQ (deck->getSpeedHistory().snapshot (snapshot.data()), 400);
    EXPECT_TRUE (std::all_of (snapshot.begin(), snapshot.end(), [] (float s) { return s == 1.0f; }));
}

TEST_F (DeckSpeedTest, ASpeedHistoryKeepsItsNewestValuesInOrder)
{
    // Every sample holds its own index, so a kept value tells where it came from. Each append
    // leaves 300 values, 600 in all, and the newest 400 are the last 100 of the first append
    // followed by all 300 of the second. The snapshot thus starts at kept value 200 and ends at
    // 299, oldest first.
    SpeedHistory history;
    std::vector<float> block (SpeedHistory::sampleSpacing * 300);

    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (float) i;

    history.appendBlock (block.data(), (int) block.size());
    history.appendBlock (block.data(), (int) block.size());

    std::array<float, SpeedHistory::capacity> snapshot {};
    ASSERT_EQ (history.snapshot (snapshot.data()), 400);
    EXPECT_EQ (snapshot.front(), 200.0f * SpeedHistory::sampleSpacing);
    EXPECT_EQ (snapshot.back(), 299.0f * SpeedHistory::sampleSpacing);
}

//==============================================================================
TEST_F (DeckSpeedTest, LeavingNormalSpeedSwitchesSyncOffAndLockBringsItBack)
{
    prepare (44100.0);
    deck->syncNow();
    param (Turntable::syncIndex).setUnitValue (1.0f);
    ASSERT_EQ (param (Turntable::syncIndex).getUnitValue(), 1.0f);

    auto& transport = deck->shared->playHead;
    transport.advance (512, 44100.0);

    // A deck prepared while it runs at 1.06 starts its next block there: a deviation.
    deck->speedValue->setValue (1.06f);
    deck->prepareToPlay (44100.0, 512);
    deck->updateSpeed (512);
    ASSERT_NEAR (deck->getSpeeds().front(), 1.06f, 1.0e-5f);
    EXPECT_EQ (param (Turntable::syncIndex).getUnitValue(), 0.0f);

    // Steady again: Sync comes back only at a change of the even beat after an eighth of a
    // measure (11025 samples at 120 bpm, 4/4, 44.1 kHz).
    int blocksUntilSync = 0;

    // The transport moves on before each speed update, so the deck sees the new beat position in
    // the same block. The limit of 400 blocks ends the loop if Sync never returns.
    for (; blocksUntilSync < 400 && param (Turntable::syncIndex).getUnitValue() == 0.0f; ++blocksUntilSync)
    {
        transport.advance (512, 44100.0);
        deck->updateSpeed (512);
    }

    ASSERT_LT (blocksUntilSync, 400);
    const auto beat = transport.getPpqOrZero();
    // One block at 120 bpm covers 512 * 2 / 44100, about 0.023 beats, so Sync must have come back
    // within a block after an even beat. A beat just short of one, such as 3.99, leaves a
    // remainder near 2 and fails.
    EXPECT_NEAR (std::fmod (beat, 2.0), 0.0, 512.0 * 2.0 / 44100.0 + 1.0e-9);
    // 21 blocks are 10752 samples and 22 are 11264, so Sync may return after 22 blocks at the
    // earliest.
    EXPECT_GT (blocksUntilSync * 512, 11025);
}

TEST_F (DeckSpeedTest, PressingSyncRestoresTheTransportAndAlignsThePhase)
{
    prepare (44100.0);
    run (2);
    // Play speed, tempo, pitch and mute are all moved off their normal values first, so that the
    // checks after the press prove a reset and not just untouched defaults.
    param (Turntable::playSpeedIndex).setUnitValue (3.0f);
    param (Turntable::tempoShiftIndex).setUnitValue (1.5f);
    param (Turntable::pitchShiftIndex).setUnitValue (0.7f);
    deck->getNode().muteParam->setUnitValue (1.0f);
    run (3);

    juce::AudioPlayHead::PositionInfo position = *deck->shared->playHead.getPosition();
    // Only the beat position changes; the copy keeps the transport's other fields. Beat 5 is one
    // beat into the second 4/4 measure, hence the expected phase of 1 / 4 = 0.25.
    position.setPpqPosition (5.0);
    deck->shared->playHead.setPosition (position);

    param (Turntable::syncIndex).setUnitValue (1.0f);

    EXPECT_EQ (param (Turntable::playSpeedIndex).getUnitValue(), 0.0f);
    EXPECT_EQ (param (Turntable::tempoShiftIndex).getUnitValue(), 1.0f);
    EXPECT_EQ (param (Turntable::pitchShiftIndex).getUnitValue(), 1.0f);
    EXPECT_EQ (deck->getNode().muteParam->getUnitValue(), 0.0f);
    EXPECT_EQ (deck->getMeasurePhase(), 0.25f);
    EXPECT_EQ (param (Turntable::syncIndex).getUnitValue(), 1.0f);

    // Sync does not hold against a later play speed change: moving off normal speed switches it
    // off at once, without a block being run.
    param (Turntable::playSpeedIndex).setUnitValue (1.0f);
    EXPECT_EQ (param (Turntable::syncIndex).getUnitValue(), 0.0f);
}

//==============================================================================
TEST_F (DeckSpeedTest, SliceButtonsSetPhaseOffsetAndTrigger)
{
    prepare (44100.0);
    // Button 2, counted from zero, stands a quarter into the measure, and pressing it sets phase,
    // offset and trigger together before any block runs.
    param (Turntable::firstSliceIndex + 2).setUnitValue (1.0f);

    EXPECT_EQ (deck->getMeasurePhase(), 0.25f);
    EXPECT_EQ (param (Turntable::sliceOffsetIndex).getUnitValue(), 0.25f);
    EXPECT_EQ (param (Turntable::sliceTriggerIndex).getUnitValue(), 1.0f);

    param (Turntable::firstSliceIndex + 2).setUnitValue (0.0f);
    EXPECT_EQ (param (Turntable::sliceTriggerIndex).getUnitValue(), 0.0f);
}

TEST_F (DeckSpeedTest, AQuarterMeasureSliceLoopsOverItsSamples)
{
    prepare (44100.0);
    param (Turntable::sliceLengthIndex).setUnitValue (0.25f);
    param (Turntable::sliceTriggerIndex).setUnitValue (1.0f);

    // At 120 bpm a 4/4 measure lasts 2 s, which is 88200 samples, and a quarter of it is 22050.
    EXPECT_NEAR (deck->getSliceLoopLength(), 22050.0, 0.01);
    EXPECT_EQ (param (Turntable::syncIndex).getUnitValue(), 0.0f);

    // 100 blocks are 51200 samples, more than two rounds of the loop at normal speed, so the
    // position has to wrap to stay within range.
    run (100);
    EXPECT_GE (deck->getSliceLoopPosition(), 0.0);
    EXPECT_LT (deck->getSliceLoopPosition(), 22050.0);

    // Releasing with Sync Lock on puts the deck back on the transport's phase at once.
    param (Turntable::sliceTriggerIndex).setUnitValue (0.0f);
    EXPECT_EQ (deck->getSliceLoopLength(), 0.0);
    EXPECT_EQ (deck->getMeasurePhase(), deck->transportMeasureFraction());
}

TEST_F (DeckSpeedTest, PlayingBackwardsWrapsThePhaseToJustBelowOne)
{
    prepare (44100.0);
    param (Turntable::rewindIndex).setUnitValue (1.0f);

    auto previous = deck->getMeasurePhase();
    auto wrapped = false;

    for (int block = 0; block < 100; ++block)
    {
        run();
        const auto phase = deck->getMeasurePhase();
        ASSERT_GE (phase, 0.0f);
        ASSERT_LT (phase, 1.0f);

        // At a speed of -4 a block covers only about 2048 / 88200 = 0.023 of the measure, so a
        // rise of more than a half can only be the wrap, for example from 0.01 to 0.99. The phase
        // must stay below 1.0 even there.
        if (phase - previous > 0.5f)
        {
            EXPECT_LT (previous, 0.1f);
            EXPECT_GT (phase, 0.9f);
            wrapped = true;
        }

        previous = phase;
    }

    EXPECT_TRUE (wrapped);
}

//==============================================================================
TEST_F (DeckSpeedTest, JogIncrementsAddOnlyWhileTouchedAndOfTheBlockLength)
{
    prepare (48000.0);
    auto& adaptor = deck->getMidiAdaptor();
    adaptor.setMode (TurntableMidiAdaptor::velocityMode);

    // Untouched: the adaptor's release output is 0 - 1 per sample but is not added.
    adaptor.processMidi ({}, 512);
    run();
    EXPECT_TRUE (allEqual (deck->getSpeeds(), 1.0f));

    deck->setTouched (true);
    adaptor.processMidi ({}, 512);
    // Taken before run(), so the speeds are compared with the same increments the deck was given
    // for this block.
    const auto increments = adaptor.getOutput();
    run();

    for (size_t i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ (deck->getSpeeds()[i], 1.0f + increments[i]);

    // A block of another length leaves the increments out.
    deck->updateSpeed (256);
    EXPECT_TRUE (allEqual (deck->getSpeeds(), 1.0f));
}

TEST_F (DeckSpeedTest, ABrokenSpeedNeverReachesTheOutputOrThePhase)
{
    prepare (48000.0);
    run (2);
    // Puts NaN into the speed itself. Smoothing and phase both build on their previous value, so a
    // single NaN let through would stay in every later block; hence the 20 blocks and the separate
    // check of the phase.
    deck->speedValue->setValue (std::numeric_limits<float>::quiet_NaN());
    deck->getMidiAdaptor().processMidi ({}, 512);
    deck->setTouched (true);

    for (int block = 0; block < 20; ++block)
    {
        const auto speeds = run();
        ASSERT_TRUE (std::all_of (speeds.begin(), speeds.end(), [] (float s) { return std::isfinite (s); }));
        ASSERT_TRUE (std::isfinite (freqShift()));
        ASSERT_TRUE (std::isfinite (deck->getMeasurePhase()));
    }
}

TEST_F (DeckSpeedTest, TimecodeSpeedsMultiplyTheDeckSpeedUnfiltered)
{
    prepare (48000.0);
    auto& vinyl = deck->getVinylAdaptor();
    vinyl.setTimecodeType (1);
    vinyl.setInputChannel (0);

    // A 1200 Hz record turning at 1.1: left leads right by a quarter period.
    juce::AudioBuffer<float> input (2, 512);
    juce::MidiBuffer midi;
    double phase = 0.0;
    const auto step = juce::MathConstants<double>::twoPi * 1200.0 * 1.1 / 48000.0;
    auto multiplied = 0;

    for (int block = 0; block < 200; ++block)
    {
        // The phase runs on across blocks. Restarting it in each block would put a jump into the
        // signal that the decoder would read as a change of motion.
        for (int i = 0; i < 512; ++i, phase += step)
        {
            input.setSample (0, i, 0.5f * (float) std::sin (phase));
            input.setSample (1, i, 0.5f * (float) std::sin (phase - juce::MathConstants<double>::halfPi));
        }

        // The input has to be decoded before run(), as the deck multiplies by the record speeds of
        // the same block. Its own speed is exactly 1.0 here, so each product equals the record's
        // value and can be compared without a tolerance.
        vinyl.processInput (input, midi);
        const auto speeds = run();
        const auto& record = vinyl.getSpeedBuffer();
        ASSERT_EQ (record.size(), 512u);

        for (size_t i = 0; i < 512; ++i)
            ASSERT_EQ (speeds[i], record[i]);

        // Counts the blocks in which the record reads something other than 1.0. Without it, an
        // adaptor that stayed at 1.0 throughout would pass the comparison above.
        multiplied += record.back() != 1.0f ? 1 : 0;
    }

    // The record's own motion reaches the speeds sample by sample, unsmoothed by the deck.
    EXPECT_GT (multiplied, 100);
    EXPECT_NEAR (deck->getSpeeds().back(), 1.1f, 0.02f);
}
