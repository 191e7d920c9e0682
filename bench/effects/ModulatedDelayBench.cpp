#include "effects/base/ReservedRing.h"
#include "effects/chorus/ChorusProcessor.h"
#include "effects/flanger/FlangerProcessor.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "effects/vibrato/VibratoProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** A host that reports 120 bpm in 4/4, playing. */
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

    template <typename Effect>
    void runBlocks (benchmark::State& state, Effect& effect)
    {
        PlayingTransport transport;
        effect.shared->deviceSetup.sampleRate = benchRate;

        if (auto position = transport.getPosition())
            effect.shared->playHead.setPosition (*position);

        effect.setPlayHead (&transport);
        effect.prepareToPlay (benchRate, benchBlock);

        juce::AudioBuffer<float> block (2, benchBlock);
        juce::Random random (5);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            state.PauseTiming();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < benchBlock; ++i)
                    block.setSample (c, i, random.nextFloat() - 0.5f);
            state.ResumeTiming();

            effect.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    }
}

// One 512-sample stereo block at 48 kHz through each modulated-delay effect.
static void BM_FlangerBlock (benchmark::State& state)    { FlangerProcessor effect; runBlocks (state, effect); }
static void BM_ChorusBlock (benchmark::State& state)     { ChorusProcessor effect; runBlocks (state, effect); }
static void BM_VibratoBlock (benchmark::State& state)    { VibratoProcessor effect; runBlocks (state, effect); }

// The RingMod alone (argument 0) and with its flanger, chorus and filter sections on (1).
static void BM_RingModBlock (benchmark::State& state)
{
    RingModProcessor effect;
    effect.enabledParam.setUnitValue (1.0f);

    if (state.range (0) != 0)
        for (auto index : { RingModProcessor::flangerEnableIndex, RingModProcessor::chorusEnableIndex, RingModProcessor::filterEnableIndex })
            effect.getEffectParameter (index).setUnitValue (1.0f);

    runBlocks (state, effect);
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
