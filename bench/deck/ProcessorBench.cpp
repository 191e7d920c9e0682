#include "deck/QL_Varazoviva_AP.h"
#include "deck/input/VinylAdaptor.h"

#include "support/AllocationCounter.h"
#include "support/TemporaryAppData.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;
    constexpr double blockSeconds = benchBlock / benchRate;

    /** One block of a "ms pinky" record at normal speed: 1200 Hz, the right channel lagging. */
    juce::AudioBuffer<float> recordBlock()
    {
        juce::AudioBuffer<float> input (2, benchBlock);

        for (int i = 0; i < benchBlock; ++i)
        {
            const auto phase = juce::MathConstants<double>::twoPi * 1200.0 * i / benchRate;
            input.setSample (0, i, (float) (0.5 * std::sin (phase)));
            input.setSample (1, i, (float) (0.5 * std::sin (phase - juce::MathConstants<double>::halfPi)));
        }

        return input;
    }
}

// The whole block of the root processor (frame, vinyl decoding, both decks, translation) with
// a record on the input; the range is the output mode. "budget" is the share of the block's
// real time the processing takes.
static void BM_ProcessorBlock (benchmark::State& state)
{
    const TemporaryAppData appData;
    QL_Varazoviva_AP processor;
    processor.setPlayHead (&processor.shared->playHead);
    processor.prepareToPlay (benchRate, benchBlock);

    while (processor.isBusyLoading())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    processor.getOutputDeck().getVinylAdaptor().setInputChannel (0);
    processor.getOutputDeck().getVinylAdaptor().setTimecodeType (1);
    processor.setOutputTimecode (5);
    processor.setOutputMode ((int) state.range (0));

    const auto input = recordBlock();
    juce::AudioBuffer<float> block (2, benchBlock);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    // Warm-up: the first blocks settle the decoder and the buffers.
    for (int i = 0; i < 16; ++i)
    {
        block.makeCopyOf (input, true);
        midi.clear();
        processor.processBlock (block, midi);
    }

    const AllocationCounter allocations;

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        midi.clear();
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.counters["budget"] = benchmark::Counter (blockSeconds * (double) state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocsPerBlock"] = benchmark::Counter ((double) allocations.getCount() / (double) state.iterations());
    state.SetItemsProcessed (state.iterations() * benchBlock);
}

BENCHMARK (BM_ProcessorBlock)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
