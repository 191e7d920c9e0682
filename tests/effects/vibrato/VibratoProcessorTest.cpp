/*
 * Exercises a vibrato built on a modulated delay: the sizes of its rings, the depth in samples,
 * the wet output, the stored sweep and its allocations. Ring lengths follow the song's tempo and
 * meter, but they change only inside processBlock, so the tests set the song first, process a
 * block and then read the lengths. Storage beyond the reservation is grown by the message thread
 * and taken over by a later block, which is why one test pumps messages while it keeps processing.
 * The fixture shares the rig's play head with the processor and prepares a new one for each test.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/vibrato/VibratoProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TempoSweepAllocations.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

#include <vector>

namespace
{
    class VibratoTest  : public ModulationTestRig
    {
    protected:
        void SetUp() override
        {
            ModulationTestRig::SetUp();
            vibrato = std::make_unique<VibratoProcessor>();
            vibrato->setPlayHead (&hostPlayHead);
            vibrato->prepareToPlay (sampleRate, blockSize);
        }

        MidiParam& parameter (VibratoProcessor::ParameterIndex index)  { return vibrato->getEffectParameter (index); }

        // Processes in place with an empty MIDI buffer, so the caller finds the output in the
        // block it passed.
        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            vibrato->processBlock (block, midi);
        }

        std::unique_ptr<VibratoProcessor> vibrato;
    };
}

//==============================================================================
TEST_F (VibratoTest, ANewVibrato)
{
    EXPECT_EQ (vibrato->getName(), "Vibrato");
    EXPECT_EQ (vibrato->uniqueId, 35);
    EXPECT_EQ (vibrato->enabledParam.getUnitValue(), 1.0f);
    EXPECT_DOUBLE_EQ (vibrato->getTailLengthSeconds(), 1.0);
    ASSERT_EQ (vibrato->ObjectWithParamArray::getNumParameters(), 6);

    const char* names[] = { "Mix", "Depth", "Feedback", "Freq", "Skew", "Spread" };
    const char* units[] = { "%", "meas", "%", "meas", "%", "%" };

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (parameter ((VibratoProcessor::ParameterIndex) i).getName (100), names[i]);
        EXPECT_EQ (parameter ((VibratoProcessor::ParameterIndex) i).getUnits(), units[i]);
    }

    EXPECT_FLOAT_EQ (parameter (VibratoProcessor::depthIndex).getUnitValue(), 0.25f);
    EXPECT_FLOAT_EQ (parameter (VibratoProcessor::depthIndex).getNormalisableRange().start, 1.0f / 256.0f);
    EXPECT_FLOAT_EQ (parameter (VibratoProcessor::depthIndex).getNormalisableRange().end, 0.5f);
    EXPECT_FLOAT_EQ (parameter (VibratoProcessor::freqIndex).getUnitValue(), 0.25f);
    EXPECT_FLOAT_EQ (parameter (VibratoProcessor::freqIndex).getNormalisableRange().end, 2.0f);
    EXPECT_FLOAT_EQ (parameter (VibratoProcessor::feedbackIndex).getUnitValue(), 5.0f);
    EXPECT_FLOAT_EQ (parameter (VibratoProcessor::spreadIndex).getUnitValue(), 150.0f);

    const auto& lfo = vibrato->lfoEffect.lfo;
    EXPECT_FALSE (lfo.stereo.get());
    EXPECT_EQ (lfo.stepMode.get(), LfoStepMode::BandLimited);
    EXPECT_FLOAT_EQ (vibrato->lfoEffect.getEffectParameter (WaveGenProcessor::ampIndex).getProportion(), 1.0f);

    // The factory must know the same number that uniqueId reports above, and the dynamic cast
    // proves the type it makes for it.
    auto made = createInternalEffect (35);
    ASSERT_NE (dynamic_cast<VibratoProcessor*> (made.get()), nullptr);
}

// The delay ring is exactly one measure and the feedback ring a sixteenth of one, both ways.
TEST_F (VibratoTest, RingsFollowTheTempoBothWays)
{
    // State after prepareToPlay and before any block: the delay ring already has the measure of
    // 120 bpm in 4/4, while the feedback ring is one block long until the first block sets it to
    // 6000.
    EXPECT_EQ (vibrato->getDelayRingLength(), 96000);
    EXPECT_EQ (vibrato->getFeedbackRingLength(), blockSize);

    // Length is numerator × 60 / bpm × 48000. For 180 bpm in 4/4 that is 1.3333 s, or 64000
    // samples, and a sixteenth of it is 4000.
    const struct { double bpm; int numerator; int delayRing, feedbackRing; } steps[] = {
        { 120.0, 4, 96000, 6000 },
        { 60.0, 4, 192000, 12000 },
        { 180.0, 4, 64000, 4000 },
        { 120.0, 3, 72000, 4500 },
    };

    // The same processor takes all the steps, so the rings have to shrink as well as grow.
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.bpm);
        setSong (s.bpm, s.numerator, 0.0, false);
        auto block = noiseBlock (blockSize, 1);
        process (block);
        EXPECT_EQ (vibrato->getDelayRingLength(), s.delayRing);
        EXPECT_EQ (vibrato->getFeedbackRingLength(), s.feedbackRing);
        EXPECT_TRUE (allFinite (block));
    }
}

// A measure beyond the reservation (30 bpm 4/4: 384000 samples) is held to it at first; the
// message thread then grows the storage and the blocks take it over without allocating.
TEST_F (VibratoTest, AMeasureBeyondTheReservationGrowsTheRingsOffTheAudioThread)
{
    // 288000 samples are 6 s at 48 kHz; four beats at 30 bpm last 8 s, which makes 384000.
    constexpr int reserved = 288000, slowMeasure = 384000;
    ASSERT_EQ (vibrato->getReservedDelayRingLength(), reserved);

    setSong (30.0, 4, 0.0, true);
    auto block = noiseBlock (blockSize, 3);
    std::size_t audioThreadAllocations = 0;

    // The counter lives only inside this lambda, so whatever the message thread allocates between
    // blocks is not added to the total.
    const auto processCounted = [&]
    {
        AllocationCounter counter;
        process (block);
        audioThreadAllocations += counter.getCount();
        return vibrato->getDelayRingLength();
    };

    // The first block cannot wait for more storage, so both rings stay at the reserved size:
    // 288000 and 288000 / 16 = 18000.
    EXPECT_EQ (processCounted(), reserved);
    EXPECT_EQ (vibrato->getFeedbackRingLength(), reserved / 16);

    // Each check processes another block, because only a block can take over the grown storage;
    // pumping messages alone would never change the length.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processCounted() == slowMeasure; }));
    EXPECT_EQ (vibrato->getFeedbackRingLength(), slowMeasure / 16);
    EXPECT_EQ (vibrato->getReservedDelayRingLength(), slowMeasure);
    EXPECT_EQ (audioThreadAllocations, 0u);
    EXPECT_TRUE (allFinite (block));
}

// A synced depth counts in measures: 1/4 of 96000 samples; half a measure is held inside the ring.
TEST_F (VibratoTest, ASyncedDepthIsAFractionOfTheMeasure)
{
    EXPECT_DOUBLE_EQ (vibrato->depthInSamples (96000, blockSize), 24000.0);

    parameter (VibratoProcessor::depthIndex).getValueObject()->setValue (0.5f);
    // Half a measure would be 48000 samples. The limit makes twice the depth plus one block and
    // one sample fit the ring; with a block of 512 that is (96000 - 513) / 2 = 47743.5.
    EXPECT_DOUBLE_EQ (vibrato->depthInSamples (96000, blockSize), (96000 - blockSize - 1) / 2.0);

    parameter (VibratoProcessor::depthIndex).getValueObject()->setValue (1.0f / 256.0f);
    EXPECT_DOUBLE_EQ (vibrato->depthInSamples (96000, blockSize), 375.0);
}

// Wet only: an impulse is not heard at once but after the depth (375 samples) less the sweep,
// which is at most the generator's -3 dB centre level × 375 samples.
TEST_F (VibratoTest, TheOutputIsTheDelayedSignalOnly)
{
    // The shortest depth, 96000 / 256 = 375 samples, brings the echo within the three rendered
    // blocks. Without feedback the impulse does not recirculate, so there is a single echo to
    // find.
    parameter (VibratoProcessor::depthIndex).getValueObject()->setValue (1.0f / 256.0f);
    parameter (VibratoProcessor::feedbackIndex).setUnitValue (0.0f);
    parameter (VibratoProcessor::spreadIndex).setUnitValue (100.0f);

    // A silent block goes ahead of the impulse, so the changed settings are already in use when it
    // arrives.
    auto silence = constantBlock (0.0f);
    process (silence);

    std::vector<float> out;

    for (int b = 0; b < 3; ++b)
    {
        auto block = constantBlock (0.0f);

        if (b == 0)
            block.setSample (0, 0, 1.0f), block.setSample (1, 0, 1.0f);

        process (block);
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
    }

    // A dry share in the output would show here, at the impulse's own position.
    EXPECT_EQ (out[0], 0.0f);

    int echo = 0;

    for (int i = 0; i < (int) out.size(); ++i)
        if (std::abs (out[(size_t) i]) > std::abs (out[(size_t) echo]))
            echo = i;

    // The echo may be spread over neighbouring samples by a fractional delay, so its peak is not
    // expected to reach 1.
    EXPECT_GT (std::abs (out[(size_t) echo]), 0.3f);
    // The bounds are 375 × (1 ± 0.7071): 109.8 rounded down to 109 and 640.2 rounded up to 641.
    EXPECT_GE (echo, (int) std::floor (375.0 * (1.0 - std::sqrt (0.5))));
    EXPECT_LE (echo, (int) std::ceil (375.0 * (1.0 + std::sqrt (0.5))));
}

TEST_F (VibratoTest, AMonoBlockUsesChannelZeroAndTheRightScopeStaysEmpty)
{
    for (int b = 0; b < 3; ++b)
    {
        auto mono = noiseBlock (blockSize, b, 1);
        process (mono);
        EXPECT_TRUE (allFinite (mono));
    }

    // One sample in ten reaches the scope, counted on across block borders. Three blocks of 512
    // give 1536 samples and 154 entries; starting the count anew in each block would give 3 × 52 =
    // 156.
    EXPECT_EQ (vibrato->scopeFifos[0].getNumReady(), (3 * blockSize + 9) / 10);
    EXPECT_EQ (vibrato->scopeFifos[1].getNumReady(), 0);
}

// Goes through saveExtraState and restoreExtraState alone, so skew and frequency must travel in
// the "LFO" child and not as parameters of the effect itself.
TEST_F (VibratoTest, TheLfoChildRoundTripsTheSweep)
{
    parameter (VibratoProcessor::skewIndex).setNormalisedValue (0.3f, true, 0.0);
    parameter (VibratoProcessor::freqIndex).getValueObject()->setValue (0.5f);

    juce::ValueTree tree ("State");
    vibrato->saveExtraState (tree);
    ASSERT_GT (tree.getNumChildren(), 0);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "LFO");

    VibratoProcessor restored;
    restored.restoreExtraState (tree);
    EXPECT_FLOAT_EQ (restored.getEffectParameter (VibratoProcessor::skewIndex).getProportion(), 0.3f);
    EXPECT_FLOAT_EQ (restored.getEffectParameter (VibratoProcessor::freqIndex).getUnitValue(), 0.5f);
}

TEST_F (VibratoTest, BadBlocksAndTransportsGiveFiniteOutput)
{
    // More feedback than the default 5 %, so a bad value that reached the ring would return in
    // later blocks.
    parameter (VibratoProcessor::feedbackIndex).setUnitValue (50.0f);

    // A tempo or numerator of 0 yields no usable measure. 1000 bpm with one beat makes a very
    // short one of 2880 samples, with 180 for the feedback ring; 30 bpm with seven beats needs
    // 672000, far above the 288000 reserved.
    const struct { double bpm; int numerator; } songs[] = { { 120.0, 4 }, { 0.0, 4 }, { 120.0, 0 }, { 1000.0, 1 }, { 30.0, 7 } };

    for (const auto& song : songs)
    {
        SCOPED_TRACE (song.bpm);
        setSong (song.bpm, song.numerator, 0.0, true);

        EXPECT_TRUE (finiteThroughBadBlocks (*vibrato, blockSize));
    }

    // An empty position carries neither tempo nor meter, and the processor still holds the rings
    // of the last song.
    juce::AudioPlayHead::PositionInfo none;
    shared->playHead.setPosition (none);
    auto block = noiseBlock (blockSize, 7);
    process (block);
    EXPECT_TRUE (allFinite (block));
}

TEST_F (VibratoTest, SteadyBlocksAndTempoChangesDoNotAllocate)
{
    EXPECT_EQ (allocationsWhileTempoMoves (*this, *vibrato), 0u);
}
