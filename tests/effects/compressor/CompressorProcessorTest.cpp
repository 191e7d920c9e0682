/*
 * Drives a compressor effect through GoogleTest and compares levels, gains, delays and read-outs
 * with values worked out from its settings. The fixture prepares one processor per test at 48 kHz
 * on a shared transport. Parameter changes go through set and audio through process, while several
 * tests write the processor's public atomics directly to reach states the parameters don't give.
 * Level tests use run, which feeds a steady signal block by block on a clock that carries over
 * between runs and measures RMS once the gain has settled. The shared sample rate has to be set
 * before any parameter, because changes made without it are ignored.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/compressor/CompressorProcessor.h"
#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    // At 48 kHz one block lasts about 10.7 ms, so the 10 ms look-ahead of 480 samples is just
    // shorter than a block.
    constexpr int blockSize = 512;
    constexpr double twoPi = 6.283185307179586;

    using P = CompressorProcessor::ParameterIndex;

    /** A sample of a steady signal: (channel, time in samples) → value. */
    using Signal = std::function<float (int, int)>;

    // The level is given as RMS, so the peak is √2 higher: -10 dB means an RMS of 0.316 and a peak
    // of 0.447. Channels outside the list give zero, so a four-channel run with the default list
    // is silent on 2 and 3.
    Signal sine (double frequency, double rmsDb, std::initializer_list<int> channels = { 0, 1 })
    {
        const auto peak = std::sqrt (2.0) * std::pow (10.0, rmsDb / 20.0);
        // The list is copied into a vector because the array behind an initializer_list doesn't
        // outlive the call, whereas the returned function does.
        const std::vector<int> on (channels);

        // Captures by value for the same reason: the signal is used long after peak and on have
        // gone out of scope.
        return [=] (int channel, int t)
        {
            const auto isOn = std::find (on.begin(), on.end(), channel) != on.end();
            return isOn ? (float) (peak * std::sin (twoPi * frequency * t / sampleRate)) : 0.0f;
        };
    }

    // The floor of 1e-12 turns silence into -240 dB rather than minus infinity, so differences
    // between levels stay finite.
    double toDb (double v)  { return 20.0 * std::log10 (juce::jmax (v, 1.0e-12)); }

    /** Input and output levels per channel over the last quarter of a run, in dB. */
    struct Levels
    {
        // Indexed by channel, with one entry per channel of the run.
        std::vector<double> input, output;
    };

    /** A compressor prepared at 48 kHz on the shared transport, with T −20, R 0.5, knee 0. */
    class CompressorTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Comes before the set calls below: with a shared rate of zero the processor ignores
            // parameter changes, and the threshold and knee would keep their defaults.
            compressor.shared->deviceSetup.sampleRate = sampleRate;
            compressor.setPlayHead (&compressor.shared->playHead);
            compressor.prepareToPlay (sampleRate, blockSize);
            // With the default ratio of 0.5 this gives the figures used throughout: a signal at
            // -10 dB is 10 dB over, is turned down by 5 dB and comes out at -15 dB.
            set (P::thresholdIndex, -20.0f);
            set (P::kneeIndex, 0.0f);
        }

        // Some tests stop the transport or change its tempo and time signature, so it is put back
        // to playing at 120 BPM while the compressor still exists.
        void TearDown() override
        {
            compressor.shared->playHead.setPosition (playing());
        }

        static juce::AudioPlayHead::PositionInfo playing (bool isPlaying = true)
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setIsPlaying (isPlaying);
            position.setBpm (120.0);
            return position;
        }

        MidiParam& parameter (P index)        { return compressor.getEffectParameter (index); }
        // Takes the value in the parameter's own unit, such as dB, ms or percent, not as a 0 to 1
        // position.
        void set (P index, float value)       { parameter (index).setUnitValue (value); }

        // Processes in place: the block holds the output afterwards, so a test that needs the
        // input has to copy it first.
        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            compressor.processBlock (block, midi);
        }

        /** Runs a steady signal for seconds in blocks and measures its last quarter. */
        Levels run (const Signal& signal, int channels = 2, double seconds = 1.0)
        {
            // The length is rounded up to whole blocks: one second is 48000 samples, which takes
            // 94 blocks or 48128 samples. Runs need at least 2048 samples, about 43 ms, so that
            // the last quarter is sure to contain the start of a block; otherwise measured could
            // stay zero and the division below would fail.
            const auto total = (int) (seconds * sampleRate);
            Levels levels { std::vector<double> ((size_t) channels), std::vector<double> ((size_t) channels) };
            std::vector<double> in ((size_t) channels), out ((size_t) channels);
            int measured = 0;

            for (int start = 0; start < total; start += blockSize)
            {
                juce::AudioBuffer<float> block (channels, blockSize);

                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (c, i, signal (c, clock + i));

                // Kept because process overwrites the block, and the input level is measured from
                // the same samples as the output.
                const auto input = block;
                process (block);
                // Advances past the end of this run as well, so a following run continues the sine
                // at the right phase instead of jumping back to its start.
                clock += blockSize;

                // Leaves out the blocks in which attack, release and gain ramps are still moving.
                // In a one-second run measuring starts at sample 36352, the first block start at
                // or after 36000.
                if (start < total * 3 / 4)
                    continue;

                measured += blockSize;

                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < blockSize; ++i)
                    {
                        in[(size_t) c] += juce::square ((double) input.getSample (c, i));
                        out[(size_t) c] += juce::square ((double) block.getSample (c, i));
                    }
            }

            for (size_t c = 0; c < (size_t) channels; ++c)
            {
                // Divides by the samples actually measured, not by a quarter of the nominal
                // length, since block rounding makes the two differ.
                levels.input[c] = toDb (std::sqrt (in[c] / measured));
                levels.output[c] = toDb (std::sqrt (out[c] / measured));
            }

            return levels;
        }

        CompressorProcessor compressor;
        // Position in the signal in samples, shared by all runs of a test. It starts at zero in
        // each test because GoogleTest builds a new fixture for each one.
        int clock = 0;
    };
}

//==============================================================================
TEST_F (CompressorTest, ParametersBusesAndFactory)
{
    auto effect = createInternalEffect (37);
    // An assertion that ends the test, since the lines below dereference the pointer.
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->getName(), "Compressor");
    ASSERT_EQ (effect->getParameters().size(), 23);

    // One row per parameter, 23 in all, with the range and the default of a newly made effect.
    // Rows are looked up by index and not by name, because two parameters are both called "Auto".
    const struct { P index; const char* name; const char* units; float start, end, value; } table[] = {
        { P::preGainIndex,        "Pre",             "dB",   0.0f,    20.0f,    0.0f },
        { P::thresholdIndex,      "Threshold",       "dB",   -48.0f,  0.0f,     -15.0f },
        { P::ratioIndex,          "Ratio",           "",     0.0f,    1.0f,     0.5f },
        { P::attackIndex,         "Attack",          "ms",   0.01f,   400.0f,   1.0f },
        { P::releaseIndex,        "Release",         "ms",   0.1f,    5000.0f,  10.0f },
        { P::kneeIndex,           "Knee",            "",     0.0f,    1.0f,     0.5f },
        { P::lookaheadIndex,      "Lookahead",       "ms",   0.0f,    10.0f,    0.0f },
        { P::windowIndex,         "Window",          "Samp", 1.0f,    1000.0f,  256.0f },
        { P::postGainIndex,       "Post",            "dB",   0.0f,    24.0f,    0.0f },
        { P::autoMakeupIndex,     "Auto",            "",     0.0f,    1.0f,     0.0f },
        { P::sidechainIndex,      "Sidechain",       "",     0.0f,    1.0f,     0.0f },
        { P::midSideModeIndex,    "Mid Side Mode",   "",     0.0f,    4.0f,     0.0f },
        { P::stereoLinkIndex,     "Stereo Link",     "%",    0.0f,    100.0f,   0.0f },
        { P::autoReleaseIndex,    "Auto",            "",     0.0f,    1.0f,     0.0f },
        { P::feedbackModeIndex,   "Feedback",        "",     0.0f,    1.0f,     0.0f },
        { P::usePeakIndex,        "Peak",            "",     0.0f,    1.0f,     0.0f },
        { P::softClipIndex,       "Soft Clip",       "%",    0.0f,    100.0f,   0.0f },
        { P::saturationIndex,     "Saturation",      "%",    0.0f,    100.0f,   0.0f },
        { P::tanhSaturationIndex, "TanH Saturation", "%",    0.0f,    100.0f,   0.0f },
        { P::filterEnabledIndex,  "Enabled",         "",     0.0f,    1.0f,     1.0f },
        { P::filterFreqIndex,     "Freq",            "Hz",   20.0f,   20000.0f, 8000.1f },
        { P::filterResIndex,      "Res",             "",     0.1f,    2.0f,     1.0f },
        { P::mixIndex,            "Mix",             "%",    0.0f,    100.0f,   100.0f },
    };

    // Casting to a reference throws if the factory built another type, which GoogleTest reports as
    // a failure. The fixture's own compressor can't be used here, as its threshold and knee have
    // already been changed.
    auto& fresh = dynamic_cast<CompressorProcessor&> (*effect);

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        auto& p = fresh.getEffectParameter (row.index);
        EXPECT_EQ (p.getName (100), row.name);
        EXPECT_EQ (p.getUnits(), row.units);
        EXPECT_NEAR (p.getNormalisableRange().start, row.start, 1.0e-6f);
        EXPECT_NEAR (p.getNormalisableRange().end, row.end, 1.0e-3f);
        // The tolerance grows with the value because a float gets coarser: it is 0.001 for small
        // defaults but 0.008 for 8000.1 Hz.
        EXPECT_NEAR (p.getUnitValue(), row.value, std::max (1.0e-3f, 1.0e-6f * std::abs (row.value)));
    }

    // A skew below 1 gives short times more of the control's travel, which a range from 0.01 to
    // 400 ms needs.
    EXPECT_FLOAT_EQ (fresh.getEffectParameter (P::attackIndex).getNormalisableRange().skew, 0.1f);
    // Compares pointers, not values: both parameters have to share one value object, so that a
    // change through either is seen by the other. The next check asks the same of the detector
    // filter's frequency.
    EXPECT_EQ (fresh.getEffectParameter (P::mixIndex).getValueObject(), fresh.mixParam.getValueObject());
    EXPECT_EQ (fresh.getEffectParameter (P::filterFreqIndex).getValueObject(), fresh.filterStage.getEffectParameter (AutoFilterProcessor::freqIndex).getValueObject());

    // The three shapers start switched off, so their amount has no effect until the switch is set
    // as well; the threshold starts switched on.
    for (const auto index : { P::softClipIndex, P::saturationIndex, P::tanhSaturationIndex })
        EXPECT_FALSE (fresh.getEffectParameter (index).getValueObject()->isSwitchedOn());

    EXPECT_TRUE (fresh.getEffectParameter (P::thresholdIndex).getValueObject()->isSwitchedOn());

    // Buses "In", "Out" and "Sidechain"; main buses of 2 to 4 channels.
    EXPECT_EQ (fresh.getBus (true, 0)->getName(), "In");
    EXPECT_EQ (fresh.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (fresh.getBus (false, 0)->getName(), "Out");

    // The layout names just the main buses, so the side-chain bus may be missing. Mono and five
    // channels lie just outside the accepted range on either side.
    for (const auto channels : { 1, 2, 3, 4, 5 })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::discreteChannels (channels));
        layout.outputBuses.add (juce::AudioChannelSet::discreteChannels (channels));
        EXPECT_EQ (fresh.isBusesLayoutSupported (layout), channels >= 2 && channels <= 4) << channels;
    }
}

TEST_F (CompressorTest, GainComputerByModeAndKnee)
{
    // The gain is signed, negative turning the signal down. At ratio 0.5, 10 dB from the threshold
    // gives 5 dB: mode 0 lowers what is above, mode 1 raises what is below, mode 2 lowers what is
    // below and mode 3 raises what is above. The unknown mode 7 leaves the level alone. Inside the
    // knee, -10 dB gives 0.5 × (10 + 12)² / (4 × 12) = 5.04167 dB.
    const struct { int mode; float knee, levelDb, gainDb; } cases[] = {
        { 0, 0.0f, -10.0f, -5.0f }, { 0, 0.0f, -30.0f, 0.0f },
        { 1, 0.0f, -30.0f, 5.0f },  { 1, 0.0f, -10.0f, 0.0f },
        { 2, 0.0f, -30.0f, -5.0f }, { 2, 0.0f, -10.0f, 0.0f },
        { 3, 0.0f, -10.0f, 5.0f },  { 3, 0.0f, -30.0f, 0.0f },
        { 7, 0.0f, -10.0f, 0.0f },
        // K 0.5: half-width 12 dB, a reduction of R × 12 / 4 at T, the hard-knee values at the
        // ends and from 11.9 dB on.
        { 0, 0.5f, -20.0f, -1.5f }, { 0, 0.5f, -8.0f, -6.0f }, { 0, 0.5f, -32.0f, 0.0f },
        { 0, 0.5f, -8.1f, -5.95f }, { 0, 0.5f, -10.0f, -5.04167f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << " knee " << c.knee << " at " << c.levelDb);
        compressor.setCompressorMode (c.mode);
        // Written straight to the atomic, past the "Knee" parameter, which the fixture has left at
        // 0.
        compressor.knee = c.knee;
        // The function takes a linear level, so the table's dB values are converted first.
        EXPECT_NEAR (compressor.getGainReductionDb (juce::Decibels::decibelsToGain (c.levelDb)), c.gainDb, 1.0e-3f);
    }
}

// Sets the knee through its parameter and asks for no curve rebuild, so the new value has to reach
// the gain computer by itself.
TEST_F (CompressorTest, KneeTakesEffectWithoutAPanel)
{
    set (P::kneeIndex, 0.5f);
    EXPECT_FLOAT_EQ (compressor.knee.load(), 0.5f);
    EXPECT_NEAR (compressor.getGainReductionDb (juce::Decibels::decibelsToGain (-20.0f)), -1.5f, 1.0e-3f);
}

TEST_F (CompressorTest, TransferCurveHasAllHundredPoints)
{
    // The rebuild does its work only while this flag is set, and clears it when done.
    compressor.curveNeedsRebuild = true;
    compressor.rebuildTransferCurve();
    EXPECT_FALSE (compressor.curveNeedsRebuild.load());

    std::vector<juce::Point<float>> points;

    // The iterator gives one element per path point, with the point's position in x1 and y1.
    for (juce::Path::Iterator it (compressor.curvePath); it.next();)
        points.push_back ({ it.x1, it.y1 });

    // Two leading points plus 100 curve points. The x of a curve point is its number from 0 to 99,
    // covering -60 to 0 dB in steps of 60 / 99 dB, and y is the output level with its sign turned,
    // so 0 dB lies at the top.
    ASSERT_EQ (points.size(), 102u);
    EXPECT_EQ (points[0], juce::Point<float> (0.0f, 0.0f));
    // The first two points are opposite corners of the 100 by 60 area, which keeps the path's
    // bounds the same whatever the curve does.
    EXPECT_EQ (points[1], juce::Point<float> (100.0f, 60.0f));
    EXPECT_NEAR (points[2].y, 60.0f, 1.0e-3f);                 // −60 dB in, below threshold
    EXPECT_NEAR (points.back().x, 99.0f, 1.0e-6f);
    EXPECT_NEAR (points.back().y, 10.0f, 1.0e-3f);             // 0 dB in, −10 dB out
}

TEST_F (CompressorTest, SteepUpwardExpansionEndsTheCurveAtZeroDbOut)
{
    // Mode 3 at T -20 and ratio 3 gives out = 4 × in + 60: 0 dB at -15 dB in, between points
    // 74 (-15.15 dB in, -0.61 out) and 75 (-14.55 dB in, +1.82 out).
    compressor.setCompressorMode (CompressorProcessor::upwardExpansion);
    // Lies above the parameter's upper limit of 1, so it is written directly; the rebuild takes it
    // as it is.
    compressor.ratio = 3.0f;
    compressor.rebuildTransferCurve();

    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (compressor.curvePath); it.next();)
        points.push_back ({ it.x1, it.y1 });

    // Points 0 to 74 are kept and those from 75 on, which would lie above 0 dB, are left out: 75
    // curve points after the two corners.
    ASSERT_EQ (points.size(), 2u + 75u);
    EXPECT_EQ (points.back().x, 74.0f);
    // Point 74 is at -60 + 74 × 60 / 99 = -15.1515 dB in, which gives 4 × -15.1515 + 60 = -0.606
    // dB out.
    EXPECT_NEAR (points.back().y, 0.606f, 1.0e-3f);
    // Although the curve stops early, the bounds still span the full area because of the two
    // corner points.
    EXPECT_EQ (compressor.curvePath.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 60.0f));
}

TEST_F (CompressorTest, FullKneeBlendsUpToItsEdgeAndNotOnIt)
{
    // K 1: the blend within 24 - 0.1 dB of the threshold, the hard-knee value from there on.
    compressor.knee = 1.0f;
    // The returned curve is a snapshot: changing the knee afterwards doesn't alter it, so soft and
    // hard can be compared side by side.
    const auto soft = compressor.currentCurve();
    compressor.knee = 0.0f;
    const auto hard = compressor.currentCurve();

    // The threshold is -20 dB, so the blend reaches 23.9 dB to either side: -43.8 and 3.8 dB are
    // 23.8 away and blended, -43.9 and 3.9 dB are on the limit and not.
    const struct { float levelDb; bool blended; } cases[] = {
        { -20.0f, true }, { -43.8f, true }, { 3.8f, true },
        { -43.9f, false }, { 3.9f, false }, { -50.0f, false }, { 10.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.levelDb);
        // Exact inequality is needed, since near the edge the two curves almost meet: at -43.8 dB
        // the blend amounts to 0.5 × 0.2² / 96, about 0.0002 dB.
        EXPECT_EQ (soft.reductionAtDb (c.levelDb) != hard.reductionAtDb (c.levelDb), c.blended);
    }

    // The reduction is positive here, the opposite sign to getGainReductionDb.
    EXPECT_NEAR (soft.reductionAtDb (-20.0f), 3.0f, 1.0e-4f);     // a quarter of R × 24 at T
}

TEST_F (CompressorTest, CurveIsNotRebuiltUntilAskedFor)
{
    // Clears the rebuild request left by the fixture's parameter changes, so the second call below
    // finds nothing to do.
    compressor.rebuildTransferCurve();
    const auto built = compressor.curvePath;

    // Settings written past the mode setter and the parameters ask for nothing, so the curve
    // and the knee the rebuild would read from "Knee" stay as they are.
    compressor.compressorMode = CompressorProcessor::upwardExpansion;
    compressor.ratio = 3.0f;
    compressor.knee = 0.7f;
    compressor.rebuildTransferCurve();

    EXPECT_EQ (compressor.curvePath, built);
    EXPECT_EQ (compressor.knee.load(), 0.7f);
}

//==============================================================================
// With a one-sample window and the detector filter off, the detector level is |x| itself, so
// the envelope shows the attack and release time constants directly: 1 − 1/e of a step after
// the attack time, 1/e of it after the release time.
TEST_F (CompressorTest, EnvelopeFollowsTheAttackAndReleaseTimes)
{
    constexpr int longBlock = 8192;
    // A one-sample window removes the averaging, and the next line removes the filter; either
    // would add its own delay to the measured times.
    set (P::windowIndex, 1.0f);
    set (P::filterEnabledIndex, 0.0f);

    const struct { float attackMs, releaseMs; bool autoRelease; double expectedReleaseMs; } cases[] = {
        { 1.0f, 10.0f, false, 10.0 }, { 10.0f, 50.0f, false, 50.0 }, { 0.5f, 200.0f, false, 200.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.attackMs << " ms / " << c.releaseMs << " ms");
        set (P::attackIndex, c.attackMs);
        set (P::releaseIndex, c.releaseMs);
        set (P::autoReleaseIndex, c.autoRelease ? 1.0f : 0.0f);
        // Prepared anew for each row, with blocks far longer than the fixture's.
        compressor.prepareToPlay (sampleRate, longBlock);

        juce::AudioBuffer<float> silence (2, longBlock);
        silence.clear();
        // Silence brings the envelope down to zero, so the step that follows starts from a known
        // level.
        process (silence);

        const auto attackSamples = (int) std::lround (c.attackMs * 0.001 * sampleRate);
        // The block is exactly one attack time long, 48 samples for 1 ms. detectorLevel read after
        // it is therefore the envelope one time constant into the step, 0.632.
        juce::AudioBuffer<float> step (2, attackSamples);
        std::fill (step.getWritePointer (0), step.getWritePointer (0) + attackSamples, 1.0f);
        std::fill (step.getWritePointer (1), step.getWritePointer (1) + attackSamples, 1.0f);
        process (step);
        EXPECT_NEAR (compressor.detectorLevel[0].load(), 1.0 - std::exp (-1.0), 0.01);

        // Settle at the step's level, then let go within the same block.
        const auto releaseSamples = (int) std::lround (c.expectedReleaseMs * 0.001 * sampleRate);
        // The 4000 samples at full level are more than eight time constants of the longest attack
        // here, 480 samples, so the envelope has practically reached 1 before the fall. The block
        // then ends one release time later, at 0.368.
        juce::AudioBuffer<float> fall (2, 4000 + releaseSamples);
        fall.clear();

        for (int ch = 0; ch < 2; ++ch)
            std::fill (fall.getWritePointer (ch), fall.getWritePointer (ch) + 4000, 1.0f);

        process (fall);
        // Reads the right channel, where the attack check reads the left, so both detectors are
        // covered.
        EXPECT_NEAR (compressor.detectorLevel[1].load(), std::exp (-1.0), 0.01);
    }
}

// Automatic release replaces a 5 s release by 20 ms × peak / RMS: after a drop to a steady
// lower level the envelope follows within tens of milliseconds.
TEST_F (CompressorTest, AutoReleaseShortensALongRelease)
{
    set (P::filterEnabledIndex, 0.0f);
    set (P::releaseIndex, 5000.0f);
    const auto envelopeAfterRelease = [this] (bool autoRelease)
    {
        set (P::autoReleaseIndex, autoRelease ? 1.0f : 0.0f);
        compressor.prepareToPlay (sampleRate, 8192);
        juce::AudioBuffer<float> fall (2, 8192);

        // After 4000 samples the level falls to a tenth and stays there for 4192 samples, about 87
        // ms. A 5 s release barely moves in that time, from 0.5 to about 0.49. A 20 ms one,
        // reached once peak and RMS of the steady part agree, passes more than four time constants
        // and ends near 0.056.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 8192; ++i)
                fall.setSample (ch, i, i < 4000 ? 0.5f : 0.05f);

        // Once to settle the pre-gain ramp, then measured.
        for (int run = 0; run < 2; ++run)
        {
            // A fresh copy for each pass, because processing overwrites the block.
            auto block = fall;
            process (block);
        }

        return compressor.detectorLevel[0].load();
    };

    EXPECT_GT (envelopeAfterRelease (false), 0.4f);
    EXPECT_LT (envelopeAfterRelease (true), 0.1f);
}

//==============================================================================
TEST_F (CompressorTest, SteadySineSettlesAtTheComputedLevel)
{
    // The tone is 10 dB over the threshold, which at ratio 0.5 costs 5 dB. The tolerance leaves
    // room for the ripple of the detector over each cycle.
    const auto levels = run (sine (1000.0, -10.0), 2, 1.5);

    for (int c = 0; c < 2; ++c)
    {
        EXPECT_NEAR (levels.input[(size_t) c], -10.0, 0.05);
        EXPECT_NEAR (levels.output[(size_t) c], -15.0, 0.5) << c;
    }
}

TEST_F (CompressorTest, LookaheadIsReportedAndActsAheadOfTheSound)
{
    set (P::lookaheadIndex, 10.0f);
    // 10 ms at 48 kHz are 480 samples.
    EXPECT_EQ (compressor.getLatencySamples(), 480);

    // A short window and the shortest attack let the gain fall well within the 480 samples of
    // look-ahead.
    set (P::windowIndex, 16.0f);
    set (P::attackIndex, 0.01f);

    // A quiet carrier, then a loud burst from sample `burst` on.
    const auto burst = 60 * blockSize;
    std::vector<float> output;

    // Runs four blocks past the burst's start, enough for the delayed burst to reach the output.
    // The signal is a constant and not a tone, so a single output sample shows the gain directly.
    for (int start = 0; start < 64 * blockSize; start += blockSize)
    {
        juce::AudioBuffer<float> piece (2, blockSize);

        for (int i = 0; i < blockSize; ++i)
            for (int c = 0; c < 2; ++c)
                piece.setSample (c, i, start + i < burst ? 0.01f : 1.0f);

        process (piece);

        for (int i = 0; i < blockSize; ++i)
            output.push_back (piece.getSample (0, i));
    }

    // Before the burst the carrier passes at its makeup-settled level; in the 480 samples
    // before the burst reaches the output, the gain is already down.
    const auto before = output[(size_t) (burst - 10)];
    // Still the quiet carrier, as the burst comes out only at burst + 480. The burst at 0 dB is 20
    // dB over and calls for 10 dB of reduction, so the carrier should drop from 0.01 to about
    // 0.003.
    const auto ahead = output[(size_t) (burst + 400)];
    EXPECT_NEAR (before, 0.01f, 1.0e-3f);
    EXPECT_LT (toDb (ahead / 0.01f), -6.0);
    // The burst itself, also turned down by about 10 dB, to roughly 0.3.
    EXPECT_GT (output[(size_t) (burst + 481)], 0.1f);
}

TEST_F (CompressorTest, ImpulseIsDelayedByTheLookahead)
{
    set (P::lookaheadIndex, 10.0f);
    // At ratio 0 the gain doesn't depend on the level, so the impulses keep their height and the
    // delay is what's left to see.
    set (P::ratioIndex, 0.0f);

    // The make-up ramp first settles at unity.
    for (int i = 0; i < 60; ++i)
    {
        juce::AudioBuffer<float> silence (2, blockSize);
        silence.clear();
        process (silence);
    }

    // Two blocks long, so that both impulses at their delayed positions fit, and twice the size
    // the processor was prepared for.
    juce::AudioBuffer<float> block (2, 2 * blockSize);
    block.clear();
    // The two channels get impulses at different positions, so swapped channels or delay lines
    // would show.
    block.setSample (0, 10, 0.5f);
    block.setSample (1, 20, 0.5f);
    process (block);

    const struct { int channel, at; } impulses[] = { { 0, 490 }, { 1, 500 } };

    for (const auto& impulse : impulses)
    {
        const auto* samples = block.getReadPointer (impulse.channel);
        // Compares magnitudes, so a negative peak would be found too, and would then fail the
        // signed check below.
        const auto peak = std::max_element (samples, samples + block.getNumSamples(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_EQ (peak - samples, impulse.at) << impulse.channel;
        EXPECT_NEAR (*peak, 0.5f, 1.0e-4f);
    }
}

//==============================================================================
TEST_F (CompressorTest, SidechainStereoLinkAndMidSideRouting)
{
    // Side chain on: with four channels the loud pair on 2/3 pulls the quiet main pair down;
    // with two channels the main pair itself is detected.
    set (P::sidechainIndex, 1.0f);
    // The main pair at -30 dB is below the threshold and would pass unchanged by itself, so a drop
    // can come only from channels 2 and 3, which are 20 dB over. The channel list is given in full
    // because sine sounds on 0 and 1 by default.
    const auto keyed = run ([] (int c, int t) { return sine (1000.0, c < 2 ? -30.0 : 0.0, { 0, 1, 2, 3 }) (c, t); }, 4);
    EXPECT_LT (keyed.output[0] - keyed.input[0], -6.0);
    EXPECT_LT (keyed.output[1] - keyed.input[1], -6.0);

    // The side-chain is still switched on here; without channels 2 and 3 the usual -15 dB has to
    // come out.
    const auto twoChannels = run (sine (1000.0, -10.0), 2);
    EXPECT_NEAR (twoChannels.output[0], -15.0, 0.5);

    set (P::sidechainIndex, 0.0f);
    const auto unkeyed = run ([] (int c, int t) { return sine (1000.0, c < 2 ? -30.0 : 0.0, { 0, 1, 2, 3 }) (c, t); }, 4);
    EXPECT_NEAR (unkeyed.output[0] - unkeyed.input[0], 0.0, 0.1);

    // Stereo link: at 0 % a quiet right channel keeps its level beside a loud left one; at 100 %
    // both channels see (L + R) / 2 and get the same gain.
    const auto pair = [] (int c, int t) { return sine (1000.0, c == 0 ? -6.0 : -30.0) (c, t); };
    // Left at -6 dB is 14 dB over and loses about 7 dB, while right at -30 dB is below the
    // threshold.
    const auto independent = run (pair, 2);
    EXPECT_NEAR (independent.output[1] - independent.input[1], 0.0, 0.1);
    EXPECT_LT (independent.output[0] - independent.input[0], -5.0);

    set (P::stereoLinkIndex, 100.0f);
    // Both tones are in phase, so (L + R) / 2 has an RMS of about (0.501 + 0.032) / 2 = 0.266 or
    // -11.5 dB. That is 8.5 dB over and turns both channels down by some 4 dB.
    const auto linked = run (pair, 2);
    EXPECT_NEAR (linked.output[1] - linked.input[1], linked.output[0] - linked.input[0], 0.1);
    EXPECT_LT (linked.output[1] - linked.input[1], -2.0);
}

TEST_F (CompressorTest, MidSideCompressesOnlyTheMid)
{
    compressor.midSideMode = true;
    compressor.midRouting = CompressorProcessor::byMidDetector;
    compressor.sideRouting = CompressorProcessor::notCompressed;
    // The delay shifts the output against the input, but energies of steady tones don't depend on
    // it, so the comparison below still holds.
    set (P::lookaheadIndex, 5.0f);

    // Left = mid + side tone, right = mid − side tone.
    const auto mid = sine (1000.0, -10.0), side = sine (3000.0, -10.0);
    const auto signal = [&] (int c, int t) { return mid (0, t) + (c == 0 ? 1.0f : -1.0f) * side (0, t); };

    // Measure mid and side of the output through the left and right runs of a two-channel run.
    const auto total = (int) sampleRate;
    double midIn = 0.0, midOut = 0.0, sideIn = 0.0, sideOut = 0.0;

    for (int start = 0; start < total; start += blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int i = 0; i < blockSize; ++i)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, signal (c, start + i));

        process (block);

        // Leaves the first half second out, while the gain settles.
        if (start < total / 2)
            continue;

        for (int i = 0; i < blockSize; ++i)
        {
            midIn += juce::square ((double) mid (0, start + i));
            sideIn += juce::square ((double) side (0, start + i));
            // Half the sum undoes the encoding: ((mid + side) + (mid - side)) / 2 = mid. Half the
            // difference gives the side in the same way.
            midOut += juce::square (0.5 * (block.getSample (0, i) + block.getSample (1, i)));
            sideOut += juce::square (0.5 * (block.getSample (0, i) - block.getSample (1, i)));
        }
    }

    // The sums are energies, so the root turns their ratio into an amplitude ratio before the
    // conversion to dB. The mid at -10 dB loses the usual 5 dB, while the side passes unchanged.
    EXPECT_NEAR (toDb (std::sqrt (midOut / midIn)), -5.0, 0.6);
    EXPECT_NEAR (toDb (std::sqrt (sideOut / sideIn)), 0.0, 0.2);
}

//==============================================================================
TEST_F (CompressorTest, AutoMakeupRestoresTheInputLevelGradually)
{
    set (P::autoMakeupIndex, 1.0f);
    // Measures from 0.16 s on, when the make-up gain has hardly begun to rise and the output is
    // still near the compressed -15 dB.
    const auto early = run (sine (1000.0, -10.0), 2, 0.2);
    EXPECT_LT (early.output[0], -13.0);

    // Continues with the same compressor, so the make-up gain goes on from where the first run
    // left it.
    const auto settled = run (sine (1000.0, -10.0), 2, 2.0);

    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR (settled.output[(size_t) c], settled.input[(size_t) c], 0.3) << c;
}

TEST_F (CompressorTest, SoftClipShapesOnlyWhileSwitchedOn)
{
    // Takes the compression out, so a change in level comes from the shaper.
    set (P::ratioIndex, 0.0f);
    set (P::softClipIndex, 100.0f);

    // At full amount 0.5 becomes 1.5 × 0.5 - 0.5 × 0.5³ = 0.6875, louder than the input, and
    // inputs of ±2 are held at ±1. The last row leaves the amount at 100 % and changes just the
    // switch.
    const struct { bool on; float in, out; } cases[] = {
        { true, 0.5f, 0.6875f }, { true, 2.0f, 1.0f }, { true, -2.0f, -1.0f }, { false, 0.5f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.on << " " << c.in);
        parameter (P::softClipIndex).getValueObject()->setSwitch (c.on);
        // A constant signal has an RMS equal to its magnitude, which gives the shaped value
        // directly. The RMS has no sign, hence the abs in the check.
        const auto levels = run ([&c] (int, int) { return c.in; }, 2, 0.8);
        EXPECT_NEAR (levels.output[0], toDb (std::abs (c.out)), 0.01);
    }
}

TEST_F (CompressorTest, AuditionOutputsTheDetectorSignal)
{
    set (P::filterEnabledIndex, 0.0f);
    // The lowest threshold would turn noise down heavily, and the look-ahead would delay the main
    // path by 480 samples. Matching the input sample by sample therefore shows that neither gain
    // nor delay touches the auditioned signal.
    set (P::thresholdIndex, -48.0f);
    set (P::lookaheadIndex, 10.0f);
    compressor.audition = true;

    auto first = noiseBlock (blockSize, 1, 2);
    process (first);

    auto block = noiseBlock (blockSize, 2, 2);
    const auto input = block;
    process (block);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (block.getSample (c, i), input.getSample (c, i), 1.0e-6f);

    // With the detector filter on, the detector hears less of the high end.
    set (P::filterEnabledIndex, 1.0f);
    set (P::filterFreqIndex, 200.0f);
    auto filtered = sine (5000.0, -10.0);
    // The tone goes in at -10 dB, so the 200 Hz filter has to take off at least 20 dB at 5 kHz.
    EXPECT_LT (run (filtered).output[0], -30.0);
}

//==============================================================================
TEST_F (CompressorTest, NaNBlockIsSilencedAndProcessingResumes)
{
    run (sine (1000.0, -10.0));

    // Covers a bad sample on either channel of a stereo pair, on the main or the side-chain pair
    // of four channels, and on a third channel without side-chain. In each case all channels of
    // the block have to come out silent.
    const struct { int channels, poisoned; bool sidechain; } cases[] = {
        { 2, 0, false }, { 2, 1, false }, { 4, 0, true }, { 4, 2, true }, { 3, 2, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels, NaN on " << c.poisoned);
        set (P::sidechainIndex, c.sidechain ? 1.0f : 0.0f);

        auto block = noiseBlock (blockSize, 3, c.channels);
        // A single bad sample in the middle is enough: the samples before it are silenced as well.
        block.setSample (c.poisoned, 100, std::numeric_limits<float>::quiet_NaN());
        process (block);

        for (int channel = 0; channel < c.channels; ++channel)
            EXPECT_EQ (block.getMagnitude (channel, 0, blockSize), 0.0f);

        // Shows that no NaN has stayed behind in the state carried to the next block; one caught
        // in a filter or running average would otherwise last.
        auto next = noiseBlock (blockSize, 4, c.channels);
        process (next);

        for (int channel = 0; channel < c.channels; ++channel)
            EXPECT_TRUE (std::isfinite (next.getRMSLevel (channel, 0, blockSize)));
    }

    set (P::sidechainIndex, 0.0f);
    // Finite output alone could still be wrong, so the usual level is checked once more after all
    // the bad blocks.
    EXPECT_NEAR (run (sine (1000.0, -10.0)).output[0], -15.0, 0.5);
}

TEST_F (CompressorTest, WindowChangesAndFractionsSettle)
{
    // One cycle of the tone is 48 samples, so a window of 16 sees a third of it and one of 1000
    // about 21 cycles. 256.5 is a length that isn't a whole number of samples.
    const struct { float first, then; } cases[] = { { 256.0f, 256.0f }, { 256.0f, 16.0f }, { 256.5f, 256.5f }, { 16.0f, 1000.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.first << " then " << c.then);
        set (P::windowIndex, c.first);
        run (sine (1000.0, -10.0), 2, 0.5);
        // Changes the window while the detector is full of signal, without preparing again, so the
        // new average has to settle from the old one's state.
        set (P::windowIndex, c.then);
        EXPECT_NEAR (run (sine (1000.0, -10.0), 2, 0.5).output[0], -15.0, 0.5);
    }
}

//==============================================================================
TEST_F (CompressorTest, SettingsRoundTripAndMissingOnesReadZero)
{
    compressor.setCompressorMode (2);
    compressor.midRouting = 1;
    compressor.sideRouting = 0;
    compressor.midSideMode = true;

    juce::ValueTree tree ("state");
    compressor.saveExtraState (tree);

    CompressorProcessor loaded;
    loaded.restoreExtraState (tree);
    EXPECT_EQ (loaded.compressorMode.load(), 2);
    EXPECT_EQ (loaded.midRouting.load(), 1);
    EXPECT_EQ (loaded.sideRouting.load(), 0);
    EXPECT_TRUE (loaded.midSideMode.load());

    // Read back from XML the properties are text.
    auto reread = juce::ValueTree::fromXml (*tree.createXml());
    // Moves the mode away from the saved 2, so the second restore has to bring it back.
    loaded.setCompressorMode (0);
    loaded.restoreExtraState (reread);
    EXPECT_EQ (loaded.compressorMode.load(), 2);
    EXPECT_TRUE (loaded.midSideMode.load());

    // Neither text that isn't a number nor an array can be used as a setting; both have to read as
    // zero, like a property that is absent.
    juce::ValueTree wrongTypes ("state");
    wrongTypes.setProperty ("compressorMode", "loud", nullptr);
    wrongTypes.setProperty ("useMidSideMode", juce::var (juce::Array<juce::var>()), nullptr);

    for (const auto& empty : { juce::ValueTree ("state"), wrongTypes })
    {
        // The processor still holds the settings of the previous restore, so this shows that
        // missing properties overwrite them with zero instead of leaving them.
        loaded.restoreExtraState (empty);
        EXPECT_EQ (loaded.compressorMode.load(), 0);
        EXPECT_EQ (loaded.midRouting.load(), 0);
        EXPECT_EQ (loaded.sideRouting.load(), 0);
        EXPECT_FALSE (loaded.midSideMode.load());
        // A restored mode changes the transfer curve, so each restore has to ask for a rebuild.
        EXPECT_TRUE (loaded.curveNeedsRebuild.load());
    }
}

TEST_F (CompressorTest, HistoriesFillWhilePlayingOnly)
{
    // Empties all the history FIFOs and returns one list per FIFO, input first, so that the next
    // call sees just the values pushed in between.
    const auto drain = [this]
    {
        std::vector<float> values (2000);
        std::vector<std::vector<float>> read;

        for (auto* fifos : { &compressor.inputHistoryFifo, &compressor.outputHistoryFifo, &compressor.gainHistoryFifo })
            for (auto& fifo : *fifos)
                read.emplace_back (values.begin(), values.begin() + fifo.read (values.data(), (int) values.size()));

        return read;
    };

    // The FIFO already holds 500 values after the set-up, before any block has been processed;
    // draining them here keeps them out of the count below.
    EXPECT_EQ (drain().front().size(), 500u);

    compressor.shared->playHead.setPosition (playing (true));
    run (sine (1000.0, -10.0), 2, 0.5);

    for (const auto& history : drain())
    {
        // Half a second at 1000 values a second gives 500, with some room because run rounds up to
        // whole blocks.
        EXPECT_NEAR ((double) history.size(), 500.0, 12.0);
        // History values have a floor of -100, so silence can't put minus infinity into them.
        EXPECT_GE (*std::min_element (history.begin(), history.end()), -100.0f);
    }

    compressor.shared->playHead.setPosition (playing (false));
    run (sine (1000.0, -10.0), 2, 0.2);

    for (const auto& history : drain())
        EXPECT_TRUE (history.empty());
}

TEST_F (CompressorTest, ListenerCallsWithoutASharedRateAreIgnored)
{
    // Simulates a device that has no sample rate yet. The parameter itself takes the new value,
    // but the processor keeps working with the old threshold.
    compressor.shared->deviceSetup.sampleRate = 0.0;
    set (P::thresholdIndex, -30.0f);
    EXPECT_FLOAT_EQ (compressor.thresholdDb.load(), -20.0f);

    compressor.shared->deviceSetup.sampleRate = sampleRate;
    // Preparing reads the parameters again, which picks up the change that was ignored before.
    compressor.prepareToPlay (sampleRate, blockSize);
    EXPECT_FLOAT_EQ (compressor.thresholdDb.load(), -30.0f);
}

//==============================================================================
TEST_F (CompressorTest, BadBlocksAndRatesGiveFiniteOutput)
{
    set (P::lookaheadIndex, 10.0f);
    set (P::softClipIndex, 50.0f);
    parameter (P::softClipIndex).getValueObject()->setSwitch (true);

    // Half a second, 24000 samples; the longest block below goes 100 samples beyond it.
    const auto ringLength = (int) (0.5 * sampleRate);

    // The processor isn't prepared again between the channel counts, so the same state has to cope
    // with one to four channels in turn.
    for (const auto channels : { 1, 2, 3, 4 })
    {
        // An empty block, a single sample, one less than the prepared size, more than twice that
        // size and more than half a second.
        for (const auto length : { 0, 1, 511, 2 * blockSize + 3, ringLength + 100 })
        {
            SCOPED_TRACE (testing::Message() << channels << " channels of " << length);
            auto block = noiseBlock (length, length, channels);
            process (block);

            for (int c = 0; c < channels; ++c)
                EXPECT_TRUE (std::isfinite (block.getMagnitude (c, 0, length)));
        }

        auto infinite = noiseBlock (blockSize, 5, channels);
        // Infinity is treated like NaN: the whole block is silenced on all channels.
        infinite.setSample (0, 3, std::numeric_limits<float>::infinity());
        process (infinite);

        for (int c = 0; c < channels; ++c)
            EXPECT_EQ (infinite.getMagnitude (c, 0, blockSize), 0.0f);
    }

    // Below 1 kHz there is no history, but blocks still come out finite.
    compressor.prepareToPlay (500.0, blockSize);
    std::vector<float> values (2000);
    // Empties the FIFO after preparing, so the count at the end covers just what the slow block
    // pushed.
    compressor.inputHistoryFifo[0].read (values.data(), 2000);
    auto slow = noiseBlock (blockSize, 6, 2);
    process (slow);
    EXPECT_TRUE (std::isfinite (slow.getMagnitude (0, 0, blockSize)));
    EXPECT_EQ (compressor.inputHistoryFifo[0].getNumReady(), 0);
}

TEST_F (CompressorTest, SteadyBlocksAllocateNothing)
{
    set (P::lookaheadIndex, 10.0f);

    for (const auto index : { P::softClipIndex, P::saturationIndex, P::tanhSaturationIndex })
    {
        set (index, 50.0f);
        parameter (index).getValueObject()->setSwitch (true);
    }

    auto blocks = varyingBlocksWithANaN();
    auto sidechained = noiseBlock (blockSize, 7, 4);

    // A first pass before counting, so that anything set up on first use is already in place.
    for (auto& block : blocks)
        process (block);

    for (const auto window : { 16.0f, 256.5f, 1000.0f })
    {
        set (P::windowIndex, window);
        // Built again because the previous pass overwrote the blocks, including their NaN.
        blocks = varyingBlocksWithANaN();
        set (P::sidechainIndex, window > 500.0f ? 1.0f : 0.0f);

        // Created after the parameter changes and the new blocks, so their allocations aren't
        // counted, just those of processing.
        AllocationCounter counter;

        for (auto& block : blocks)
            process (block);

        // Four channels for each window, with the side-chain switched on for the window of 1000
        // samples and off for the other two.
        process (sidechained);
        EXPECT_EQ (counter.getCount(), 0u) << window;
    }
}

TEST_F (CompressorTest, SwitchedOffItPassesBlocksUntouched)
{
    compressor.enabledParam.setUnitValue (0.0f);
    // A setting that would clearly change the noise if the compressor were still working.
    set (P::thresholdIndex, -48.0f);

    auto block = noiseBlock (blockSize, 8, 2);
    const auto input = block;
    juce::MidiBuffer midi;
    // Calls processInternal directly, not the processBlock used by the fixture, and expects
    // bit-identical samples.
    compressor.processInternal (block, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (block.getSample (c, i), input.getSample (c, i));
}

// A time in measures is taken at the shared transport's tempo and time signature.
TEST_F (CompressorTest, TempoSyncedTimesFollowTheTransport)
{
    auto position = playing();
    position.setBpm (90.0);
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 3, 4 });
    // The transport is set before the attack time is written, and no block is processed
    // afterwards, so the time below is worked out at this tempo and signature.
    compressor.shared->playHead.setPosition (position);

    auto& attack = parameter (P::attackIndex);
    attack.setModeRange (ValueModeKind::Beat, juce::NormalisableRange<float> (0.0f, 4.0f), false);
    attack.setBeatQuantisation (1);
    ASSERT_EQ (attack.getUnits(), "meas");

    attack.setUnitValue (0.5f);
    set (P::releaseIndex, 30.0f);

    EXPECT_NEAR (attack.getUnitValue(), 0.5f, 1.0e-6f);
    // Half a measure of 3/4 is 1.5 beats, and at 90 BPM a beat lasts 2/3 s, so the attack is 1000
    // ms.
    EXPECT_NEAR (compressor.attackMs.load(), 0.5 * 3.0 * 60.0 / 90.0 * 1000.0, 0.01);
    // The release still counts in milliseconds: switching the attack to measures leaves the other
    // parameters alone.
    EXPECT_FLOAT_EQ (compressor.releaseMs.load(), 30.0f);
}

TEST_F (CompressorTest, PreparationKeepsTheHostsLayout)
{
    auto layout = compressor.getBusesLayout();
    // Index 0 is the main bus; the side-chain bus keeps its two channels, which the last check
    // confirms.
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::quadraphonic();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::quadraphonic();
    ASSERT_TRUE (compressor.setBusesLayout (layout));

    compressor.prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (compressor.getMainBusNumInputChannels(), 4);
    EXPECT_EQ (compressor.getMainBusNumOutputChannels(), 4);
    EXPECT_EQ (compressor.getBus (true, 1)->getNumberOfChannels(), 2);
}

TEST_F (CompressorTest, HistoryRateSetsThePushPeriodWithinItsRange)
{
    // Histories fill only while the transport plays, so it has to be running for the counts below.
    compressor.shared->playHead.setPosition (playing (true));
    EXPECT_EQ (compressor.historyRate.load(), 1000.0f);

    // Rates are limited to 100 to 2000 per second: 5000 gives the count of 2000, and 10 that of
    // 100. NaN gives 250, the count of the default rate of 1000.
    const struct { float rate; double pushesPerQuarterSecond; } cases[] = {
        { 100.0f, 25.0 }, { 400.0f, 100.0 }, { 2000.0f, 500.0 },
        { 5000.0f, 500.0 }, { 10.0f, 25.0 }, { std::numeric_limits<float>::quiet_NaN(), 250.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        std::vector<float> drained (1000);

        for (auto& fifo : compressor.inputHistoryFifo)
            fifo.read (drained.data(), (int) drained.size());

        compressor.historyRate = c.rate;
        run (sine (1000.0, -10.0), 2, 0.25);
        // run rounds a quarter second up to 24 blocks or 12288 samples, which at 2000 a second
        // makes about 512 values instead of 500; the tolerance of 12 covers that.
        EXPECT_NEAR ((double) compressor.inputHistoryFifo[0].read (drained.data(), (int) drained.size()), c.pushesPerQuarterSecond, 12.0);
    }
}

TEST_F (CompressorTest, ShaperLevelIsTheShareOfThePeakTheShapersMoved)
{
    set (P::ratioIndex, 0.0f);
    EXPECT_EQ (compressor.shaperLevel.load(), 0.0f);

    // The level is the change of the peak relative to the peak before shaping: 2 clipped to 1
    // gives 0.5, and 0.5 lifted to 0.6875 gives 0.1875 / 0.5 = 0.375, counted as positive although
    // the signal got louder. Silence has to give 0 and not the result of dividing zero by zero.
    const struct { P shaper; bool on; float in, level; } cases[] = {
        { P::softClipIndex,   true,  2.0f, 0.5f },                    // clipped to 1
        { P::softClipIndex,   true,  0.5f, 0.375f },                  // lifted to 0.6875
        { P::saturationIndex, true,  0.5f, 1.0f - 1.0f / std::sqrt (1.25f) },
        { P::softClipIndex,   false, 2.0f, 0.0f },                    // switched off
        { P::softClipIndex,   true,  0.0f, 0.0f },                    // silence
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.shaper << " " << c.on << " " << c.in);

        // Switches set by earlier rows stay on, so the other shapers are put out of action by an
        // amount of 0.
        for (auto index : { P::softClipIndex, P::saturationIndex, P::tanhSaturationIndex })
            set (index, index == c.shaper ? 100.0f : 0.0f);

        parameter (c.shaper).getValueObject()->setSwitch (c.on);
        run ([&c] (int, int) { return c.in; }, 2, 0.8);
        EXPECT_NEAR (compressor.shaperLevel.load(), c.level, 1.0e-3f);
    }
}

TEST_F (CompressorTest, ChannelOutputLevelsAreTheDetectionPairsRmsAfterProcessing)
{
    // At "Ratio" 0 the compressor leaves the level alone, so once the make-up gain has glided
    // in the read-out is the input's RMS.
    set (P::ratioIndex, 0.0f);
    run (sine (1000.0, toDb (0.5)));

    for (auto& level : compressor.channelOutputLevels)
        EXPECT_NEAR (level.load(), 0.5f, 0.01f);

    // With the side-chain on the pair is channels 2 and 3: here silent, while 0 and 1 are loud.
    set (P::sidechainIndex, 1.0f);
    run (sine (1000.0, toDb (0.5), { 0, 1 }), 4, 0.2);

    // Exactly zero, as the level follows channels 2 and 3 and not the loud main pair.
    for (auto& level : compressor.channelOutputLevels)
        EXPECT_EQ (level.load(), 0.0f);

    set (P::sidechainIndex, 0.0f);
    auto block = noiseBlock (blockSize, 5, 2);
    // Both channels get a bad value, one NaN and one infinite, so neither read-out may pass it on.
    block.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    block.setSample (1, 20, std::numeric_limits<float>::infinity());
    process (block);

    for (auto& level : compressor.channelOutputLevels)
        EXPECT_TRUE (std::isfinite (level.load()));
}
