/*
 * Times EffectsHost on 512-sample stereo blocks at 48 kHz, with built-in gains in its first slots
 * or one VST3 plug-in in slot 0. Each benchmark fills its chain and then hands it to runChain,
 * which prepares it, feeds it the same noise every iteration and reports allocations per block
 * beside the time.
 */
#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"

#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    // Where the build puts the VST3 test plug-ins, beside the folder of this program.
    juce::File testPluginBundles()
    {
        // The first parent is the program's own folder, the second the one above it: /b/bench/prog
        // leads to /b/test_plugins/VST3.
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                   .getParentDirectory().getParentDirectory().getChildFile ("test_plugins").getChildFile ("VST3");
    }

    std::unique_ptr<juce::PluginDescription> scanTestGain (juce::KnownPluginList& list)
    {
        juce::VST3PluginFormat format;
        juce::PluginDirectoryScanner scanner (list, format, juce::FileSearchPath (testPluginBundles().getFullPathName()),
                                              true, juce::File(), false);
        juce::String name;

        // Each call scans one file and returns false once none is left, so the empty loop runs the
        // whole search.
        while (scanner.scanNextFile (true, name)) {}

        for (const auto& type : list.getTypes())
            if (type.name == "Test Gain")
                return std::make_unique<juce::PluginDescription> (type);

        return {};
    }

    juce::AudioBuffer<float> noiseBlock()
    {
        juce::AudioBuffer<float> block (2, benchBlock);
        // The fixed seed gives every run the same samples, from -0.25 up to just below 0.25.
        juce::Random random (7);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < benchBlock; ++i)
                block.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);

        return block;
    }

    void runChain (benchmark::State& state, EffectsHost& chain)
    {
        chain.prepare (benchRate, benchBlock);

        const auto input = noiseBlock();
        juce::AudioBuffer<float> block (2, benchBlock);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);

        std::size_t allocations = 0;

        for (auto _ : state)
        {
            // Restores the input, since process gets the block to work on in place; otherwise a
            // pass could start from the last one's output.
            block.makeCopyOf (input, true);
            midi.clear();

            // Starts after the copy and is read right after process, so the copy adds nothing to
            // the count, though it is within the measured time.
            AllocationCounter counter;
            chain.process (block, midi);
            allocations += counter.getCount();

            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.counters["allocsPerBlock"] = benchmark::Counter ((double) allocations / (double) state.iterations());
        state.SetItemsProcessed (state.iterations() * benchBlock);
    }

    /** The chain with 0, 1 or 4 slots each hosting a Gain. */
    void BM_EffectsHostGainSlots (benchmark::State& state)
    {
        EffectsHost chain;

        for (int i = 0; i < (int) state.range (0); ++i)
        {
            auto gain = createInternalEffect (40);
            static_cast<ObjectWithParamArray&> (*gain).getParameter (0)->setUnitValue (-3.0f);
            chain.getSlot (i)->getNode()->hostInternalPlugin (std::move (gain));
        }

        runChain (state, chain);
    }

    /** One slot hosting the VST3 test gain. */
    void BM_EffectsHostVst3Gain (benchmark::State& state)
    {
        EffectsHost chain;
        // Set before the plug-in loads, because prepare runs only later, in runChain.
        chain.shared->deviceSetup.sampleRate = benchRate;
        chain.shared->deviceSetup.bufferSize = benchBlock;

        const auto type = scanTestGain (chain.shared->knownPluginList);

        if (type == nullptr)
        {
            state.SkipWithError ("the VST3 test plug-ins are not built");
            return;
        }

        auto* node = chain.getSlot (0)->getNode();
        node->setPluginId (type->createIdentifierString());
        node->loadPlugin();

        // A failed load shows as a null plug-in; skipping keeps it from being timed as a hosted
        // one.
        if (node->getPlugin() == nullptr)
        {
            state.SkipWithError ("the VST3 test gain did not load");
            return;
        }

        runChain (state, chain);
    }
}

BENCHMARK (BM_EffectsHostGainSlots)->Arg (0)->Arg (1)->Arg (4);
BENCHMARK (BM_EffectsHostVst3Gain);
