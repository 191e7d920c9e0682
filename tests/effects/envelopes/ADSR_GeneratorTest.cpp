/*
 * Checks the envelope generator along its two ways of running: advance, which moves on by a number
 * of samples and returns the level, and applyToBuffer, which multiplies audio by the level sample
 * by sample. The fixture gives each test a fresh generator, and tests with several starting
 * conditions build one per case. A typical test sets times and sustain, opens the gate with
 * trigger, runs to a stage and reads stage, position and level. Expected figures follow from
 * elapsed time at 44100 Hz. Tempo comes from a play head in shared data, so the test that changes
 * it saves the position first.
 */
#include "effects/envelopes/ADSR_Generator.h"

#include "appdata/MySharedData.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    // At 44100 Hz this is about 1.451 ms, so a 10 ms stage needs 6.89 blocks and ends inside the
    // seventh, which exercises the overshoot handling.
    constexpr int blockSize = 64;

    struct AdsrFixture : ::testing::Test
    {
        ADSR_Generator adsr;

        // Times are in milliseconds. The slopes are not touched: the stages are straight because a
        // new generator starts with its slope controls at the centre. Calling updateFromParameters
        // takes the times over at once, without waiting for a message to be delivered.
        void straightStages (float attack, float decay, float release)
        {
            adsr.attackParam.setUnitValue (attack);
            adsr.decayParam.setUnitValue (decay);
            adsr.releaseParam.setUnitValue (release);
            adsr.updateFromParameters();
        }

        juce::AudioBuffer<float> constantBlock (int numSamples, int channels = 2)
        {
            // The channels are filled with 1.0, so after applyToBuffer each sample is the
            // envelope's gain itself and can be compared directly.
            juce::AudioBuffer<float> block (channels, numSamples);

            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::fill (block.getWritePointer (c), 1.0f, numSamples);

            return block;
        }
    };
}

TEST_F (AdsrFixture, NewEnvelopeHasItsInitialTimesAndDefaults)
{
    EXPECT_DOUBLE_EQ (adsr.getSampleRate(), 44100.0);
    EXPECT_NEAR (adsr.getAttackTime(), 0.1, 1e-6);
    EXPECT_NEAR (adsr.getDecayTime(), 0.2, 1e-6);
    EXPECT_DOUBLE_EQ (adsr.getSustainLevel(), 1.0);
    EXPECT_NEAR (adsr.getReleaseTime(), 50.0, 1e-4);
    EXPECT_EQ (adsr.getStage(), AdsrStage::Idle);

    // These defaults are normalised control positions from 0 to 1, not milliseconds or decibels,
    // so they are not comparable with the times above.
    EXPECT_NEAR (adsr.attackParam.getDefaultValue(), 0.05f, 1e-6f);
    EXPECT_NEAR (adsr.decayParam.getDefaultValue(), 0.1f, 1e-6f);
    EXPECT_NEAR (adsr.sustainParam.getDefaultValue(), 1.0f, 1e-6f);
    EXPECT_NEAR (adsr.releaseParam.getDefaultValue(), 0.3f, 1e-6f);
    EXPECT_NEAR (adsr.attackSlopeParam.getDefaultValue(), 0.3f, 1e-6f);
    EXPECT_NEAR (adsr.decaySlopeParam.getDefaultValue(), 0.7f, 1e-6f);
    EXPECT_NEAR (adsr.releaseSlopeParam.getDefaultValue(), 0.7f, 1e-6f);

    // "Sustain" spans -80..0 dB with -12 dB at the centre of the control.
    adsr.sustainParam.setValue (0.5f);
    EXPECT_NEAR (adsr.sustainParam.getUnitValue(), -12.0f, 0.01f);
    EXPECT_EQ (adsr.sustainParam.getUnits(), "dB");

    // The slopes start at 0.5 although their defaults are 0.3 and 0.7. The tests that expect
    // linear ramps depend on this starting position.
    for (auto* slope : { &adsr.attackSlopeParam, &adsr.decaySlopeParam, &adsr.releaseSlopeParam })
        EXPECT_FLOAT_EQ (slope->getProportion(), 0.5f);   // straight curves
}

TEST_F (AdsrFixture, BlockPathRunsAttackDecayToSustainByElapsedTime)
{
    straightStages (10.0f, 10.0f, 20.0f);
    adsr.sustainParam.setUnitValue (-6.0f);

    // Milliseconds per block, about 1.451. It is computed in float and then widened, so the bounds
    // below carry float rounding.
    const auto blockMs = (double) (float) (blockSize * 1000.0f / 44100.0f);
    adsr.trigger (true);

    // The attack rises in a straight line.
    const auto first = adsr.advance (blockSize);
    // One block of a 10 ms linear attack gives 1.451 / 10, a level of about 0.145.
    EXPECT_NEAR (first, blockMs / 10.0, 1e-3);
    EXPECT_EQ (adsr.getStage(), AdsrStage::Attack);

    while (adsr.getStage() == AdsrStage::Attack)
        adsr.advance (blockSize);

    // The overshoot past the attack's end is kept as the decay's position.
    EXPECT_EQ (adsr.getStage(), AdsrStage::Decay);
    // Seven blocks cover 10.159 ms, so the decay begins at about 0.159 ms. A position reset to
    // zero would lose that time and make the envelope drift with block size.
    EXPECT_LT (adsr.getStagePosition(), blockMs);
    EXPECT_GT (adsr.getStagePosition(), 0.0);

    const auto sustain = adsr.getSustainLevel();
    int blocks = 0;

    // From 0.159 ms it takes seven more blocks to pass 10 ms, ending at about 10.317 ms.
    while (adsr.getStagePosition() < 10.0)
    {
        adsr.advance (blockSize);
        ++blocks;
    }

    EXPECT_NEAR (adsr.getLevel(), sustain, 1e-6);
    // The level is already at sustain, but the stage changes only on the following advance. Code
    // that watches the stage sees the end of the decay one call late.
    EXPECT_EQ (adsr.getStage(), AdsrStage::Decay);
    adsr.advance (blockSize);
    EXPECT_EQ (adsr.getStage(), AdsrStage::Sustain);
    EXPECT_NEAR (adsr.getLevel(), sustain, 1e-6);
    EXPECT_GT (blocks, 5);

    // A release ends idle once its time has passed.
    adsr.release (true);
    EXPECT_EQ (adsr.getStage(), AdsrStage::Release);
    // 20 / 1.451 is 13.78, rounded up to 14. The loop makes one call more, leaving room for a
    // stage change that comes a call after the time is up.
    const auto releaseBlocks = (int) std::ceil (20.0 / blockMs);

    for (int i = 0; i < releaseBlocks + 1; ++i)
        adsr.advance (blockSize);

    EXPECT_EQ (adsr.getStage(), AdsrStage::Idle);
    EXPECT_FALSE (adsr.getGate());
    EXPECT_EQ (adsr.getLevel(), 0.0f);
}

TEST_F (AdsrFixture, WithoutDecayTheAttackGoesStraightToSustain)
{
    straightStages (5.0f, 100.0f, 20.0f);
    // At -100 dB and below the sustain is silence, not the tiny gain the formula would give.
    adsr.sustainParam.setFullRange (-120.0f, 0.0f);
    // The control normally stops at -80 dB, so both ranges are widened before -100 dB can be set.
    adsr.sustainParam.setRange (-120.0f, 0.0f);
    adsr.sustainParam.setUnitValue (-100.0f);
    adsr.updateFromParameters();
    EXPECT_EQ (adsr.getSustainLevel(), 0.0);

    adsr.setSustainInPercent();
    adsr.sustainParam.setUnitValue (50.0f);
    adsr.setDecayEnabled (false);
    adsr.trigger (true);

    float lastAttackLevel = 0.0f;

    while (adsr.getStage() == AdsrStage::Attack)
    {
        // Read before each advance, so it ends as the level just before the step that left the
        // attack. After three blocks, 4.35 of 5 ms have passed and the level is about 0.87. Being
        // above the 0.5 sustain, it shows that the attack climbs past sustain and is not cut off
        // there.
        lastAttackLevel = adsr.getLevel();
        adsr.advance (blockSize);
    }

    EXPECT_GT (lastAttackLevel, 0.6f);
    EXPECT_EQ (adsr.getStage(), AdsrStage::Sustain);
    EXPECT_FLOAT_EQ (adsr.getLevel(), 0.5f);
}

TEST_F (AdsrFixture, SamplePathRisesLinearlyAndEndsStagesOnThresholds)
{
    straightStages (10.0f, 10.0f, 10.0f);
    adsr.sustainParam.setUnitValue (-6.0f);
    adsr.trigger (true);

    // 10 ms at 44.1 kHz is 441 samples of straight rise.
    auto block = constantBlock (400);
    adsr.applyToBuffer (block);

    for (int i = 0; i < 400; i += 50)
    {
        // The first sample already carries one step of rise, hence i + 1: sample 0 is 1/441, or
        // 0.0023, and sample 50 is 51/441, or 0.116. The tolerance is under half a step, so a
        // shift by one sample fails.
        const auto expected = (i + 1) * 1000.0 / 44100.0 / 10.0;
        EXPECT_NEAR (block.getSample (0, i), expected, 1e-3) << i;
        EXPECT_EQ (block.getSample (0, i), block.getSample (1, i));
    }

    // The attack ends at 0.995, the decay within 0.001 of the sustain level.
    for (int i = 0; i < 20 && adsr.getStage() != AdsrStage::Sustain; ++i)
    {
        // About 41 samples of attack and 441 of decay remain, roughly eight blocks. The cap of 20
        // turns a stage that never ends into a failed check instead of a hang.
        auto more = constantBlock (blockSize);
        adsr.applyToBuffer (more);
    }

    EXPECT_EQ (adsr.getStage(), AdsrStage::Sustain);
    EXPECT_NEAR (adsr.getLevel(), adsr.getSustainLevel(), 1e-6);

    // The release ends at 1e-6 with the stage idle and the gate closed.
    adsr.release (true);

    for (int i = 0; i < 20 && adsr.getStage() != AdsrStage::Idle; ++i)
    {
        auto more = constantBlock (blockSize);
        adsr.applyToBuffer (more);
    }

    EXPECT_EQ (adsr.getStage(), AdsrStage::Idle);
    EXPECT_FALSE (adsr.isActive());

    // A block starting silent outside the attack is cleared.
    auto silent = constantBlock (blockSize);
    adsr.applyToBuffer (silent);
    EXPECT_EQ (silent.getMagnitude (0, blockSize), 0.0f);
    EXPECT_EQ (adsr.getStage(), AdsrStage::Idle);
}

TEST_F (AdsrFixture, SamplePathScalesOnlyTheChannelsPresent)
{
    // The 1 ms attack is about 44 samples, so it finishes inside the block. Sustain is at its
    // initial 1.0, so the decay does not pull the last sample down.
    straightStages (1.0f, 1.0f, 10.0f);
    adsr.trigger (true);

    auto mono = constantBlock (blockSize, 1);
    adsr.applyToBuffer (mono);
    EXPECT_GT (mono.getSample (0, blockSize - 1), 0.9f);
    EXPECT_LE (mono.getMagnitude (0, blockSize), 1.0f);
}

TEST_F (AdsrFixture, FindStagePositionGivesTheFirstWholePercentPastTheLevel)
{
    // The level is where the running envelope gets interrupted; expected is the position in
    // milliseconds at which the new stage must pick up. An attack at 0.4505 resumes at 46 percent
    // of 100 ms, or 46. A release falls, so 0.5495 is first passed at 46 percent of 200 ms, or 92.
    struct Case { bool releasing; double level; float stageMs; float expected; };

    const Case cases[] {
        // Levels a hair off the whole percents, so float rounding of the curve cannot decide.
        { false, 0.4505, 100.0f, 46.0f },
        { true,  0.5495, 200.0f, 92.0f },
        { false, 0.7005, 100.0f, 71.0f },
        { false, 0.0,  100.0f, 0.0f },
        { true,  0.0,  200.0f, 200.0f },
    };

    for (const auto& c : cases)
    {
        ADSR_Generator envelope;
        envelope.attackParam.setUnitValue (c.stageMs);
        envelope.releaseParam.setUnitValue (c.stageMs);

        // Hold the level at c.level: sustain there, reached after the attack and decay.
        envelope.setDecayEnabled (false);
        envelope.trigger (true);
        // One sample beyond the attack, so that with the decay off the envelope has reached
        // sustain. The level set next then takes effect with the single-sample advance.
        envelope.advance ((int) (c.stageMs * 44.1f) + 1);
        envelope.setSustainLevel ((float) c.level);
        envelope.advance (1);
        ASSERT_NEAR (envelope.getLevel(), c.level, 1e-6);

        // Passing true to release starts a release from the current level, while false to trigger
        // restarts the attack from that level instead of from zero.
        if (c.releasing)
            envelope.release (true);
        else
            envelope.trigger (false);

        EXPECT_NEAR (envelope.getStagePosition(), c.expected, 1e-3) << c.level;
    }
}

TEST_F (AdsrFixture, ReleaseWithoutGateSilencesAtOnce)
{
    adsr.setSustainLevel (0.7f);
    // The gate was never opened, so there is nothing to fade out, and even a release asked for
    // with true goes directly to idle.
    adsr.release (true);
    EXPECT_EQ (adsr.getStage(), AdsrStage::Idle);
    EXPECT_EQ (adsr.getLevel(), 0.0f);

    adsr.trigger (true);
    adsr.advance (blockSize);
    // Here the gate is open, and the false argument is what skips the release stage.
    adsr.release (false);
    EXPECT_EQ (adsr.getStage(), AdsrStage::Idle);
    EXPECT_FALSE (adsr.getGate());
}

TEST_F (AdsrFixture, TimesAndLevelsFromTheParameters)
{
    // The shared pointer yields one instance for the whole process, so the generator sees the
    // positions set here, and so would later users.
    juce::SharedResourcePointer<MySharedData> shared;
    auto& playHead = shared->playHead;
    const auto savedPosition = *playHead.getPosition();

    // When a flag is false the matching number is not passed on, and the play head reports no
    // value. The expected times then follow from 120 bpm and four beats: 0.5 measures × 4 beats ×
    // 500 ms is 1000 ms.
    struct Case { double bpm; int numerator; bool hasTempo, hasSignature; float measures; double expectedMs; };

    const Case cases[] {
        { 120.0, 4, true,  true,  1.0f, 2000.0 },
        { 60.0,  4, true,  true,  3.0f, 10000.0 },   // 12000 ms, clamped
        { 0.0,   4, false, true,  1.0f, 2000.0 },
        { 120.0, 0, true,  false, 0.5f, 1000.0 },
    };

    for (const auto& c : cases)
    {
        auto position = savedPosition;
        position.setBpm (c.hasTempo ? juce::Optional<double> (c.bpm) : juce::nullopt);
        position.setTimeSignature (c.hasSignature ? juce::Optional<juce::AudioPlayHead::TimeSignature> (juce::AudioPlayHead::TimeSignature { c.numerator, 4 })
                                                  : juce::nullopt);
        playHead.setPosition (position);

        adsr.attackParam.setUnits ("meas");
        ASSERT_EQ (adsr.attackParam.getUnits(), "meas");
        // Set after the unit, so the number is taken as measures.
        adsr.attackParam.setUnitValue (c.measures);
        adsr.updateFromParameters();
        EXPECT_NEAR (adsr.getAttackTime(), c.expectedMs, 0.01) << c.bpm;
    }

    playHead.setPosition (savedPosition);

    // An unknown unit leaves the stage time alone; times are clamped, non-finite ones ignored.
    adsr.setDecayTime (30.0f);
    adsr.decayParam.setUnits ("Hz");
    adsr.updateFromParameters();
    EXPECT_NEAR (adsr.getDecayTime(), 30.0, 1e-6);
    adsr.setDecayTime (std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR (adsr.getDecayTime(), 30.0, 1e-6);
    adsr.setDecayTime (50000.0f);
    EXPECT_DOUBLE_EQ (adsr.getDecayTime(), 10000.0);
    adsr.setDecayTime (0.0f);
    EXPECT_NEAR (adsr.getDecayTime(), 0.1, 1e-9);

    struct SustainCase { const char* units; float value; double expected; };

    // The gain is 10 to the power dB / 20, so -6 dB gives 0.501187 and -80 dB gives 0.0001, still
    // above silence.
    for (const auto& s : { SustainCase { "dB", -6.0f, 0.501187 }, SustainCase { "dB", -80.0f, 1.0e-4 } })
    {
        adsr.sustainParam.setUnitValue (s.value);
        adsr.updateFromParameters();
        EXPECT_NEAR (adsr.getSustainLevel(), s.expected, 1e-5) << s.value;
    }

    adsr.setSustainInPercent();
    adsr.sustainParam.setUnitValue (50.0f);
    adsr.updateFromParameters();
    EXPECT_DOUBLE_EQ (adsr.getSustainLevel(), 0.5);

    // A non-finite sustain becomes silence, unlike a non-finite time, which keeps the previous
    // value.
    adsr.setSustainLevel (std::numeric_limits<float>::infinity());
    EXPECT_DOUBLE_EQ (adsr.getSustainLevel(), 0.0);

    adsr.setSampleRate (0);
    EXPECT_DOUBLE_EQ (adsr.getSampleRate(), 44100.0);
    adsr.setSampleRate (48000);
    EXPECT_DOUBLE_EQ (adsr.getSampleRate(), 48000.0);
}

TEST (AdsrMeasures, ZeroTempoAndBarCountAsDefaults)
{
    // Arguments are measures, tempo and beats per bar. Zeros count as 120 bpm and four beats,
    // giving 4 × 500 ms; the next case is 2 × 3 × 1000 ms.
    EXPECT_DOUBLE_EQ (measuresToMilliseconds (1.0, 0.0, 0.0), 2000.0);
    EXPECT_DOUBLE_EQ (measuresToMilliseconds (2.0, 60.0, 3.0), 6000.0);
}

TEST_F (AdsrFixture, SlopesBendTheStageCurves)
{
    // The slope pointer refers to the fixture's generator and only identifies which control to
    // bend on the case's own envelope. The shape maps the elapsed fraction of the stage to its
    // level.
    struct Case { MidiParam* slope; AdsrStage stage; float unit; std::function<double (double)> shape; };

    const Case cases[] {
        { &adsr.attackSlopeParam,  AdsrStage::Attack,  100.0f,  [] (double t) { return t * t; } },
        { &adsr.attackSlopeParam,  AdsrStage::Attack,  -100.0f, [] (double t) { return 2.0 * t - t * t; } },
        { &adsr.decaySlopeParam,   AdsrStage::Decay,   100.0f,  [] (double t) { return (1.0 - t) * (1.0 - t); } },
        { &adsr.releaseSlopeParam, AdsrStage::Release, 100.0f,  [] (double t) { return (1.0 - t) * (1.0 - t); } },
    };

    for (const auto& c : cases)
    {
        ADSR_Generator envelope;
        envelope.setAttackTime (100.0f);
        envelope.setDecayTime (100.0f);
        envelope.setReleaseTime (100.0f);
        // With sustain at zero the decay spans the full 1 to 0, so its shape needs no scaling.
        envelope.setSustainLevel (0.0f);

        auto& slope = c.slope == &adsr.attackSlopeParam ? envelope.attackSlopeParam
                    : c.slope == &adsr.decaySlopeParam  ? envelope.decaySlopeParam
                                                        : envelope.releaseSlopeParam;
        slope.setUnitValue (c.unit);

        // Drive the envelope into the stage under test.
        envelope.trigger (true);

        if (c.stage != AdsrStage::Attack)
            envelope.advance (4410);   // the attack's 100 ms

        if (c.stage == AdsrStage::Release)
        {
            // Restarts with the decay off and full sustain, so the release begins at 1.0 and its
            // shape also needs no scaling.
            envelope.setDecayEnabled (false);
            envelope.setSustainLevel (1.0f);
            envelope.trigger (true);
            envelope.advance (4411);
            envelope.release (true);
        }

        // stageLevelAt depends on the current stage, so in the wrong one the comparisons below
        // would test another curve.
        ASSERT_EQ (envelope.getStage(), c.stage);

        for (double t : { 0.1, 0.25, 0.5, 0.8 })
            EXPECT_NEAR (envelope.stageLevelAt ((float) (t * 100.0)), c.shape (t), 1e-4) << c.unit << " " << t;
    }
}

TEST_F (AdsrFixture, CurveLookupAndInvalidation)
{
    BezierCacher& curve = adsr.getAttackCurve();
    adsr.setAttackTime (100.0f);

    // Beyond the last whole position the lookup gives the end value: 99.5 reads 1.0, not an
    // interpolated 0.995.
    EXPECT_FLOAT_EQ (curve.getValue (99.5f), 1.0f);
    EXPECT_NEAR (curve.getValue (99.0f), 0.99f, 1e-6f);

    // Read a few entries, then move "Attack Slope": only the attack curve sees the new bend.
    adsr.setDecayTime (100.0f);
    // These reads come before the slopes move, so entries kept from the straight curves would show
    // up as stale values afterwards.
    const auto decayBefore = adsr.getDecayCurve().getValue (25.0f);
    const auto attackBefore = curve.getValue (25.0f);

    adsr.attackSlopeParam.setUnitValue (100.0f);
    adsr.decaySlopeParam.setUnitValue (100.0f);
    adsr.getDecayCurve().getValue (25.0f);

    // Full bend squares the fraction: 0.25 becomes 0.0625. The decay curve was read first, which
    // must not stop the attack curve from being refreshed.
    EXPECT_NEAR (curve.getValue (25.0f), 0.0625f, 1e-5f);
    EXPECT_NE (curve.getValue (25.0f), attackBefore);
    EXPECT_NE (adsr.getDecayCurve().getValue (25.0f), decayBefore);
}

TEST_F (AdsrFixture, ChangeMessagesFollowParameterChanges)
{
    struct Counter : juce::ChangeListener
    {
        int count = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    } counter;

    adsr.addChangeListener (&counter);
    adsr.attackParam.setUnitValue (25.0f);
    // Change messages are delivered asynchronously and several may be merged into one, so the
    // check asks for at least one callback, not an exact count.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return counter.count > 0; }));
    EXPECT_NEAR (adsr.getAttackTime(), 25.0, 1e-4);
    // The listener is a local object that is destroyed before the fixture's generator, so it has
    // to be detached here.
    adsr.removeChangeListener (&counter);
}

TEST_F (AdsrFixture, RestoreStateForcesTheTimeRanges)
{
    ADSR_Generator source;
    source.attackParam.setUnitValue (3000.0f);
    source.decayParam.setUnitValue (4000.0f);
    source.releaseParam.setUnitValue (4500.0f);
    source.sustainParam.setUnitValue (-20.0f);

    juce::ValueTree tree ("ADSR");

    for (auto* parameter : { &source.attackParam, &source.decayParam, &source.sustainParam, &source.releaseParam })
        parameter->writeValueState (tree);

    // No updateFromParameters call follows: restoring must itself carry the parameter values into
    // the stage times, as the decay check shows.
    adsr.restoreState (tree);

    EXPECT_NEAR (adsr.attackParam.getUnitValue(), 3000.0f, 0.5f);
    EXPECT_NEAR (adsr.sustainParam.getUnitValue(), -20.0f, 0.01f);
    EXPECT_NEAR (adsr.getDecayTime(), 4000.0, 0.5);

    struct Range { MidiParam* parameter; float start, end; };

    for (const auto& r : { Range { &adsr.attackParam, 0.1f, 6000.0f }, Range { &adsr.decayParam, 0.1f, 6000.0f },
                           Range { &adsr.releaseParam, 1.0f, 6000.0f } })
    {
        const auto& range = r.parameter->getNormalisableRange();
        EXPECT_NEAR (range.start, r.start, 1e-6f);
        EXPECT_NEAR (range.end, r.end, 1e-3f);
    }

    // Missing children leave the envelope working.
    adsr.restoreState (juce::ValueTree ("Empty"));
    EXPECT_GE (adsr.getDecayTime(), 0.1);
}

TEST_F (AdsrFixture, AudioPathsNeitherAllocateNorGrowTheTables)
{
    adsr.setSampleRate (48000);
    // Long times and all buffers are set up before the counter exists, so their allocations stay
    // out of the count.
    adsr.attackParam.setUnitValue (6000.0f);
    adsr.updateFromParameters();
    auto block = constantBlock (512);
    auto shortBlock = constantBlock (17);
    auto mono = constantBlock (512, 1);

    adsr.trigger (true);
    AllocationCounter counter;

    for (int i = 0; i < 20; ++i)
    {
        adsr.applyToBuffer (block);
        adsr.applyToBuffer (shortBlock);
        adsr.applyToBuffer (mono);
        adsr.advance (512);
        // Changing the time, releasing and retriggering from the current level happen between
        // blocks, so curve updates and position searches are held to the same no-allocation rule.
        adsr.setReleaseTime (10000.0f);
        adsr.release (true);
        adsr.trigger (false);
    }

    EXPECT_EQ (counter.getCount(), 0u);
}
