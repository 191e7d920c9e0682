/*
 * Measures how long it takes to build a preset selector for a slot with thousands of preset files,
 * and how often the node's lock is found held around that time. The files are written once; each
 * iteration then makes a fresh chain, hosts and prepares a Gain effect, and starts a BlockPacer
 * thread that processes blocks. Only the selector's construction is timed, while the pacer's
 * atomic counters also take in the blocks just before and after it.
 */
#include "ui/presets/PresetsComboBox.h"
#include "base/shell/ProgramConstants.h"
#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"
#include "host/hosting/PluginReferencer.h"
#include "support/ServiceSwitchedOff.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;
    constexpr int gainEffectType = 40;
    constexpr int numPacks = 10;

    /** Lays out the given number of preset files for the Gain effect, spread over the packs. */
    void writePresetFiles (int count)
    {
        const auto folder = userPresetsFolder.getChildFile ("Gain");
        // Clears whatever an earlier run left, so that the folder holds exactly count files.
        folder.deleteRecursively();

        for (int i = 0; i < count; ++i)
        {
            // Preset 27 goes to "Pack 7"; 3000 files make 300 per pack.
            const auto file = folder.getChildFile ("Pack " + juce::String (i % numPacks))
                                    .getChildFile ("Preset " + juce::String (i) + ".fx");
            file.getParentDirectory().createDirectory();
            file.replaceWithText ("<Preset name=\"Preset " + juce::String (i) + "\"/>");
        }
    }

    /** Runs blocks through the node at the pace of a 48 kHz device and counts those that found the
        node's lock held, which the node passes through unprocessed.
    */
    class BlockPacer
    {
    public:
        explicit BlockPacer (PluginEffect& effect)
            : node (effect), thread ([this] { run(); }) {}

        ~BlockPacer()
        {
            // The thread sees the flag after its current block and sleep. The join keeps the node
            // reference and the counters alive until run has returned.
            stop = true;
            thread.join();
        }

        std::atomic<int> blocks { 0 }, blocksSkipped { 0 };

    private:
        void run()
        {
            juce::AudioBuffer<float> audio (2, benchBlock);
            juce::MidiBuffer midi;
            // 512 samples at 48 kHz last 10.67 ms; the sleep below cuts this to 10 ms, and the
            // time process takes is added to it.
            const auto blockMs = 1000.0 * benchBlock / benchRate;

            while (! stop)
            {
                {
                    // The inner scope gives the lock back before process is called, so the probe
                    // samples the lock at the start of the block.
                    const juce::ScopedTryLock probe (node.nodeLock);

                    if (! probe.isLocked())
                        ++blocksSkipped;
                }

                audio.clear();
                node.process (audio, midi);
                ++blocks;
                juce::Thread::sleep ((int) blockMs);
            }
        }

        PluginEffect& node;
        std::atomic<bool> stop { false };
        // Declared last: the thread starts in the initialiser list and run uses the counters, the
        // node and the stop flag at once, so they must be constructed before it.
        std::thread thread;
    };

    /** A selector's first refresh on a slot whose plug-in has never listed its presets. */
    void BM_PresetSelectorFirstRefreshOnASlot (benchmark::State& state)
    {
        const ServiceSwitchedOff noService;
        writePresetFiles ((int) state.range (0));
        int skipped = 0, blocks = 0;

        for (auto _ : state)
        {
            EffectsHost chain;
            auto* slot = chain.getSlot (0);
            auto* node = slot->getNode();
            auto effect = createInternalEffect (gainEffectType);
            registerEffectParameters (*effect);
            node->hostInternalPlugin (std::move (effect));
            node->prepare (benchRate, benchBlock);

            // Declared after the chain, so it is destroyed and joined before the node it refers to
            // goes.
            BlockPacer pacer (*node);
            juce::Thread::sleep (30);

            const auto start = juce::Time::getHighResolutionTicks();
            PresetsComboBox box (slot);
            state.SetIterationTime (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start));

            benchmark::DoNotOptimize (box.getMenu().getNumItems());
            juce::Thread::sleep (30);
            // Summed over the iterations, so both counters report totals for the run, not figures
            // per refresh.
            skipped += pacer.blocksSkipped.load();
            blocks += pacer.blocks.load();
        }

        state.counters["blocksSkipped"] = skipped;
        state.counters["blocks"] = blocks;
    }
}

// Manual time makes the benchmark use the value given to SetIterationTime, which leaves out the
// chain's set-up and the two 30 ms sleeps.
BENCHMARK (BM_PresetSelectorFirstRefreshOnASlot)->Arg (3000)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
