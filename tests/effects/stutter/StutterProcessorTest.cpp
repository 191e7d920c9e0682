#include "effects/base/InternalEffectFactory.h"
#include "effects/stutter/StutterProcessor.h"
#include "support/MessagePump.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TempoSweepAllocations.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace
{
    /** A Stutter at 120 bpm in 4/4 (a measure of 96000 samples, 1/8 of it 12000) whose song
        moves on by each block it processes.
    */
    class StutterTest  : public ModulationTestRig
    {
    protected:
        static constexpr int measure = 96000;
        static constexpr int eighth = measure / 8;

        using Signal = std::function<float (int channel, int sample)>;

        void SetUp() override
        {
            ModulationTestRig::SetUp();
            stutter.setPlayHead (&hostPlayHead);
            stutter.prepareToPlay (sampleRate, blockSize);
        }

        MidiParam& parameter (StutterProcessor::ParameterIndex index)     { return stutter.getEffectParameter (index); }

        /** Processes numBlocks blocks of the signal at the song's place; keeps channel 0. */
        void run (const Signal& signal, int numBlocks, const std::function<void()>& afterEachBlock = {})
        {
            juce::MidiBuffer midi;

            for (int b = 0; b < numBlocks; ++b)
            {
                setSong (120.0, 4, done / 24000.0, true);
                juce::AudioBuffer<float> block (2, blockSize);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (c, i, signal (c, done + i));

                stutter.processBlock (block, midi);

                for (int i = 0; i < blockSize; ++i)
                    output.push_back (block.getSample (0, i));

                done += blockSize;

                if (afterEachBlock)
                    afterEachBlock();
            }
        }

        static Signal constant (float value)    { return [value] (int, int) { return value; }; }

        static Signal noise()
        {
            return [] (int channel, int t)
            {
                juce::Random random ((juce::int64) t * 2 + channel);
                return random.nextFloat() - 0.5f;
            };
        }

        /** Records a whole measure of the signal, then cuts the grain again from it. */
        void recordMeasureAndCut (const Signal& signal)
        {
            run (signal, measure / blockSize + 1);

            // What a move of "Fade" asks: the grain is cut again at the next block.
            stutter.parameterValueChanged (StutterProcessor::fadeIndex, parameter (StutterProcessor::fadeIndex).getProportion());
        }

        void requestPosition (int sample)
        {
            parameter (StutterProcessor::positionIndex).setNormalisedValue ((float) sample / measure, true, 0.0);
        }

        StutterProcessor stutter;
        int done = 0;
        std::vector<float> output;
    };
}

TEST_F (StutterTest, ANewStutterIsOnWithAnEighthGrainTwoOctavesUp)
{
    StutterProcessor fresh;
    EXPECT_EQ (fresh.getName(), "Stutter");
    EXPECT_EQ (fresh.getTailLengthSeconds(), 1.0);

    const char* names[] { "Enabled", "Mix", "Size", "Window", "Freq", "Move", "Position", "Fade" };
    ASSERT_EQ (fresh.ObjectWithParamArray::getNumParameters(), 8);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (fresh.getEffectParameter ((StutterProcessor::ParameterIndex) i).getName (100), names[i]) << i;

    const std::tuple<StutterProcessor::ParameterIndex, float, const char*> values[] {
        { StutterProcessor::enabledIndex, 1.0f, "" }, { StutterProcessor::sizeIndex, 0.125f, "meas" },
        { StutterProcessor::windowIndex, 0.125f, "meas" }, { StutterProcessor::freqIndex, 24.0f, "semis" },
        { StutterProcessor::moveIndex, 0.0f, "meas" }, { StutterProcessor::positionIndex, 0.0f, "%" },
        { StutterProcessor::fadeIndex, 0.0f, "%" },
    };

    for (const auto& [index, value, units] : values)
    {
        EXPECT_NEAR (fresh.getEffectParameter (index).getUnitValue(), value, 1.0e-5f) << index;
        EXPECT_EQ (fresh.getEffectParameter (index).getUnits(), units) << index;
    }

    EXPECT_FLOAT_EQ (fresh.rateTarget(), 4.0f);

    auto made = createInternalEffect (49);
    ASSERT_NE (dynamic_cast<StutterProcessor*> (made.get()), nullptr);
}

// An eighth of the measure two octaves up: 48001 samples are cut, and they loop every
// 48001 / 4 output samples.
TEST_F (StutterTest, TheGrainLoopsAtItsLengthOverTheRate)
{
    EXPECT_EQ (stutter.getMeasureLength(), measure);
    EXPECT_DOUBLE_EQ (stutter.grainLengthSamples(), eighth);

    recordMeasureAndCut (noise());
    stutter.setGateMode (true);
    output.clear();
    run (noise(), 100);
    EXPECT_EQ (stutter.getGrainLength(), 4 * eighth + 1);

    // The lag of the strongest self-similarity is the loop's period.
    const int from = 4000, span = 24000;
    int bestLag = 0;
    double best = -1.0;

    for (int lag = 11000; lag <= 13000; ++lag)
    {
        double sum = 0.0;

        for (int t = from; t < from + span; t += 3)
            sum += (double) output[(size_t) t] * output[(size_t) (t + lag)];

        if (sum > best)
        {
            best = sum;
            bestLag = lag;
        }
    }

    EXPECT_NEAR (bestLag, (4.0 * eighth + 1.0) / 4.0, 1.0);
}

// Fades of 1 ms (48 samples) at "Fade" 0 and of half the grain at 100 %, in and out.
TEST_F (StutterTest, FadeShapesBothEndsOfTheGrain)
{
    for (const auto [fade, expected] : { std::pair { 0.0f, 48 }, std::pair { 100.0f, (4 * eighth + 1) / 2 } })
    {
        SCOPED_TRACE (fade);
        parameter (StutterProcessor::fadeIndex).setUnitValue (fade);
        recordMeasureAndCut (constant (0.5f));
        run (constant (0.5f), 1);

        const auto& grain = stutter.getGrain();
        const auto length = stutter.getGrainLength();
        ASSERT_EQ (length, 4 * eighth + 1);
        EXPECT_FLOAT_EQ (grain.getSample (0, 0), 0.0f);
        EXPECT_NEAR (grain.getSample (0, expected / 2), 0.25f, 0.001f);
        EXPECT_NEAR (grain.getSample (1, expected), 0.5f, 1.0e-6f);
        EXPECT_NEAR (grain.getSample (0, length - expected / 2), 0.25f, 0.001f);
        EXPECT_NEAR (grain.getSample (0, length - 1), 0.5f / expected, 1.0e-4f);

        if (expected < length / 2)
            EXPECT_NEAR (grain.getSample (0, length / 2), 0.5f, 1.0e-6f);
    }
}

// "Window" 1/8: starts more than 80 % into a window snap on to the next one, others back to
// the window's start; a start inside the current grain (35000 in 24000..36000) changes nothing.
TEST_F (StutterTest, PositionsSnapToTheWindowGrid)
{
    parameter (StutterProcessor::freqIndex).setUnitValue (0.0f);
    recordMeasureAndCut (noise());

    const std::pair<int, int> requests[] {
        { 48000, 48000 }, { 11000, 12000 }, { 9000, 0 }, { 30000, 24000 }, { 35000, 24000 }, { 40000, 36000 }, { 95500, 0 },
    };

    for (const auto& [requested, expected] : requests)
    {
        requestPosition (requested);
        run (noise(), 1);
        EXPECT_EQ (stutter.getGrainStart(), expected) << requested;
    }
}

// The grain start shows in "Position" from the message thread; the echo starts no grain.
TEST_F (StutterTest, TheGrainStartIsShownInPosition)
{
    parameter (StutterProcessor::freqIndex).setUnitValue (0.0f);
    recordMeasureAndCut (noise());
    requestPosition (47000);
    run (noise(), 1);
    ASSERT_EQ (stutter.getGrainStart(), 48000);

    EXPECT_TRUE (pumpMessagesUntil ([&] { return std::abs (parameter (StutterProcessor::positionIndex).getProportion() - 0.5f) < 1.0e-6f; }));

    run (noise(), 4);
    EXPECT_GT (stutter.getGrainReadPosition(), 3.0 * blockSize);
}

// "Move" 1 measure moves the start on by one grain (an eighth) per loop, wrapping.
TEST_F (StutterTest, MoveWalksTheGrainThroughTheMeasure)
{
    parameter (StutterProcessor::moveIndex).setUnitValue (1.0f);
    ASSERT_EQ (parameter (StutterProcessor::moveIndex).getUnits(), "meas");
    recordMeasureAndCut (noise());

    std::vector<int> starts { stutter.getGrainStart() };
    run (noise(), 240, [&]
    {
        if (stutter.getGrainStart() != starts.back())
            starts.push_back (stutter.getGrainStart());
    });

    // 240 blocks hold 122880 samples: 10.24 loops of 12000.25.
    ASSERT_GE (starts.size(), 11u);
    ASSERT_LE (starts.size(), 12u);

    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ (starts[i], (starts[i - 1] + eighth) % measure) << i;
}

// "Gate" replaces the input by the repeats; when the next grain starts, the input fades out
// over 10 ms. Without it the repeats are added to the input.
TEST_F (StutterTest, GateReplacesTheInput)
{
    parameter (StutterProcessor::freqIndex).setUnitValue (0.0f);
    recordMeasureAndCut (constant (0.0f));

    for (const auto gate : { false, true })
    {
        SCOPED_TRACE (gate);
        stutter.setGateMode (gate);
        output.clear();
        run (constant (0.3f), 2);
        EXPECT_FLOAT_EQ (output.back(), gate ? 0.0f : 0.3f);
    }

    EXPECT_FLOAT_EQ (stutter.getDryGain(), 1.0f);
    requestPosition (50000);
    run (constant (0.0f), 1);
    EXPECT_FLOAT_EQ (stutter.getDryGain(), 0.0f);

    // Switching the gate on lets the input in again until the next grain.
    stutter.setGateMode (true);
    run (constant (0.0f), 1);
    EXPECT_FLOAT_EQ (stutter.getDryGain(), 1.0f);
}

// "Dynamics": repeats at half the input's level ramp the output gain to 2 within 1 ms; a silent
// output keeps the gain it has.
TEST_F (StutterTest, DynamicsMatchesTheOutputToTheInputLevel)
{
    parameter (StutterProcessor::freqIndex).setUnitValue (0.0f);
    parameter (StutterProcessor::fadeIndex).setUnitValue (1.0e-3f);
    recordMeasureAndCut (constant (0.25f));
    stutter.setGateMode (true);
    stutter.setDynamicsMode (true);

    // The first block well inside the grain, away from its fades.
    int checked = 0;

    run (constant (0.5f), 40, [&]
    {
        const auto position = stutter.getGrainReadPosition();

        if (checked == 0 && done > 96000 + 4 * blockSize && position > 600.0 && position < 11000.0)
        {
            ++checked;
            EXPECT_NEAR (stutter.getOutputGain(), 2.0f, 0.02f);
            EXPECT_NEAR (output.back(), 0.5f, 0.01f);
        }
    });

    EXPECT_EQ (checked, 1);
}

TEST_F (StutterTest, ASilentOutputKeepsTheLevelMatch)
{
    recordMeasureAndCut (constant (0.0f));
    stutter.setGateMode (true);
    stutter.setDynamicsMode (true);
    run (constant (0.5f), 20);

    EXPECT_FLOAT_EQ (stutter.getOutputGain(), 1.0f);
    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float x) { return std::isfinite (x) && std::abs (x) <= 8.0f; }));
}

// While "Live" is on, switching the stutter on starts a grain where the recording stands.
TEST_F (StutterTest, ALiveSwitchOnStartsAGrainAtTheRecordPosition)
{
    parameter (StutterProcessor::freqIndex).setUnitValue (0.0f);
    recordMeasureAndCut (noise());
    run (noise(), 3);

    stutter.liveParam.setUnitValue (1.0f);
    parameter (StutterProcessor::enabledIndex).setUnitValue (0.0f);
    parameter (StutterProcessor::enabledIndex).setUnitValue (1.0f);

    const auto recordedTo = (done % measure);
    run (noise(), 1);

    const auto offset = recordedTo % eighth;
    const auto expected = offset > 0.8 * eighth ? (recordedTo - offset + eighth) % measure : recordedTo - offset;
    EXPECT_EQ (stutter.getGrainStart(), expected);
    EXPECT_LT (stutter.getGrainReadPosition(), blockSize + 1.0);
}

// Each half of the measure reaches the snapshot once it has been recorded completely.
TEST_F (StutterTest, CompletedHalvesLandInTheSnapshot)
{
    const auto ramp = [] (int, int t) { return (float) (t % measure) / measure; };
    const auto sampleAt = [this] (int channel, int index)
    {
        float sample = -1.0f;
        stutter.halfSnapshot.read ([&] (const juce::AudioBuffer<float>& halves) { sample = halves.getSample (channel, index); });
        return sample;
    };

    run (ramp, measure / 2 / blockSize);
    EXPECT_EQ (sampleAt (0, 1000), 0.0f);
    EXPECT_EQ (stutter.halfSnapshot.getLandings (0), 0);

    run (ramp, 1);
    EXPECT_FLOAT_EQ (sampleAt (0, 1000), 1000.0f / measure);
    EXPECT_FLOAT_EQ (sampleAt (1, measure / 2 - 1), (measure / 2 - 1.0f) / measure);
    EXPECT_EQ (sampleAt (0, measure / 2 + 10), 0.0f);
    EXPECT_EQ (stutter.halfSnapshot.getLandings (0), 1);
    EXPECT_EQ (stutter.halfSnapshot.getLandings (1), 0);

    run (ramp, measure / 2 / blockSize + 1);
    EXPECT_FLOAT_EQ (sampleAt (0, measure - 1), (measure - 1.0f) / measure);
    EXPECT_EQ (stutter.halfSnapshot.getLandings (1), 1);
}

TEST_F (StutterTest, LoadingHoldsMoveInsideItsRange)
{
    parameter (StutterProcessor::moveIndex).getValueObject()->setValue (7.5f);
    stutter.restoreExtraState (juce::ValueTree ("Stutter"));
    EXPECT_FLOAT_EQ (parameter (StutterProcessor::moveIndex).getUnitValue(), 4.0f);
}

TEST_F (StutterTest, OddBlocksAndTransportsStayFinite)
{
    parameter (StutterProcessor::moveIndex).setUnitValue (-0.5f);
    recordMeasureAndCut (noise());
    stutter.setDynamicsMode (true);
    EXPECT_TRUE (finiteThroughBadBlocks (stutter, blockSize));

    auto poisoned = noiseBlock (blockSize, 1);
    poisoned.setSample (0, 9, std::numeric_limits<float>::quiet_NaN());
    juce::MidiBuffer midi;
    stutter.processBlock (poisoned, midi);
    EXPECT_EQ (poisoned.getMagnitude (0, blockSize), 0.0f);
    EXPECT_EQ (stutter.getGrain().getMagnitude (0, stutter.getGrainLength()), 0.0f);

    // Tiny windows and grains, a measure far under 1000 samples, no position at all.
    parameter (StutterProcessor::windowIndex).setBeatQuantisation (0);
    parameter (StutterProcessor::windowIndex).setUnitValue (0.01f);
    parameter (StutterProcessor::sizeIndex).setBeatQuantisation (0);
    parameter (StutterProcessor::sizeIndex).setUnitValue (0.01f);
    juce::AudioPlayHead::PositionInfo racing;
    racing.setBpm (1.0e6);
    racing.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    racing.setPpqPosition (3.7);

    for (const auto& position : { racing, juce::AudioPlayHead::PositionInfo {} })
    {
        shared->playHead.setPosition (position);

        for (int b = 0; b < 30; ++b)
        {
            requestPosition (b * 3001 % measure);
            auto block = noiseBlock (blockSize * (1 + b % 3), b);
            stutter.processBlock (block, midi);
            ASSERT_TRUE (allFinite (block));
        }
    }
}

TEST_F (StutterTest, BlocksAllocateNothingWithinTheReservedMeasure)
{
    parameter (StutterProcessor::moveIndex).setUnitValue (0.25f);
    stutter.setDynamicsMode (true);
    EXPECT_EQ (allocationsWhileTempoMoves (*this, stutter), 0u);
}

// Controls moved from another thread while blocks render: requests are handed over, never
// shared state (the ThreadSanitizer build runs this).
TEST_F (StutterTest, ControlsMoveFromAnotherThreadWhileBlocksRender)
{
    std::atomic<bool> running { true };
    std::thread mover ([&]
    {
        for (int i = 0; running.load(); ++i)
        {
            requestPosition ((i * 7919) % measure);
            parameter (StutterProcessor::fadeIndex).setUnitValue ((float) (i % 100));
            parameter (StutterProcessor::sizeIndex).setNormalisedValue ((float) (i % 10) / 10.0f, true, 0.0);
            stutter.setGateMode (i % 2 == 0);
            stutter.setDynamicsMode (i % 3 == 0);
            std::this_thread::yield();
        }
    });

    juce::MidiBuffer midi;
    bool finite = true;

    for (int b = 0; b < 400; ++b)
    {
        setSong (120.0, 4, b * blockSize / 24000.0, true);
        auto block = noiseBlock (blockSize, b);
        stutter.processBlock (block, midi);
        finite = finite && allFinite (block);
    }

    running = false;
    mover.join();
    EXPECT_TRUE (finite);
}

// Random automation between blocks shortens and moves the grain under its read position, which
// used to copy the grain's rest to a place before the read buffer's start.
TEST_F (StutterTest, RandomAutomationBetweenBlocksKeepsTheOutputFinite)
{
    juce::Random random (17);
    auto finite = true;

    run (noise(), 2000, [&]
    {
        for (auto* automated : stutter.getParameters())
        {
            const auto pick = random.nextInt (12);
            automated->setValueNotifyingHost (pick == 0 ? std::numeric_limits<float>::quiet_NaN()
                                              : pick == 1 ? 2.0f : random.nextFloat());
        }
    });

    for (auto sample : output)
        finite = finite && std::isfinite (sample);

    EXPECT_TRUE (finite);
}
