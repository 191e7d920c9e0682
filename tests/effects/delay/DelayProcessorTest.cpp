#include "effects/base/InternalEffectFactory.h"
#include "effects/delay/DelayProcessor.h"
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
    using Tap = DelayProcessor::TapParameter;

    /** Both output channels of a rendered signal. */
    struct Rendered
    {
        std::vector<float> left, right;
    };

    double rmsDb (const std::vector<float>& signal, int start, int end)
    {
        double sum = 0.0;

        for (int i = start; i < end; ++i)
            sum += juce::square ((double) signal[(size_t) i]);

        return 20.0 * std::log10 (std::max (std::sqrt (sum / (end - start)), 1.0e-30));
    }

    /** The first index from `from` on where the signal's magnitude exceeds threshold; -1 if none. */
    int firstAbove (const std::vector<float>& signal, float threshold, int from = 0)
    {
        for (int i = from; i < (int) signal.size(); ++i)
            if (std::abs (signal[(size_t) i]) > threshold)
                return i;

        return -1;
    }

    class DelayTest  : public ModulationTestRig
    {
    protected:
        /** Tap 1 alone (tap 2 at −80 dB), no feedback, the filters' LFOs still, Dry off. */
        std::unique_ptr<DelayProcessor> makeDelay()
        {
            auto delay = std::make_unique<DelayProcessor>();
            delay->setBlockClock ([this] { return clockMs; });
            delay->setPlayHead (&hostPlayHead);
            delay->prepareToPlay (sampleRate, blockSize);

            for (int tap = 0; tap < DelayProcessor::numTaps; ++tap)
            {
                delay->getTapParameter (tap, Tap::feedbackOffset).setUnitValue (0.0f);
                delay->getTapParameter (tap, Tap::lfoAmountOffset).setNormalisedValue (0.0f, true, 0.0);
            }

            delay->getTapParameter (1, Tap::gainOffset).setUnitValue (-80.0f);
            delay->getTapParameter (0, Tap::gainOffset).setUnitValue (0.0f);
            delay->getEffectParameter (DelayProcessor::dryIndex).setUnitValue (-80.0f);
            return delay;
        }

        /** Renders length samples of input (on the left input, or on both) in blocks; the clock
            moves on by a block's duration each block.
        */
        Rendered render (DelayProcessor& delay, const std::function<float (int)>& input, int length, bool onBothInputs = false)
        {
            Rendered out { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
            juce::MidiBuffer midi;

            for (int start = 0; start < length; start += blockSize)
            {
                const auto n = juce::jmin (blockSize, length - start);
                juce::AudioBuffer<float> block (2, n);

                block.clear();

                for (int i = 0; i < n; ++i)
                    for (int c = 0; c < (onBothInputs ? 2 : 1); ++c)
                        block.setSample (c, i, input (start + i));

                delay.processBlock (block, midi);
                clockMs += 10;

                for (int i = 0; i < n; ++i)
                {
                    out.left[(size_t) (start + i)] = block.getSample (0, i);
                    out.right[(size_t) (start + i)] = block.getSample (1, i);
                }
            }

            return out;
        }

        static float impulse (int i)     { return i == 0 ? 1.0f : 0.0f; }

        /** A 3 kHz tone (the first tap filter's centre) for the first burstLength samples. */
        static float burst (int i)
        {
            return i < burstLength ? (float) std::sin (juce::MathConstants<double>::twoPi * 3000.0 * i / sampleRate) : 0.0f;
        }

        static constexpr int burstLength = 12000;

        /** The steady middle of a burst's echo that starts at `echoStart`. */
        static double echoLevelDb (const std::vector<float>& signal, int echoStart)
        {
            return rmsDb (signal, echoStart + 2000, echoStart + burstLength - 2000);
        }

        static constexpr double burstDb = -3.0103;

        juce::int64 clockMs = 1000000;
    };
}

//==============================================================================
TEST_F (DelayTest, ANewDelayHasItsParametersAndComesFromTheFactory)
{
    DelayProcessor fresh;
    EXPECT_EQ (fresh.getName(), "Delay");
    EXPECT_EQ (fresh.uniqueId, 4);
    EXPECT_EQ (fresh.getTailLengthSeconds(), 10.0);
    EXPECT_EQ (fresh.enabledParam.getUnitValue(), 1.0f);
    EXPECT_FLOAT_EQ (fresh.mixParam.getProportion(), 1.0f);

    const char* names[] = { "Enabled", "Wet", "Dry",
                            "Gain 1", "Feedback 1", "Time 1", "Offset 1", "Pan 1", "Freq 1", "Res 1", "LFO F 1", "LFO Amt 1",
                            "Gain 2", "Feedback 2", "Time 2", "Offset 2", "Pan 2", "Freq 2", "Res 2", "LFO F 2", "LFO Amt 2" };
    ASSERT_EQ (fresh.ObjectWithParamArray::getNumParameters(), 21);

    for (int i = 0; i < 21; ++i)
        EXPECT_EQ (fresh.getEffectParameter (i).getName (100), names[i]);

    EXPECT_EQ (fresh.getEffectParameter (DelayProcessor::wetIndex).getUnits(), "dB");
    EXPECT_FLOAT_EQ (fresh.getEffectParameter (DelayProcessor::wetIndex).getUnitValue(), 0.0f);
    EXPECT_FLOAT_EQ (fresh.getTapParameter (0, Tap::gainOffset).getUnitValue(), -10.0f);
    EXPECT_FLOAT_EQ (fresh.getTapParameter (0, Tap::feedbackOffset).getUnitValue(), 0.5f);
    EXPECT_FLOAT_EQ (fresh.getTapParameter (0, Tap::timeOffset).getUnitValue(), 0.5f);
    EXPECT_FLOAT_EQ (fresh.getTapParameter (1, Tap::timeOffset).getUnitValue(), 0.25f);
    EXPECT_EQ (fresh.getTapParameter (0, Tap::timeOffset).getUnits(), "meas");
    EXPECT_EQ (fresh.getTapParameter (0, Tap::offsetOffset).getUnits(), "meas");
    EXPECT_FLOAT_EQ (fresh.getTapParameter (0, Tap::panOffset).getProportion(), 0.5f);
    EXPECT_NEAR (fresh.getTapParameter (0, Tap::freqOffset).getUnitValue(), 3000.0f, 0.5f);
    EXPECT_NEAR (fresh.getTapParameter (1, Tap::freqOffset).getUnitValue(), 18000.0f, 0.5f);
    EXPECT_FLOAT_EQ (fresh.getTapParameter (0, Tap::resOffset).getUnitValue(), 0.5f);
    EXPECT_NEAR (fresh.getTapParameter (1, Tap::resOffset).getProportion(), 0.2f, 1.0e-5f);
    EXPECT_EQ (fresh.getTap (0).filter.filterType, 4);

    // Before the first preparation the taps stand at their starting time.
    EXPECT_EQ (fresh.getTap (0).getTimeSamples(), DelayTap::initialTimeSamples);

    auto made = createInternalEffect (4);
    ASSERT_NE (dynamic_cast<DelayProcessor*> (made.get()), nullptr);
}

// Where an impulse's echo starts, for the units a Time may have and the song it is counted in.
TEST_F (DelayTest, TheEchoComesAfterTheTapTime)
{
    struct Case { const char* units; float value; double bpm; int numerator; int echoAt; };
    const Case cases[] {
        { "meas", 0.5f, 120.0, 4, 48000 },  // 1000 ms
        { "Hz",   4.0f, 120.0, 4, 12000 },  // 250 ms
        { "sec",  0.5f, 120.0, 4, 24000 },  // 500 ms
        { "meas", 0.5f, 0.0,   0, 48000 },  // no tempo and no bar size count as 120 bpm in 4/4
        { "meas", 0.5f, 60.0,  3, 72000 },  // 1.5 s
        { "ms",   5.0f, 120.0, 4, 512 },    // shorter than the block: raised to it
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (juce::String (test.units) + " " + juce::String (test.value) + " @" + juce::String (test.bpm));
        setSong (test.bpm, test.numerator, 0.0, true);

        auto delay = makeDelay();
        auto& time = *delay->getTapParameter (0, Tap::timeOffset).getValueObject();
        time.setUnits (test.units);
        time.setValue (test.value);

        const auto out = render (*delay, impulse, test.echoAt + 2 * blockSize);
        EXPECT_EQ (firstAbove (out.left, 1.0e-3f), test.echoAt);
        EXPECT_EQ (firstAbove (out.right, 1.0e-3f), test.echoAt);
    }

    // A fresh effect, untouched after its preparation, already echoes at its Times: 1/4 measure
    // (tap 2), then 1/2 measure (tap 1).
    setSong (120.0, 4, 0.0, true);
    DelayProcessor fresh;
    fresh.setBlockClock ([this] { return clockMs; });
    fresh.setPlayHead (&hostPlayHead);
    fresh.prepareToPlay (sampleRate, blockSize);
    fresh.getEffectParameter (DelayProcessor::dryIndex).setUnitValue (-80.0f);
    const auto out = render (fresh, impulse, 50000);
    EXPECT_EQ (firstAbove (out.left, 1.0e-3f, 1000), 24000);
    EXPECT_EQ (firstAbove (out.left, 1.0e-3f, 30000), 48000);
}

// Tone bursts at the filter's centre: the echo's level per side for pan, wet and tap gain. The
// tap sums its two channels, so a burst on both inputs comes back 6 dB louder than on one.
TEST_F (DelayTest, EchoLevelsFollowPanWetAndGain)
{
    struct Case { float pan; float wetDb; float gainDb; bool onBothInputs; double leftDb; double rightDb; };
    const Case cases[] {
        { 0.0f,    0.0f,  0.0f, false,  -3.0,  -3.0 },
        { -100.0f, 0.0f,  0.0f, false,   0.0, -24.0 },
        { 100.0f,  0.0f,  0.0f, false, -24.0,   0.0 },
        { 0.0f,   -6.0f,  0.0f, false, -15.0, -15.0 },   // "Wet" counts twice: −12 dB, then the pan's −3 dB
        { 0.0f,    0.0f, -6.0f, false,  -9.0,  -9.0 },
        { 0.0f,    0.0f,  0.0f, true,    3.02,  3.02 },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (juce::String (test.pan) + " " + juce::String (test.wetDb) + " " + juce::String (test.gainDb));
        auto delay = makeDelay();
        delay->getTapParameter (0, Tap::panOffset).setUnitValue (test.pan);
        delay->getEffectParameter (DelayProcessor::wetIndex).setUnitValue (test.wetDb);
        delay->getTapParameter (0, Tap::gainOffset).setUnitValue (test.gainDb);

        const auto out = render (*delay, burst, 48000 + burstLength, test.onBothInputs);
        EXPECT_NEAR (echoLevelDb (out.left, 48000) - burstDb, test.leftDb, 0.1);
        EXPECT_NEAR (echoLevelDb (out.right, 48000) - burstDb, test.rightDb, 0.1);
    }
}

TEST_F (DelayTest, HalfFeedbackMakesEachEchoSixDecibelsQuieter)
{
    auto delay = makeDelay();
    delay->getTapParameter (0, Tap::timeOffset).setUnitValue (0.25f);
    delay->getTapParameter (0, Tap::feedbackOffset).setUnitValue (50.0f);

    const auto out = render (*delay, burst, 4 * 24000);
    const auto first = echoLevelDb (out.left, 24000);
    EXPECT_NEAR (first - burstDb, -3.0, 0.1);
    EXPECT_NEAR (echoLevelDb (out.left, 48000) - first, -6.02, 0.1);
    EXPECT_NEAR (echoLevelDb (out.left, 72000) - first, -12.04, 0.1);
}

TEST_F (DelayTest, TheFirstBlockFadesTheDryIn)
{
    auto delay = makeDelay();
    delay->getEffectParameter (DelayProcessor::dryIndex).setUnitValue (0.0f);
    const auto out = render (*delay, [] (int) { return 1.0f; }, 2 * blockSize, true);

    EXPECT_EQ (out.left[0], 0.0f);
    EXPECT_NEAR (out.left[blockSize / 2], 0.5f, 1.0e-3f);
    EXPECT_NEAR (out.right[blockSize - 1], 1.0f, 3.0e-3f);
    EXPECT_FLOAT_EQ (out.left[blockSize + 10], 1.0f);
}

// Noise through a Delay whose Time moves from 1/2 to 1/4 measure at block k, against Delays that
// stay at either: before k it is the first, in k a crossfade of both, from k + 1 on the second.
TEST_F (DelayTest, ATimeChangeCrossfadesOverExactlyOneBlock)
{
    constexpr int changeBlock = 120;
    auto moving = makeDelay();
    auto stayOld = makeDelay();
    auto stayNew = makeDelay();
    stayNew->getTapParameter (0, Tap::timeOffset).setUnitValue (0.25f);

    const auto input = noiseBlock ((changeBlock + 3) * blockSize, 3, 1);
    std::vector<float> a, b, c;
    juce::MidiBuffer midi;

    for (int k = 0; k < changeBlock + 2; ++k)
    {
        if (k == changeBlock)
            moving->getTapParameter (0, Tap::timeOffset).setUnitValue (0.25f);

        for (const auto& [delay, out] : { std::pair { moving.get(), &a }, std::pair { stayOld.get(), &b }, std::pair { stayNew.get(), &c } })
        {
            juce::AudioBuffer<float> block (2, blockSize);

            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, 0, k * blockSize, blockSize);

            delay->processBlock (block, midi);
            out->insert (out->end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }
    }

    const auto at = [] (const std::vector<float>& v, int k, int i) { return v[(size_t) (k * blockSize + i)]; };
    double crossfadeError = 0.0, afterError = 0.0, level = 0.0;

    for (int i = 0; i < blockSize; ++i)
    {
        EXPECT_EQ (at (a, changeBlock - 1, i), at (b, changeBlock - 1, i));

        const auto r = (float) i / blockSize;
        const auto mixed = (1.0f - r) * at (b, changeBlock, i) + r * at (c, changeBlock, i);
        crossfadeError += juce::square (at (a, changeBlock, i) - mixed);
        level += juce::square (at (c, changeBlock, i));

        if (i >= 64)
            afterError += juce::square (at (a, changeBlock + 1, i) - at (c, changeBlock + 1, i));
    }

    EXPECT_LT (crossfadeError / level, 0.01);
    EXPECT_LT (afterError / level, 1.0e-4);
}

// A pause longer than half a second between blocks loses the echoes heard before it.
TEST_F (DelayTest, ALongPauseEmptiesTheLines)
{
    for (const auto [pauseMs, echoKept] : { std::pair { 400, true }, std::pair { 600, false } })
    {
        SCOPED_TRACE (pauseMs);
        auto delay = makeDelay();
        render (*delay, impulse, 20 * blockSize);
        clockMs += pauseMs;
        const auto out = render (*delay, [] (int) { return 0.0f; }, 48000);
        const auto echo = firstAbove (out.left, 1.0e-3f);
        EXPECT_EQ (echo, echoKept ? 48000 - 20 * blockSize : -1);
    }
}

// A runaway or non-finite block is silenced and leaves no echo; the next block is clean again.
TEST_F (DelayTest, TheGuardSilencesRunawayAndNonFiniteOutput)
{
    struct Case { float value; int channel; };
    const Case cases[] {
        { 60.0f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
        { std::numeric_limits<float>::infinity(), 0 },
        { std::numeric_limits<float>::quiet_NaN(), 1 },   // the right channel alone
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (juce::String (test.value) + " on " + juce::String (test.channel));
        auto delay = makeDelay();
        delay->getEffectParameter (DelayProcessor::dryIndex).setUnitValue (0.0f);

        juce::AudioBuffer<float> bad (2, blockSize);
        bad.clear();

        for (int i = 0; i < blockSize; ++i)
            bad.setSample (test.channel, i, test.value);

        // One clean block first: the first block fades the dry signal in.
        render (*delay, [] (int) { return 0.0f; }, blockSize);
        juce::MidiBuffer midi;
        delay->processBlock (bad, midi);
        EXPECT_EQ (bad.getMagnitude (0, blockSize), 0.0f);

        const auto out = render (*delay, [] (int) { return 0.0f; }, 50000);
        EXPECT_EQ (firstAbove (out.left, 0.0f), -1);
        EXPECT_EQ (firstAbove (out.right, 0.0f), -1);
    }
}

// Time plus offset beyond the ten-second line: the echo lands one block before the line's end.
TEST_F (DelayTest, TimePlusOffsetBeyondTheLineStayInsideIt)
{
    setSong (20.0, 4, 0.0, true);   // a measure lasts 12 s
    auto delay = makeDelay();
    delay->getTapParameter (0, Tap::timeOffset).setUnitValue (1.0f);
    delay->getTapParameter (0, Tap::offsetOffset).setUnitValue (1.0f);
    delay->getTapParameter (0, Tap::feedbackOffset).setUnitValue (90.0f);

    const auto lineLength = (int) (10 * sampleRate);
    const auto out = render (*delay, impulse, lineLength + blockSize);
    EXPECT_EQ (firstAbove (out.left, 1.0e-3f), lineLength - blockSize);
}

TEST_F (DelayTest, BadBlocksStayFiniteAndSteadyBlocksDoNotAllocate)
{
    auto delay = makeDelay();
    delay->getTapParameter (0, Tap::timeOffset).setUnitValue (1.0f / 64.0f);
    delay->getTapParameter (0, Tap::feedbackOffset).setUnitValue (80.0f);
    EXPECT_TRUE (finiteThroughBadBlocks (*delay, blockSize));

    // The tempo moves every block, so the tap times move with it.
    auto steady = makeDelay();
    EXPECT_EQ (allocationsWhileTempoMoves (*this, *steady, 20), 0u);

    // An unprepared rate passes the block unchanged.
    DelayProcessor unprepared;
    unprepared.setPlayHead (&hostPlayHead);
    unprepared.prepareToPlay (0.0, blockSize);
    auto block = noiseBlock (blockSize, 2);
    const auto input = block;
    juce::MidiBuffer midi;
    unprepared.processBlock (block, midi);
    EXPECT_EQ (block.getSample (0, 100), input.getSample (0, 100));
}

//==============================================================================
TEST_F (DelayTest, TheTapFiltersTravelInTheirOwnChildren)
{
    auto delay = makeDelay();
    delay->getTap (0).filter.getEffectParameter (AutoFilterProcessor::resIndex).setUnitValue (1.5f);
    delay->getTap (1).filter.getEffectParameter (AutoFilterProcessor::freqIndex).setUnitValue (500.0f);

    juce::ValueTree tree ("Delay");
    delay->saveExtraState (tree);

    for (const auto* name : { "filter0", "filter1" })
        EXPECT_EQ (tree.getChildWithName (name).getChild (0).getType().toString(), "AutoFilter") << name;

    auto restored = makeDelay();
    restored->restoreExtraState (tree);
    EXPECT_FLOAT_EQ (restored->getTapParameter (0, Tap::resOffset).getUnitValue(), 1.5f);
    EXPECT_NEAR (restored->getTapParameter (1, Tap::freqOffset).getUnitValue(), 500.0f, 0.5f);
    EXPECT_NEAR (restored->getTapParameter (0, Tap::freqOffset).getUnitValue(), 3000.0f, 0.5f);
    EXPECT_EQ (restored->getTap (0).filter.analyser.enabledParam.getUnitValue(), 1.0f);

    // An older state holds one filter tree directly under its own: both filters take it.
    juce::ValueTree legacy ("Delay");
    legacy.addChild (tree.getChildWithName ("filter0").getChild (0).createCopy(), -1, nullptr);
    auto old = makeDelay();
    old->restoreExtraState (legacy);

    for (int tap = 0; tap < DelayProcessor::numTaps; ++tap)
        EXPECT_FLOAT_EQ (old->getTapParameter (tap, Tap::resOffset).getUnitValue(), 1.5f) << tap;
}

TEST_F (DelayTest, OlderStatesGetTheirMixAsWetAndDecibelLevels)
{
    auto delay = makeDelay();
    auto& wet = delay->getEffectParameter (DelayProcessor::wetIndex);
    auto& dry = delay->getEffectParameter (DelayProcessor::dryIndex);

    // Levels stored before they were in decibels come back as plain 0 .. 1 values.
    for (auto* level : { &wet, &dry })
    {
        level->getValueObject()->setFullRange (0.0f, 1.0f);
        level->getValueObject()->setSkew (1.0);
        level->setUnits ({});
    }

    juce::ValueTree tree ("Delay");
    tree.getOrCreateChildWithName ("Mix", nullptr).setProperty ("value", 50, nullptr);
    delay->restoreExtraState (tree);

    EXPECT_EQ (tree.getChildWithName ("wet")["value"].toString(), juce::String (0.5f));

    for (auto* level : { &wet, &dry })
    {
        const auto& range = level->getValueObject()->getFullRange();
        EXPECT_EQ (range.start, -80.0f);
        EXPECT_EQ (range.end, 0.0f);
        EXPECT_EQ (range.skew, 3.0f);
        EXPECT_EQ (level->getUnits(), "dB");
        EXPECT_FLOAT_EQ (level->getDefaultValue(), 0.7f);
    }

    // A state in decibels keeps its Wet range, and the new Wet is mapped onto it.
    auto current = makeDelay();
    current->restoreExtraState (tree);
    auto& currentWet = current->getEffectParameter (DelayProcessor::wetIndex);
    EXPECT_FLOAT_EQ (currentWet.getProportion(), 0.5f);
    EXPECT_FLOAT_EQ ((float) tree.getChildWithName ("wet")["value"], currentWet.getUnitValue());
    EXPECT_FLOAT_EQ (current->mixParam.getProportion(), 1.0f);
}

// Time changes from another thread while blocks run: the taps' times are the only shared state.
TEST_F (DelayTest, TimeChangesFromAnotherThreadWhileBlocksRun)
{
    auto delay = makeDelay();
    std::atomic<bool> done { false };

    std::thread changer ([&]
    {
        for (int i = 0; ! done.load() && i < 2000; ++i)
            delay->getTapParameter (i % 2, Tap::timeOffset).setUnitValue (i % 3 == 0 ? 0.25f : 0.5f);
    });

    juce::MidiBuffer midi;
    bool finite = true;

    for (int b = 0; b < 200; ++b)
    {
        auto block = noiseBlock (blockSize, b);
        delay->processBlock (block, midi);
        finite = finite && allFinite (block);
    }

    done = true;
    changer.join();
    EXPECT_TRUE (finite);
}
