#include "effects/base/InternalEffectFactory.h"
#include "effects/zidorid/GlitchProcessor.h"
#include "support/MessagePump.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TempoSweepAllocations.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    /** A Zidorid at 120 bpm in 4/4 (a measure of 96000 samples) whose song moves on by each
        block. Signal tests glitch in the second measure, once the capture holds a whole one.
    */
    class GlitchTest  : public ModulationTestRig
    {
    protected:
        static constexpr int measure = 96000;
        static constexpr int step = measure / 16;

        /** Where the first glitch of step 0 in the second measure starts: the last sample of the
            measure's first sixteenth, in the block that crosses into the second.
        */
        static constexpr int glitchStart = measure + step - 1;

        /** The filter's "Freq" (8000.1 Hz) to within its band: 16000 whole cycles a measure. */
        static constexpr double filterTone = 8000.0;

        using Signal = std::function<float (int channel, int sample)>;

        void SetUp() override
        {
            ModulationTestRig::SetUp();
            glitch.setPlayHead (&hostPlayHead);
            glitch.prepareToPlay (sampleRate, blockSize);
            glitch.setRandomSeed (3);
            glitch.chances.setSeed (4);
            glitch.filter.getEffectParameter (AutoFilterProcessor::lfoAmountIndex).setUnitValue (0.0f);
            parameter (GlitchProcessor::dryIndex).setUnitValue (-80.0f);
        }

        MidiParam& parameter (int index)     { return glitch.getEffectParameter (index); }

        /** Processes the signal from the song's start through `end`; records channel 0 of the
            output and, per block, the active step and the playback speed.
        */
        void run (const Signal& signal, int end)
        {
            juce::MidiBuffer midi;

            while (done < end)
            {
                if (done <= measure && done + blockSize > measure)
                    glitch.chances.setProbability (0, stepZeroProbability);

                setSong (120.0, 4, done / 24000.0, true);
                juce::AudioBuffer<float> block (2, blockSize);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (c, i, signal (c, done + i));

                glitch.processBlock (block, midi);

                for (int i = 0; i < blockSize; ++i)
                    output.push_back (block.getSample (0, i));

                activeSteps.push_back (glitch.chances.getActiveStep());
                speeds.push_back (glitch.playbackSpeed.get());
                done += blockSize;
            }
        }

        static Signal tone (double frequency, std::function<double (int)> amplitude = [] (int) { return 1.0; })
        {
            return [=] (int, int t)
            {
                return (float) (amplitude (t) * std::sin (juce::MathConstants<double>::twoPi * frequency * t / sampleRate));
            };
        }

        double rms (int from, int to) const
        {
            double sum = 0.0;

            for (int t = from; t < to; ++t)
                sum += juce::square ((double) output[(size_t) t]);

            return std::sqrt (sum / (to - from));
        }

        int crossings (int from, int to) const
        {
            int count = 0;

            for (int t = from + 1; t < to; ++t)
                if ((output[(size_t) t] >= 0.0f) != (output[(size_t) t - 1] >= 0.0f))
                    ++count;

            return count;
        }

        /** The active step of the block holding sample t. */
        int activeStepAt (int t) const      { return activeSteps[(size_t) (t / blockSize)]; }

        GlitchProcessor glitch;
        float stepZeroProbability = 1.0f;
        int done = 0;
        std::vector<float> output;
        std::vector<int> activeSteps;
        std::vector<float> speeds;
    };

    /** The gain of the wet node's centred pan on each side: −3 dB. */
    const double centredPanGain = std::pow (10.0, -3.0 / 20.0);
}

TEST_F (GlitchTest, ANewZidoridHasItsParametersInOrder)
{
    GlitchProcessor fresh;
    EXPECT_EQ (fresh.getName(), "Radide Zidorid");
    EXPECT_EQ (fresh.getTailLengthSeconds(), 0.0);
    EXPECT_FLOAT_EQ (fresh.mixParam.getProportion(), 1.0f);
    EXPECT_EQ (fresh.filter.filterType, 4);
    EXPECT_EQ (fresh.chances.getActiveStep(), -1);

    const char* names[] { "Enabled", "Dry", "Wet", "Length", "Repeats", "Decay", "Pan", "Reverse Chance",
                          "Pitch Chance", "Pitch Shift", "Pitch Ramp", "Filter Enabled", "Filter Mix",
                          "Filter Freq", "Filter Res", "Filter LFO F", "Filter LFO %", "Filter Warp", "Filter Phase" };
    ASSERT_EQ (fresh.ObjectWithParamArray::getNumParameters(), (int) std::size (names));

    for (int i = 0; i < (int) std::size (names); ++i)
        EXPECT_EQ (fresh.getEffectParameter (i).getName (100), names[i]) << i;

    struct Expected { int index; float value; const char* units; };
    const Expected values[] {
        { GlitchProcessor::dryIndex, 0.0f, "dB" }, { GlitchProcessor::lengthIndex, 0.5f, "meas" },
        { GlitchProcessor::repeatsIndex, 8.0f, "" }, { GlitchProcessor::decayIndex, 0.2f, "dB" },
        { GlitchProcessor::pitchShiftIndex, 0.0f, "semis" }, { GlitchProcessor::pitchRampIndex, 50.0f, "%" },
    };

    for (const auto& v : values)
    {
        EXPECT_FLOAT_EQ (fresh.getEffectParameter (v.index).getUnitValue(), v.value) << v.index;
        EXPECT_EQ (fresh.getEffectParameter (v.index).getUnits(), v.units) << v.index;
    }

    EXPECT_EQ (fresh.getEffectParameter (GlitchProcessor::lengthIndex).getDisplayFormat(), "1/");

    // The links share the members' values.
    fresh.getEffectParameter (GlitchProcessor::firstFilterIndex + 2).setUnitValue (2000.0f);
    EXPECT_FLOAT_EQ (fresh.filter.getEffectParameter (AutoFilterProcessor::freqIndex).getUnitValue(), 2000.0f);
    fresh.getEffectParameter (GlitchProcessor::panIndex).setUnitValue (50.0f);
    EXPECT_FLOAT_EQ (fresh.node.panParam->getUnitValue(), 50.0f);

    auto made = createInternalEffect (11);
    ASSERT_NE (dynamic_cast<GlitchProcessor*> (made.get()), nullptr);
}

// With no step able to fire the output is the input times "Dry", whatever else is set.
TEST_F (GlitchTest, WithoutGlitchesTheOutputIsTheDryInput)
{
    for (const auto dry : { 0.0f, -6.0f, -80.0f })
    {
        SCOPED_TRACE (dry);
        GlitchProcessor quiet;
        quiet.setPlayHead (&hostPlayHead);
        quiet.prepareToPlay (sampleRate, blockSize);
        quiet.getEffectParameter (GlitchProcessor::dryIndex).setUnitValue (dry);
        quiet.getEffectParameter (GlitchProcessor::reverseChanceIndex).setUnitValue (100.0f);
        quiet.getEffectParameter (GlitchProcessor::pitchChanceIndex).setUnitValue (100.0f);
        juce::MidiBuffer midi;

        for (int b = 0; b < 400; ++b)
        {
            setSong (120.0, 4, b * blockSize / 24000.0, true);
            const auto input = noiseBlock (blockSize, b);
            auto block = input;
            quiet.processBlock (block, midi);

            if (b == 0)
                continue;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; i += 7)
                    ASSERT_NEAR (block.getSample (c, i), input.getSample (c, i) * std::pow (10.0f, dry / 20.0f), 1.0e-6f) << b;
        }
    }
}

// One certain step, a quarter-measure slice, three repeats 3 dB apart.
TEST_F (GlitchTest, EachRepeatIsDecayQuieterThanTheOneBefore)
{
    parameter (GlitchProcessor::lengthIndex).setUnitValue (0.25f);
    parameter (GlitchProcessor::repeatsIndex).setUnitValue (3.0f);
    parameter (GlitchProcessor::decayIndex).setUnitValue (3.0f);
    const int slice = measure / 4;

    run (tone (filterTone), glitchStart + 3 * slice + 4 * blockSize);

    const auto first = rms (glitchStart + 3000, glitchStart + slice - 3000);
    EXPECT_NEAR (first, std::sqrt (0.5) * centredPanGain, 0.01);

    for (int repeat = 1; repeat < 3; ++repeat)
    {
        const auto start = glitchStart + repeat * slice;
        EXPECT_NEAR (20.0 * std::log10 (rms (start + 3000, start + slice - 3000) / first), -3.0 * repeat, 0.1) << repeat;
        EXPECT_EQ (activeStepAt (start + slice / 2), 0);
    }

    // After the third repeat only the dry input at −80 dB remains.
    EXPECT_EQ (activeStepAt (glitchStart + 3 * slice + 2 * blockSize), -1);
    EXPECT_LT (rms (glitchStart + 3 * slice + 2000, glitchStart + 3 * slice + 4 * blockSize), 0.001);
    EXPECT_EQ (activeStepAt (glitchStart - blockSize), -1);
}

TEST_F (GlitchTest, OneRepeatPlaysTheSliceOnceAndEndsTheGlitch)
{
    parameter (GlitchProcessor::lengthIndex).setUnitValue (0.125f);
    parameter (GlitchProcessor::repeatsIndex).setUnitValue (1.0f);
    const int slice = measure / 8;

    run (tone (filterTone), glitchStart + slice + 8 * blockSize);

    EXPECT_GT (rms (glitchStart + 2000, glitchStart + slice - 2000), 0.5);
    EXPECT_EQ (activeStepAt (glitchStart + slice - blockSize), 0);
    EXPECT_EQ (activeStepAt (glitchStart + slice + blockSize), -1);
    EXPECT_LT (rms (glitchStart + slice + 2000, glitchStart + slice + 8 * blockSize), 0.001);
    EXPECT_NEAR (glitch.getTailLengthSeconds(), slice * 1.0 / sampleRate, 1.0e-9);
}

// A tone whose level climbs through the measure: forwards the slice gets louder, backwards it
// starts at the slice's end and gets quieter, at the levels the capture holds there.
TEST_F (GlitchTest, ReverseChancePlaysTheSliceBackwardsFromItsEnd)
{
    const auto climbing = [] (int t) { return 0.2 + 0.8 * (t % measure) / (double) measure; };
    parameter (GlitchProcessor::lengthIndex).setUnitValue (0.25f);
    parameter (GlitchProcessor::repeatsIndex).setUnitValue (1.0f);
    const int slice = measure / 4;

    for (const auto reverse : { false, true })
    {
        SCOPED_TRACE (reverse);
        output.clear();
        activeSteps.clear();
        speeds.clear();
        done = 0;
        auto& effect = glitch;
        effect.getEffectParameter (GlitchProcessor::reverseChanceIndex).setUnitValue (reverse ? 100.0f : 0.0f);
        effect.chances.setProbability (0, 0.0f);
        effect.prepareToPlay (sampleRate, blockSize);

        run (tone (filterTone, climbing), glitchStart + slice);

        for (int window = 1; window < 5; ++window)
        {
            const auto played = window * 4000 + 2000;
            const auto position = reverse ? slice - played : played;
            const auto expected = climbing (position) * std::sqrt (0.5) * centredPanGain;
            EXPECT_NEAR (rms (glitchStart + played - 1000, glitchStart + played + 1000) / expected, 1.0, 0.03) << window;
        }
    }
}

// An octave up: the slice spans twice its length of capture and lasts its own length, and a
// tone at half the filter's frequency comes out at the filter's frequency.
TEST_F (GlitchTest, PitchChancePlaysTheSliceAtTheShiftedSpeed)
{
    parameter (GlitchProcessor::lengthIndex).setUnitValue (0.25f);
    parameter (GlitchProcessor::repeatsIndex).setUnitValue (1.0f);
    parameter (GlitchProcessor::pitchChanceIndex).setUnitValue (100.0f);
    parameter (GlitchProcessor::pitchShiftIndex).setUnitValue (12.0f);
    parameter (GlitchProcessor::pitchRampIndex).setUnitValue (0.0f);
    const int slice = measure / 4;

    run (tone (filterTone / 2.0), glitchStart + slice + 4 * blockSize);

    EXPECT_EQ (glitch.segmentEnd.get() - glitch.segmentStart.get(), 2 * slice);
    EXPECT_EQ (activeStepAt (glitchStart + slice - blockSize), 0);
    EXPECT_EQ (activeStepAt (glitchStart + slice + blockSize), -1);

    for (auto t = glitchStart + blockSize; t < glitchStart + slice - blockSize; t += blockSize)
        ASSERT_FLOAT_EQ (speeds[(size_t) (t / blockSize)], 2.0f) << t;

    const auto window = 20000;
    EXPECT_NEAR (crossings (glitchStart + 2000, glitchStart + 2000 + window), 2.0 * filterTone * window / sampleRate, 4.0);
    EXPECT_GT (rms (glitchStart + 2000, glitchStart + 2000 + window), 0.4);
}

// "Pitch Ramp" at 100 % glides the speed 2 % of the way back to normal per block.
TEST_F (GlitchTest, PitchRampGlidesTheSpeedBackTowardsNormal)
{
    parameter (GlitchProcessor::lengthIndex).setUnitValue (0.25f);
    parameter (GlitchProcessor::repeatsIndex).setUnitValue (1.0f);
    parameter (GlitchProcessor::pitchChanceIndex).setUnitValue (100.0f);
    parameter (GlitchProcessor::pitchShiftIndex).setUnitValue (12.0f);
    parameter (GlitchProcessor::pitchRampIndex).setUnitValue (100.0f);

    run (tone (filterTone), glitchStart + 20 * blockSize);

    const auto first = (size_t) (glitchStart / blockSize) + 2;

    for (auto b = first; b < first + 10; ++b)
        EXPECT_NEAR (speeds[b] - 1.0f, 0.98f * (speeds[b - 1] - 1.0f), 1.0e-4f) << b;
}

TEST_F (GlitchTest, TheStateKeepsTheFilterAndTheStepsAndRepairsTheRanges)
{
    glitch.chances.setProbability (9, 0.625f);
    glitch.filter.getEffectParameter (AutoFilterProcessor::freqIndex).setUnitValue (1234.0f);
    juce::ValueTree tree ("Radide_Zidorid");
    glitch.saveExtraState (tree);
    EXPECT_TRUE (tree.getChildWithName ("AutoFilter").isValid());

    GlitchProcessor loaded;
    auto& repeats = loaded.getEffectParameter (GlitchProcessor::repeatsIndex);
    auto& shift = loaded.getEffectParameter (GlitchProcessor::pitchShiftIndex);
    auto& length = loaded.getEffectParameter (GlitchProcessor::lengthIndex);
    repeats.setFullRange (1.0f, 40.0f);
    repeats.setRange (1.0f, 40.0f);
    repeats.setUnitValue (30.0f);
    shift.setPitchQuantisation (1);
    length.setBeatQuantisation (0);
    length.setDefaultValue (0.9f, true);

    loaded.restoreExtraState (tree);

    EXPECT_EQ (loaded.chances.getProbability (9), 0.625f);
    EXPECT_FLOAT_EQ (loaded.filter.getEffectParameter (AutoFilterProcessor::freqIndex).getUnitValue(), 1234.0f);
    EXPECT_FLOAT_EQ (repeats.getUnitValue(), 16.0f);
    EXPECT_TRUE (repeats.getValueObject()->isWholeNumbers());
    EXPECT_EQ (shift.getUnits(), "semis");
    EXPECT_EQ (shift.getValueObject()->getPitchQuantisation(), 4095);
    EXPECT_EQ (length.getUnits(), "meas");
    EXPECT_EQ (length.getValueObject()->getBeatQuantisation(), 3);
    EXPECT_FLOAT_EQ (length.getValueObject()->getFullRange().start, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (length.getValueObject()->getFullRange().end, 1.0f);
    EXPECT_FLOAT_EQ (length.getDefaultValue(), 0.5f);
    EXPECT_EQ (length.getDisplayFormat(), "1/");

    // A tree with neither a filter child nor step properties leaves silence in the steps.
    loaded.restoreExtraState (juce::ValueTree ("Radide_Zidorid"));
    EXPECT_EQ (loaded.chances.getProbability (9), 0.0f);
}

// Blocks a host may send: none holds up the effect or gives non-finite audio; a poisoned block
// is silenced and clears what was recorded.
TEST_F (GlitchTest, OddBlocksAndTransportsStayFinite)
{
    for (int s = 0; s < 16; ++s)
        glitch.chances.setProbability (s, 1.0f);

    parameter (GlitchProcessor::reverseChanceIndex).setUnitValue (50.0f);
    parameter (GlitchProcessor::pitchChanceIndex).setUnitValue (50.0f);
    parameter (GlitchProcessor::pitchShiftIndex).setUnitValue (-12.0f);
    EXPECT_TRUE (finiteThroughBadBlocks (glitch, blockSize));

    auto poisoned = noiseBlock (blockSize, 1);
    poisoned.setSample (1, 100, std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    glitch.processBlock (poisoned, midi);
    EXPECT_EQ (poisoned.getMagnitude (0, blockSize), 0.0f);
    EXPECT_EQ (glitch.chances.getActiveStep(), -1);
    EXPECT_EQ (glitch.getCapture().getMagnitude (0, glitch.getCaptureLength()), 0.0f);

    // No position, a stopped tempo with a signature, a huge tempo: all give a usable measure.
    juce::AudioPlayHead::PositionInfo none;
    juce::AudioPlayHead::PositionInfo stopped;
    stopped.setBpm (0.0);
    stopped.setTimeSignature (juce::AudioPlayHead::TimeSignature { 3, 4 });
    stopped.setPpqPosition (5.3);
    juce::AudioPlayHead::PositionInfo racing;
    racing.setBpm (1.0e7);
    racing.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    racing.setPpqPosition (-3.0);

    for (const auto& position : { none, stopped, racing })
    {
        shared->playHead.setPosition (position);

        for (int b = 0; b < 20; ++b)
        {
            auto block = noiseBlock (blockSize * (1 + b % 3), b);
            glitch.processBlock (block, midi);
            ASSERT_TRUE (allFinite (block));
        }

        EXPECT_GE (glitch.getCaptureLength(), 1000);
    }
}

TEST_F (GlitchTest, BlocksAllocateNothingWithinTheReservedMeasure)
{
    for (int s = 0; s < 16; ++s)
        glitch.chances.setProbability (s, 1.0f);

    parameter (GlitchProcessor::reverseChanceIndex).setUnitValue (50.0f);
    parameter (GlitchProcessor::pitchChanceIndex).setUnitValue (50.0f);
    EXPECT_EQ (allocationsWhileTempoMoves (*this, glitch), 0u);
}

// A measure beyond the reservation (20 beats at 40 bpm: 30 s) passes the input dry until the
// message thread has made room; then it is recorded at its length.
TEST_F (GlitchTest, ALongerMeasureIsMadeRoomForOnTheMessageThread)
{
    parameter (GlitchProcessor::dryIndex).setUnitValue (0.0f);
    juce::MidiBuffer midi;
    setSong (40.0, 20, 0.0, true);

    const auto input = noiseBlock (blockSize, 5);
    auto block = input;
    glitch.processBlock (block, midi);
    EXPECT_LT (glitch.getCaptureLength(), 1440000);

    block = input;
    glitch.processBlock (block, midi);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_FLOAT_EQ (block.getSample (0, i), input.getSample (0, i));

    ASSERT_TRUE (pumpMessagesUntil ([&]
    {
        auto next = input;
        glitch.processBlock (next, midi);
        return glitch.getCaptureLength() == 1440000;
    }));

    EXPECT_NEAR (glitch.getCapture().getSample (0, 3), input.getSample (0, 3), 1.0e-6f);
}

// Each trigger draws twice from the effect's generator, reverse then pitch, whether or not the
// pitch test can pass: the directions seen follow a same-seeded generator drawn twice a trigger.
TEST_F (GlitchTest, EachTriggerDrawsTheReverseAndThePitchChance)
{
    for (int s = 0; s < 16; ++s)
        glitch.chances.setProbability (s, 1.0f);

    // Slices short enough, and repeated often enough, that a glitch runs from step to step.
    parameter (GlitchProcessor::lengthIndex).setUnitValue (1.0f / 64.0f);
    parameter (GlitchProcessor::repeatsIndex).setUnitValue (16.0f);
    parameter (GlitchProcessor::reverseChanceIndex).setUnitValue (50.0f);
    glitch.setRandomSeed (11);
    juce::Random twin (11);

    run (tone (filterTone), 2 * measure);

    int triggers = 0, forwards = 0;

    // Each trigger makes its step the active one, and consecutive triggers have different steps.
    for (size_t b = 0; b < activeSteps.size(); ++b)
    {
        if (activeSteps[b] < 0 || (b > 0 && activeSteps[b] == activeSteps[b - 1]))
            continue;

        const auto reverse = 0.5f > juce::jmin (twin.nextFloat(), 0.9999999f);
        twin.nextFloat();
        ++triggers;
        forwards += reverse ? 0 : 1;
        ASSERT_EQ (speeds[b] < 0.0f, reverse) << "trigger " << triggers;
    }

    EXPECT_GE (triggers, 28);
    EXPECT_GT (forwards, 0);
    EXPECT_LT (forwards, triggers);
}
