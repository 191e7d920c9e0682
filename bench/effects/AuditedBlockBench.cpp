#include "effects/base/InternalEffectFactory.h"
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "support/EffectBlockBench.h"

#include <atomic>
#include <limits>
#include <thread>

namespace
{
    // One automation round before a block: every parameter to a new random value, as the
    // real-time audit's message thread does, NaN and out-of-range values included.
    void automateEveryParameter (InternalPlugin& effect, juce::Random& random)
    {
        for (auto* parameter : effect.getParameters())
        {
            const auto pick = random.nextInt (12);
            parameter->setValueNotifyingHost (pick == 0 ? std::numeric_limits<float>::quiet_NaN()
                                              : pick == 1 ? 2.0f : random.nextFloat());
        }
    }

    // The effect type numbers the factory is asked for; the ones it makes nothing for are skipped.
    constexpr int highestEffectNumber = 49;
}

/** A block of every effect the factory makes: argument 0 the type number, argument 1 whether
    every parameter is automated before each block (the worst the audit sees) or not (the steady
    block). The effect's name is the label.
*/
static void BM_AuditedBlock (benchmark::State& state)
{
    auto effect = createInternalEffect ((int) state.range (0));

    if (effect == nullptr)
    {
        state.SkipWithError ("the factory makes no effect of this number");
        return;
    }

    state.SetLabel (effect->getName().toStdString());
    const auto automated = state.range (1) != 0;
    juce::Random random (17);

    EffectBlockBench::timeBlocks (state, *effect, [&] (int)
    {
        if (automated)
            automateEveryParameter (*effect, random);
    });
}

BENCHMARK (BM_AuditedBlock)->ArgNames ({ "effect", "automated" })
    ->ArgsProduct ({ benchmark::CreateDenseRange (1, highestEffectNumber, 1), { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);

// An order-50 elliptic band pass filtering while another thread exchanges its design (and reads
// it) as fast as it can: the block's time stays that of a steady block, for the audio thread
// never waits for the exchange.
static void BM_DynFilterBlockDuringExchanges (benchmark::State& state)
{
    DynFilterProcessor effect;
    effect.runAnalyser = false;
    effect.exchangeDesign (5, 4);

    {
        const juce::ScopedLock lock (effect.designLock);
        effect.getDesign()->setParamById (Dsp::idOrder, 50);
    }

    std::atomic<bool> running { true };
    std::thread exchanger ([&]
    {
        while (running)
        {
            effect.installDesign (Dsp::DesignCatalogue::create (5, 4, DynFilterProcessor::transitionSamples));

            const juce::ScopedLock lock (effect.designLock);
            effect.getDesign()->setParamById (Dsp::idOrder, 50);
            benchmark::DoNotOptimize (effect.getDesign()->response (0.01));
        }
    });

    EffectBlockBench::timeBlocks (state, effect, [] (int) {});

    running = false;
    exchanger.join();
}

BENCHMARK (BM_DynFilterBlockDuringExchanges)->Unit (benchmark::kMicrosecond);
