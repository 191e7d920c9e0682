/*
 * Times an envelope generator by itself, sample by sample and then in whole-block steps, followed
 * by two effect processors fed a steady sine. The generator only needs a sample rate, whereas the
 * processors go through prepareForBench first. In both envelope loops the current stage decides
 * what to call next, so the envelope does not come to rest however many iterations run.
 */
#include "effects/tolvex/TolvexProcessor.h"

#include "appdata/MySharedData.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** A stereo block of a 1 kHz sine at half scale: loud enough to hold a follower open. */
    juce::AudioBuffer<float> loudBlock()
    {
        juce::AudioBuffer<float> block (2, benchBlock);

        // One period is 48 samples, so i = 12 gives the peak of 0.5. The block holds 10 2/3
        // periods, so the phase jumps where a repeated block follows itself.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < benchBlock; ++i)
                block.setSample (c, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / benchRate));

        return block;
    }

    template <typename Processor>
    void prepareForBench (Processor& processor)
    {
        processor.shared->deviceSetup.sampleRate = benchRate;
        processor.setPlayHead (&processor.shared->playHead);
        processor.prepareToPlay (benchRate, benchBlock);
    }
}

// One 512-sample block through the envelope's per-sample path at 48 kHz, in a long attack, with
// the per-block refresh from the parameters (and so the curve invalidation and refill).
static void BM_AdsrApplyToBuffer (benchmark::State& state)
{
    ADSR_Generator envelope;
    envelope.setSampleRate ((int) benchRate);
    envelope.attackParam.setUnitValue (6000.0f);
    auto block = loudBlock();

    for (auto _ : state)
    {
        // Triggering only once the attack is over keeps the cost of a trigger out of the other
        // passes.
        if (envelope.getStage() != AdsrStage::Attack)
            envelope.trigger (true);

        envelope.applyToBuffer (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}
BENCHMARK (BM_AdsrApplyToBuffer);

// The per-block path: one advance by 512 samples.
static void BM_AdsrAdvance (benchmark::State& state)
{
    ADSR_Generator envelope;
    envelope.setSampleRate ((int) benchRate);
    envelope.releaseParam.setUnitValue (5000.0f);
    // The loop below calls only advance, so the release time is taken from its parameter once,
    // here, before the first trigger.
    envelope.updateFromParameters();
    envelope.trigger (true);

    for (auto _ : state)
    {
        // Sustain lasts until a release and Idle until a trigger, so these two are pushed on by
        // hand; the other stages run out by themselves.
        if (envelope.getStage() == AdsrStage::Idle)
            envelope.trigger (true);
        else if (envelope.getStage() == AdsrStage::Sustain)
            envelope.release (true);

        benchmark::DoNotOptimize (envelope.advance (benchBlock));
    }
}
BENCHMARK (BM_AdsrAdvance);

static void BM_EnvFollowerBlock (benchmark::State& state)
{
    EnvFollowerProcessor follower;
    prepareForBench (follower);
    auto block = loudBlock();
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        follower.processBlock (block, midi);
        benchmark::DoNotOptimize (follower.envelopeLeft);
    }
}
BENCHMARK (BM_EnvFollowerBlock);

static void BM_TolvexProcessInternal (benchmark::State& state)
{
    TolvexProcessor tolvex;
    prepareForBench (tolvex);
    const auto input = loudBlock();
    auto block = input;
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // Restores the input, since the block is processed in place; the copy is part of the
        // measured time.
        block.makeCopyOf (input, true);
        tolvex.processInternal (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}
BENCHMARK (BM_TolvexProcessInternal);
