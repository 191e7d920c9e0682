#include "deck/Turntable.h"
#include "deck/input/TurntableMidiAdaptor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** Forward ticks spread evenly over the block, on the controller mapped to "Tick Forward". */
    juce::MidiBuffer makeTicks (int numEvents)
    {
        juce::MidiBuffer midi;

        for (int i = 0; i < numEvents; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 30, 1 + i % 5), i * (benchBlock / juce::jmax (1, numEvents)));

        return midi;
    }

    void prepareTicks (Turntable& deck)
    {
        deck.prepareToPlay (benchRate, benchBlock);
        deck.param (Turntable::tickForwardIndex)->addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 30, 1), {}));
        deck.setTouched (true);
    }
}

// The set of decks runs the speed step of both decks every block, with a MIDI platter on the
// first; the range is the number of MIDI events in the block.
static void BM_TwoDecksUpdateSpeed (benchmark::State& state)
{
    Turntable first, second;
    prepareTicks (first);
    second.prepareToPlay (benchRate, benchBlock);
    const auto midi = makeTicks ((int) state.range (0));

    for (auto _ : state)
    {
        first.getMidiAdaptor().processMidi (midi, benchBlock);
        first.updateSpeed (benchBlock);
        second.updateSpeed (benchBlock);
        benchmark::DoNotOptimize (first.getSpeeds().data());
        benchmark::DoNotOptimize (second.getSpeeds().data());
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
}

BENCHMARK (BM_TwoDecksUpdateSpeed)->Arg (0)->Arg (64);

// The MIDI adaptor alone: reading one block's wheel ticks and rendering the platter speed.
static void BM_MidiAdaptorProcessMidi (benchmark::State& state)
{
    Turntable deck;
    prepareTicks (deck);
    const auto midi = makeTicks ((int) state.range (0));

    for (auto _ : state)
    {
        deck.getMidiAdaptor().processMidi (midi, benchBlock);
        benchmark::DoNotOptimize (deck.getMidiAdaptor().getOutput().data());
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
}

BENCHMARK (BM_MidiAdaptorProcessMidi)->Arg (0)->Arg (64);
