#include "deck/QL_Varazoviva_AP.h"
#include "platform/aax/AaxEffectParameters.h"
#include "platform/aax/AaxHostParameters.h"
#include "platform/aax/AcfModuleExports.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryAppData.h"
#include "support/aax/StereoBlock.h"
#include "wrappers/aax/TestAaxHost.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

// The shipped modules' process paths for one 512-sample block at 48 kHz against the
// processor's own processBlock on the same input. The modules are found beside the benchmark
// program in the build tree.
namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    // Time for a new instance's load job to finish before the blocks are measured.
    constexpr int settleMilliseconds = 300;

    juce::File buildFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
    }

    /** Runs the benchmark's loop and reports the heap allocations per block beside the time; the
        program exports its counting allocator, so a loaded module's allocations count too.
    */
    template <typename ProcessOneBlock>
    void measureBlocks (benchmark::State& state, ProcessOneBlock&& processOneBlock)
    {
        const AllocationCounter counter;

        for (auto _ : state)
            processOneBlock();

        state.counters["allocsPerBlock"] = benchmark::Counter ((double) counter.getCount() / (double) state.iterations());
    }

    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.5f * std::sin (0.01f * (float) i + (float) ch));
    }
}

// The processor's own block, as the modules' figures are read against.
static void BM_DirectProcessBlock (benchmark::State& state)
{
    const TemporaryAppData appData;
    QL_Varazoviva_AP processor;
    processor.setPlayHead (&processor.shared->playHead);   // as a wrapper gives it one; without, blocks are silenced
    processor.prepareToPlay (benchRate, benchBlock);

    while (processor.isBusyLoading())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    juce::AudioBuffer<float> input (2, benchBlock), block (2, benchBlock);
    fill (input);
    juce::MidiBuffer midi;

    measureBlocks (state, [&]
    {
        block.makeCopyOf (input, true);
        midi.clear();
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    });
}
BENCHMARK (BM_DirectProcessBlock)->Unit (benchmark::kMicrosecond);

// The VST3 bundle through the framework's host; range 1 runs with the wrapper's "Bypass" on.
static void BM_Vst3ProcessBlock (benchmark::State& state)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, buildFolder().getChildFile ("QuorlaneVST3_artefacts/Release/VST3/VL Quorlane.vst3").getFullPathName());

    if (descriptions.isEmpty())
    {
        state.SkipWithError ("no VST3 bundle beside the benchmarks");
        return;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*descriptions[0], benchRate, benchBlock, error);

    if (instance == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    instance->prepareToPlay (benchRate, benchBlock);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMilliseconds);

    if (state.range (0) != 0)
        for (auto* parameter : instance->getParameters())
            if (parameter->getName (100) == "Bypass")
                parameter->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> input (2, benchBlock), block (2, benchBlock);
    fill (input);
    juce::MidiBuffer midi;

    measureBlocks (state, [&]
    {
        block.makeCopyOf (input, true);
        midi.clear();
        instance->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    });
}
BENCHMARK (BM_Vst3ProcessBlock)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// The AAX module's render path under a test host; range 1 runs with "Master Bypass" on.
static void BM_AaxRender (benchmark::State& state)
{
    static void* const module = dlopen (buildFolder().getChildFile ("VL Quorlane.so").getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

    if (module == nullptr)
    {
        state.SkipWithError ("no AAX module beside the benchmarks");
        return;
    }

    const auto registerPlugin = reinterpret_cast<AcfRegisterPluginFunction> (dlsym (module, "ACFRegisterPlugin"));
    std::vector<AaxStemFormat> formats { AaxStemFormat::stereo };
    TestAaxHost host (new AaxRecordingCollection (formats));
    AcfUnknown* definition = nullptr;

    if (registerPlugin (&host, &definition) != AaxResults::success)
    {
        state.SkipWithError ("registration failed");
        return;
    }

    definition->release();
    const auto factories = host.collection->getEffects().front().second->getFactories();
    AcfPtr<AaxEffectParameters> instance (factories.createEffectParameters());
    instance->initialise (benchRate, AaxStemFormat::stereo, AaxStemFormat::stereo);
    instance->setParameterValue (AaxHostParameters::bypassId, state.range (0) != 0 ? 1.0 : 0.0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMilliseconds);

    StereoBlock block (benchBlock);
    const auto& context = block.context();

    if (instance->render (context) != AaxResults::success)
    {
        state.SkipWithError ("render failed");
        return;
    }

    measureBlocks (state, [&]
    {
        block.sentPackets.clear();
        instance->render (context);
        benchmark::DoNotOptimize (block.outputs[0].data());
    });
}
BENCHMARK (BM_AaxRender)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// What bypass is measured against: a plain copy of the block.
static void BM_BlockCopy (benchmark::State& state)
{
    juce::AudioBuffer<float> input (2, benchBlock), block (2, benchBlock);
    fill (input);

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}
BENCHMARK (BM_BlockCopy)->Unit (benchmark::kMicrosecond);
