#include "base/shell/ProgramConstants.h"
#include "deck/QL_Varazoviva_AP.h"

#include "support/TemporaryAppData.h"
#include "support/deck/SessionLoad.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** The state a host keeps for a session: translation to "serato", a set "Gain". */
    juce::MemoryBlock typicalState()
    {
        QL_Varazoviva_AP source;
        source.setOutputTimecode (5);
        source.getParameters()[0]->setValueNotifyingHost (0.4f);
        return SessionLoad::saveState (source);
    }
}

// A host's restore on its message thread: the block is parsed and the parameter values are in
// effect when the call returns; the rest of the state is left to the load-save thread.
static void BM_SetStateInformation (benchmark::State& state)
{
    const TemporaryAppData appData;
    QL_Varazoviva_AP processor;
    processor.setPlayHead (&processor.shared->playHead);
    processor.prepareToPlay (benchRate, benchBlock);
    const auto block = typicalState();

    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());

    state.counters["stateBytes"] = (double) block.getSize();
}
BENCHMARK (BM_SetStateInformation)->Unit (benchmark::kMicrosecond);

// A host's preparation of a freshly restored processor: it returns once the settings file has
// been read and the restored state applied on the load-save thread.
static void BM_PrepareWithPendingLoads (benchmark::State& state)
{
    const TemporaryAppData appData;
    SessionLoad::writeRecordTypeSettings (midiMapsFolder, 1);
    const auto block = typicalState();

    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<QL_Varazoviva_AP>();
        processor->setPlayHead (&processor->shared->playHead);
        processor->setStateInformation (block.getData(), (int) block.getSize());
        state.ResumeTiming();

        processor->prepareToPlay (benchRate, benchBlock);

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_PrepareWithPendingLoads)->Unit (benchmark::kMillisecond)->Iterations (50);
