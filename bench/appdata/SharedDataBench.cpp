/*
 * Times two calls on the shared data, storing a MIDI message and asking for the bar length, in
 * batches of a million per iteration. Each benchmark first builds its own fixture, which moves the
 * application-data roots to a temporary folder for as long as the shared object is held. A counter
 * opened inside each iteration adds up allocations, so the set-up stays out of both the time and
 * the count.
 */
#include "appdata/MySharedData.h"
#include "base/shell/ProgramConstants.h"
#include "platform/AppDataRoots.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace
{
    constexpr int callsPerRun = 1000000;

    /** The shared data in a throw-away application-data folder, for one benchmark. */
    struct BenchSharedData
    {
        BenchSharedData()
        {
            // The redirect and the folder refresh come before the shared data is created, so
            // whatever its construction looks up there already points into the temporary root.
            AppDataRoots::redirect (root.getChildFile ("common"), root.getChildFile ("user"));
            refreshProgramFolders();
            shared.emplace();
        }

        ~BenchSharedData()
        {
            // Reverse order of the constructor: the reference goes first, while the folders are
            // still redirected, and the directory is deleted last.
            shared.reset();
            AppDataRoots::useSystemRoots();
            refreshProgramFolders();
            root.deleteRecursively();
        }

        MySharedData& operator*() { return **shared; }

        const juce::File root = juce::File::createTempFile ("quorlane-bench");
        std::optional<juce::SharedResourcePointer<MySharedData>> shared;
    };
}

// The effects host stores every incoming MIDI message from the audio thread.
static void BM_RecentMidiStore (benchmark::State& state)
{
    BenchSharedData shared;
    auto& ring = (*shared).recentMidiMessages;
    const auto message = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);
    std::size_t allocations = 0;

    for (auto _ : state)
    {
        const AllocationCounter counter;

        for (int i = 0; i < callsPerRun; ++i)
            benchmark::DoNotOptimize (ring.store (message));

        allocations += counter.getCount();
    }

    state.SetItemsProcessed (state.iterations() * callsPerRun);
    // A rate divides by elapsed seconds and the inversion flips it to seconds per call: 1,000,000
    // calls in 5 ms show as 5n.
    state.counters["ns_per_store"] = benchmark::Counter ((double) callsPerRun * (double) state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // A total over all iterations, not a mean per call.
    state.counters["allocations"] = (double) allocations;
}
BENCHMARK (BM_RecentMidiStore)->Unit (benchmark::kMillisecond);

// Tempo-synced effects ask for the bar length on the audio thread, once per block or more.
static void BM_SamplesPerMeasure (benchmark::State& state)
{
    BenchSharedData data;
    auto& shared = *data;
    std::size_t allocations = 0;

    for (auto _ : state)
    {
        const AllocationCounter counter;

        for (int i = 0; i < callsPerRun; ++i)
            benchmark::DoNotOptimize (shared.getSamplesPerMeasure());

        allocations += counter.getCount();
    }

    state.SetItemsProcessed (state.iterations() * callsPerRun);
    state.counters["ns_per_call"] = benchmark::Counter ((double) callsPerRun * (double) state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations"] = (double) allocations;
}
BENCHMARK (BM_SamplesPerMeasure)->Unit (benchmark::kMillisecond);
