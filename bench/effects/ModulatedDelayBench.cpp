#include "effects/base/ReservedRing.h"
#include "effects/chorus/ChorusProcessor.h"
#include "effects/flanger/FlangerProcessor.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "effects/vibrato/VibratoProcessor.h"

#include "support/EffectBlockBench.h"

// One 512-sample stereo block at 48 kHz through each modulated-delay effect.
static void BM_FlangerBlock (benchmark::State& state)    { FlangerProcessor effect; EffectBlockBench::timeBlocks (state, effect); }
static void BM_ChorusBlock (benchmark::State& state)     { ChorusProcessor effect; EffectBlockBench::timeBlocks (state, effect); }
static void BM_VibratoBlock (benchmark::State& state)    { VibratoProcessor effect; EffectBlockBench::timeBlocks (state, effect); }

// The RingMod alone (argument 0) and with its flanger, chorus and filter sections on (1).
static void BM_RingModBlock (benchmark::State& state)
{
    RingModProcessor effect;
    effect.enabledParam.setUnitValue (1.0f);

    if (state.range (0) != 0)
        for (auto index : { RingModProcessor::flangerEnableIndex, RingModProcessor::chorusEnableIndex, RingModProcessor::filterEnableIndex })
            effect.getEffectParameter (index).setUnitValue (1.0f);

    EffectBlockBench::timeBlocks (state, effect);
}

/** The audio thread's one-off cost when a ring takes over grown storage: copying a full
    reserved ring (one 40 bpm measure at 48 kHz) into it. The growth itself is not timed.
*/
static void BM_RingTakeOver (benchmark::State& state)
{
    constexpr int reserved = 288000, grown = 384000;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto ring = std::make_unique<ReservedRing>();
        ring->reserve (2, reserved);
        ring->setLength (grown);
        ring->growIfWanted();
        state.ResumeTiming();

        ring->setLength (grown);
        benchmark::DoNotOptimize (ring->getRing().getReadPointer (0));

        state.PauseTiming();
        ring.reset();
        state.ResumeTiming();
    }
}

BENCHMARK (BM_FlangerBlock);
BENCHMARK (BM_RingTakeOver);
BENCHMARK (BM_ChorusBlock);
BENCHMARK (BM_VibratoBlock);
BENCHMARK (BM_RingModBlock)->Arg (0)->Arg (1);
