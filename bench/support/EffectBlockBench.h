#pragma once

#include "plugin/frame/InternalPlugin.h"

#include <benchmark/benchmark.h>

/** What the effect benchmarks share: a host at 120 bpm in 4/4, playing, and a loop that times
    one 512-sample stereo noise block at 48 kHz per iteration.
*/
namespace EffectBlockBench
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    struct PlayingTransport  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo position;
            position.setBpm (120.0);
            position.setTimeSignature (TimeSignature { 4, 4 });
            position.setIsPlaying (true);
            return position;
        }
    };

    /** Prepares the effect on the transport, then times its blocks; `beforeBlock` (iteration)
        runs untimed before each.
    */
    template <typename Step>
    void timeBlocks (benchmark::State& state, InternalPlugin& effect, Step&& beforeBlock)
    {
        PlayingTransport transport;
        effect.shared->deviceSetup.sampleRate = rate;

        if (auto position = transport.getPosition())
            effect.shared->playHead.setPosition (*position);

        effect.setPlayHead (&transport);
        effect.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> block (2, blockSize);
        juce::Random random (5);
        juce::MidiBuffer midi;
        int iteration = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, random.nextFloat() - 0.5f);
            beforeBlock (iteration++);
            state.ResumeTiming();

            effect.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    }

    inline void timeBlocks (benchmark::State& state, InternalPlugin& effect)
    {
        timeBlocks (state, effect, [] (int) {});
    }
}
