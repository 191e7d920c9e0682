/*
 * Plays 512-sample blocks through BPMShifter::processShifterBlock and checks the distance it
 * returns, the new read position and the audio. The fixture starts from read position 1000 in a
 * two-second sine, with the gain ramp settled at 1. From there the tests change parameters, queue
 * triggers, seek or swap the source, then process and read the shifter's state back. A jump leaves
 * a tail of the old position while the gain ramp fades the new one in. Two tests count
 * allocations, one of them on the audio thread.
 */
#include "sampler/streaming/BPMShifter.h"
#include "support/AllocationCounter.h"
#include "support/AudioThread.h"
#include "support/MessagePump.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A transport at a fixed host tempo. */
    struct HostTempo : TransportSource
    {
        explicit HostTempo (double bpm) : tempo (bpm) {}

        double getCurrentSampleRate() const noexcept override { return sampleRate; }

        juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept override
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (tempo);
            return position;
        }

        // Left writable so that a test can take the tempo away from a shifter that already holds a
        // pointer to this host.
        double tempo;
    };


    // Reads the sample before each index as well, so from must be at least 1; to is exclusive.
    // Looks at channel 0 only.
    float largestStep (const juce::AudioBuffer<float>& block, int from, int to)
    {
        auto step = 0.0f;

        for (int i = from; i < to; ++i)
            step = juce::jmax (step, std::abs (block.getSample (0, i) - block.getSample (0, i - 1)));

        return step;
    }
}

// The shifter keeps pointers to host and source. Both are declared before it, so they are built
// first and outlive it.
class ShifterBlock : public testing::Test
{
protected:
    ShifterBlock()
    {
        shifter.setParameters ({ loop.get(), speed.get(), tempoRatio.get(), pitch.get() });
        shifter.prepareShifter (sampleRate, blockSize);
        shifter.setShifterSource (&source);
        // At a settled gain of 1 the output can be compared with source samples directly, without
        // a fade from the start.
        shifter.gainRamp.setCurrentAndTargetValue (1.0f);
        shifter.readPosition = 1000.0f;
        // A new AudioBuffer holds undefined samples, and process() does not clear it.
        out.clear();
    }

    // Gives all samples of the block the same speed and returns the distance travelled in source
    // samples, such as 1024 for 512 samples at tempo ratio 2.
    float process (float speedValue = 1.0f)
    {
        speeds.assign ((size_t) blockSize, speedValue);
        return shifter.processShifterBlock (speeds.data(), blockSize, out);
    }

    ParameterValueObject::Ptr loop { new ParameterValueObject() }, speed { new ParameterValueObject() },
                              tempoRatio { new ParameterValueObject() }, pitch { new ParameterValueObject() };
    HostTempo host { 120.0 };
    juce::AudioBuffer<float> source = makeSine (2, 96000, 441.0f, sampleRate, 0.5f);
    BPMShifter shifter { &host };
    juce::AudioBuffer<float> out { 2, blockSize };
    std::vector<float> speeds;
};

TEST_F (ShifterBlock, ATriggerRendersUpToItsOffsetThenJumpsWithTailAndFadeIn)
{
    // A target of opposite phase: a hard cut would step by almost the full swing.
    auto target = 20000.0f;

    // The jump leaves the source at 1000 + 100 = 1100. One period is 48000 / 441, about 109
    // samples, so 200 candidates are sure to contain the sample that differs most from it.
    for (int candidate = 20000; candidate < 20200; ++candidate)
        if (std::abs (source.getSample (0, 1100) - source.getSample (0, candidate)) > std::abs (source.getSample (0, 1100) - source.getSample (0, (int) target)))
            target = (float) candidate;

    const auto hardCut = std::abs (source.getSample (0, 1100) - source.getSample (0, (int) target));
    // The sine itself moves by up to 0.5 * 2 pi * 441 / 48000, about 0.029 per sample. A cut above
    // 0.5 puts the later limit of a tenth above 0.05, which plain playback stays under.
    ASSERT_GT (hardCut, 0.5f);

    // A second shifter in the same state but without a trigger shows what the first 100 samples
    // must be.
    BPMShifter reference { &host };
    reference.prepareShifter (sampleRate, blockSize);
    reference.setShifterSource (&source);
    reference.gainRamp.setCurrentAndTargetValue (1.0f);
    reference.readPosition = 1000.0f;
    juce::AudioBuffer<float> untriggered (2, blockSize);
    untriggered.clear();
    const std::vector<float> ones ((size_t) blockSize, 1.0f);
    reference.processShifterBlock (ones.data(), blockSize, untriggered);

    ASSERT_TRUE (shifter.addTrigger ({ target, 100.0f, 1.0f }));
    process();

    for (int i = 0; i < 100; ++i)
        ASSERT_FLOAT_EQ (out.getSample (0, i), untriggered.getSample (0, i)) << i;

    // 512 - 100 = 412 samples are played after the jump.
    EXPECT_FLOAT_EQ (shifter.readPosition, target + 412.0f);
    EXPECT_FLOAT_EQ (shifter.recordWritePosition, target);
    EXPECT_EQ (shifter.getNumPendingTriggers(), 0);
    EXPECT_LT (largestStep (out, 90, 120), hardCut / 10.0f);

    // 50 ms of tail, and a fade-in of 20 ms (960 samples) advanced by the samples copied since.
    EXPECT_EQ (shifter.getTail().getTailLength(), 2400);
    EXPECT_TRUE (shifter.gainRamp.isSmoothing());
    // 412 output samples at speed 1 copy 414 source samples, because the copied span also takes in
    // the end position and its right neighbour. The ramp advances by copied samples, hence 414 of
    // 960 steps.
    EXPECT_NEAR (shifter.gainRamp.getCurrentValue(), 414.0f / 960.0f, 2.0f / 960.0f);
}

TEST_F (ShifterBlock, NegativeOffsetsAndSeeksToTheSamePositionChangeNothing)
{
    // The trigger is accepted into the queue, but processing drops it without a jump.
    ASSERT_TRUE (shifter.addTrigger ({ 5000.0f, -5.0f, 1.0f }));
    // The shifter already stands at 1000, so this seek must not start a tail or a fade.
    shifter.seekShifter (1000.0, 1.0);
    process();

    EXPECT_FLOAT_EQ (shifter.readPosition, 1512.0f);
    EXPECT_EQ (shifter.getNumPendingTriggers(), 0);
    // A silent tail buffer shows that no old position was captured for a crossfade.
    EXPECT_EQ (shifter.getTail().getSamples().getMagnitude (0, shifter.getTail().getSamples().getNumSamples()), 0.0f);
    EXPECT_FLOAT_EQ (shifter.gainRamp.getCurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ (out.getSample (0, 10), source.getSample (0, 1010));
}

TEST_F (ShifterBlock, LoopingWrapsThePositionAndAnEmptySourceStaysPut)
{
    juce::AudioBuffer<float> clip (2, 1000);
    clip.clear();
    shifter.setShifterSource (&clip);
    loop->setValue (1.0f);
    shifter.readPosition = 990.0f;

    speeds.assign (20, 1.0f);
    juce::AudioBuffer<float> block (2, 20);
    shifter.processShifterBlock (speeds.data(), 20, block);
    // 990 + 20 = 1010, which wraps at the length of 1000 to 10.
    EXPECT_FLOAT_EQ (shifter.readPosition, 10.0f);

    // Looping is still on, but a length of 0 leaves no range to wrap into, so the position must be
    // left alone.
    juce::AudioBuffer<float> empty (2, 0);
    shifter.setShifterSource (&empty);
    shifter.readPosition = 3.0f;
    block.clear();
    shifter.processShifterBlock (speeds.data(), 20, block);
    EXPECT_FLOAT_EQ (shifter.readPosition, 3.0f);
    EXPECT_EQ (block.getMagnitude (0, 20), 0.0f);
}

TEST_F (ShifterBlock, ResettingTheTransportRestoresNormalPlayback)
{
    speed->setValue (0.5f);
    tempoRatio->setValue (2.0f);
    pitch->setValue (7.0f);
    shifter.readPosition = 300.0f;

    shifter.resetShifterTransport();

    EXPECT_EQ (speed->getValue(), 1.0f);
    EXPECT_EQ (tempoRatio->getValue(), 1.0f);
    EXPECT_EQ (pitch->getValue(), 0.0f);
    EXPECT_EQ (shifter.readPosition, 0.0f);
    // The product of tempo and rate is the speed of travel through the source.
    EXPECT_DOUBLE_EQ (shifter.getEffectiveTempo() * shifter.getEffectiveRate(), 1.0);
}

TEST_F (ShifterBlock, TempoAndPitchParametersScaleTheDistance)
{
    tempoRatio->setValue (2.0f);
    EXPECT_FLOAT_EQ (process(), 1024.0f);

    tempoRatio->setValue (1.0f);
    pitch->setValue (12.0f);
    // Twelve semitones double the rate and the tempo halves to make up for it, so the distance
    // stays 512.
    EXPECT_FLOAT_EQ (process(), 512.0f);
    EXPECT_NEAR (shifter.getEffectiveRate(), 2.0, 1.0e-9);
    EXPECT_NEAR (shifter.getEffectiveTempo(), 0.5, 1.0e-9);

    pitch->setValue (0.0f);

    // Ratios out of range count as 1 and are not clamped to the nearest limit, or the distance
    // would differ from 512.
    for (auto outside : { 0.01f, 9.0f })
    {
        tempoRatio->setValue (outside);
        EXPECT_FLOAT_EQ (process(), 512.0f) << outside;
    }

    // With a host tempo of 0 the ratio of 2 is ignored; otherwise the block would cover 1024.
    host.tempo = 0.0;
    tempoRatio->setValue (2.0f);
    pitch->setValue (12.0f);
    EXPECT_FLOAT_EQ (process(), 512.0f);
}

TEST_F (ShifterBlock, BlocksWithTriggersAndSeeksAllocateNothing)
{
    speeds.assign ((size_t) blockSize, 1.0f);
    std::vector<float> ramp ((size_t) blockSize);

    // Speeds climb from 0.5 to just under 2 within one block.
    for (int i = 0; i < blockSize; ++i)
        ramp[(size_t) i] = 0.5f + 1.5f * (float) i / blockSize;

    shifter.setEmphasis (true);

    AllocationCounter counter;

    for (int block = 0; block < 8; ++block)
    {
        shifter.addTrigger ({ 2000.0f + 100.0f * (float) block, 100.0f, 1.0f });
        shifter.addTrigger ({ 4000.0f, 300.0f, 1.0f });
        shifter.processShifterBlock ((block % 2 == 0 ? speeds : ramp).data(), blockSize, out);
        // The target differs from block to block, so the following block has a seek to deal with
        // besides its two triggers.
        shifter.seekShifter (3000.0 + block, 1.0);
    }

    EXPECT_EQ (counter.getCount(), 0u);
}

TEST_F (ShifterBlock, TheTailLastsFiftyMillisecondsAndTheJumpFadesInOverTwenty)
{
    // First half tone, second half silence.
    for (int channel = 0; channel < 2; ++channel)
        source.clear (channel, 48000, 48000);

    // Jumps at the first sample of the first block and collects the absolute output of channel 0.
    // Position and ramp are set anew, so a second call does not depend on where the first one
    // ended.
    const auto envelopeAfterJump = [this] (float from, float to, int numBlocks)
    {
        shifter.readPosition = from;
        shifter.gainRamp.setCurrentAndTargetValue (1.0f);
        shifter.addTrigger ({ to, 0.0f, 1.0f });

        std::vector<float> envelope;

        for (int block = 0; block < numBlocks; ++block)
        {
            out.clear();
            process();

            for (int i = 0; i < blockSize; ++i)
                envelope.push_back (std::abs (out.getSample (0, i)));
        }

        return envelope;
    };

    // From the tone into silence: only the tail sounds, for 2400 samples.
    const auto tail = envelopeAfterJump (10000.0f, 60000.0f, 8);
    const auto peakOver = [] (const std::vector<float>& e, int from, int to)
    {
        return *std::max_element (e.begin() + from, e.begin() + to);
    };

    EXPECT_GT (peakOver (tail, 0, 100), 0.4f);
    EXPECT_GT (peakOver (tail, 2000, 2300), 0.0f);
    EXPECT_EQ (peakOver (tail, 2400, 4096), 0.0f);

    // From silence into the tone: the new position rises from 0 to full level over 20 ms.
    const auto fade = envelopeAfterJump (70000.0f, 10000.0f, 8);
    // At sample 100 the ramp stands at 100 / 960, which lets at most 0.052 of the 0.5 amplitude
    // through.
    EXPECT_LT (peakOver (fade, 0, 100), 0.06f);
    // The window of 120 samples is longer than a period and so holds a crest. Around sample 480
    // the ramp is half way, giving 0.25.
    EXPECT_NEAR (peakOver (fade, 400, 520), 0.25f, 0.05f);
    EXPECT_NEAR (peakOver (fade, 1200, 1400), 0.5f, 0.01f);
}

TEST_F (ShifterBlock, ALoopThatWrapsInsideABlockPlaysItsStartRightAfterItsEnd)
{
    loop->setValue (1.0f);
    shifter.readPosition = 95800.0f;
    // Output sample i reads source 95800 + i up to the end, and i - 200 after it.
    process();

    // 200 samples up to the end, then the loop's start from the block's sample 200 on.
    EXPECT_FLOAT_EQ (shifter.readPosition, 312.0f);

    for (int i : { 10, 150 })
        EXPECT_NEAR (out.getSample (0, i), source.getSample (0, 95800 + i), 1.0e-4f) << i;

    for (int i : { 210, 400, 511 })
        EXPECT_NEAR (out.getSample (0, i), source.getSample (0, i - 200), 1.0e-4f) << i;
}

// A host's automation moves tempo and pitch on the audio thread: there the change is only
// handed over (SoundTouch allocates at every change), and the message thread applies it.
TEST_F (ShifterBlock, TempoAndPitchChangesOnTheAudioThreadAllocateNothingAndArriveSoon)
{
    // This first block gives speeds its capacity, so the assign calls inside the counted part
    // reuse that memory.
    process();
    std::size_t allocations = 0;

    runOnAudioThread ([&]
    {
        const AllocationCounter counter;

        for (const auto& [ratio, semitones] : { std::pair { 2.0f, 12.0f }, std::pair { 0.5f, -12.0f }, std::pair { 4.0f, 3.0f } })
        {
            tempoRatio->setValue (ratio);
            pitch->setValue (semitones);
            process();
        }

        // The counter lives only inside the lambda, so its result is carried out before it goes.
        allocations = counter.getCount();
    });

    EXPECT_EQ (allocations, 0u);
    // The last pair wins: its ratio of 4 sets the scale, and its pitch of 3 semitones leaves the
    // distance alone.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return std::abs (shifter.getAdvanceScale() - 4.0) < 1.0e-9; }, 1000));
    EXPECT_NEAR (shifter.getEffectiveTempo() * shifter.getEffectiveRate(), 4.0, 1.0e-9);
}
