#include "effects/chance_gate/GaterProcessor.h"
#include "effects/stutter/StutterProcessor.h"
#include "effects/zidorid/GlitchProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;
    constexpr double benchTempo = 120.0;

    struct BenchTransport  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override   { return PositionInfo(); }
    };

    /** A song at 120 bpm in 4/4 that moves on by one block per call, so step changes and
        measure wraps come as they do while playing.
    */
    class MovingSong
    {
    public:
        void advance (MySharedData& shared)
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (benchTempo);
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
            position.setPpqPosition (quarters);
            position.setIsPlaying (true);
            shared.playHead.setPosition (position);
            quarters += benchBlock * benchTempo / 60.0 / benchRate;
        }

    private:
        double quarters = 0.0;
    };

    template <typename Processor>
    void runBlocks (benchmark::State& state, Processor& processor)
    {
        BenchTransport transport;
        MovingSong song;
        processor.shared->deviceSetup.sampleRate = benchRate;
        processor.shared->deviceSetup.bufferSize = benchBlock;
        song.advance (*processor.shared);
        processor.setPlayHead (&transport);
        processor.prepareToPlay (benchRate, benchBlock);

        juce::AudioBuffer<float> block (2, benchBlock);
        juce::Random random (1);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            state.PauseTiming();
            song.advance (*processor.shared);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < benchBlock; ++i)
                    block.setSample (c, i, random.nextFloat() - 0.5f);

            state.ResumeTiming();
            processor.processInternal (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * benchBlock);
    }
}

// The Chance Gate with every step certain: an attack restarts at each sixteenth.
static void BM_ChanceGateBlock (benchmark::State& state)
{
    GaterProcessor gate;

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        gate.chances.setProbability (step, 1.0f);

    runBlocks (state, gate);
}
BENCHMARK (BM_ChanceGateBlock);

// The Zidorid glitching on every step, each glitch reversed and an octave up.
static void BM_ZidoridGlitchBlock (benchmark::State& state)
{
    GlitchProcessor glitch;

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        glitch.chances.setProbability (step, 1.0f);

    glitch.getEffectParameter (GlitchProcessor::reverseChanceIndex).setUnitValue (100.0f);
    glitch.getEffectParameter (GlitchProcessor::pitchChanceIndex).setUnitValue (100.0f);
    glitch.getEffectParameter (GlitchProcessor::pitchShiftIndex).setUnitValue (12.0f);
    runBlocks (state, glitch);
}
BENCHMARK (BM_ZidoridGlitchBlock);

// The Stutter two octaves up, walking a quarter measure per loop, its level following the input.
static void BM_StutterMoveDynamicsBlock (benchmark::State& state)
{
    StutterProcessor stutter;
    stutter.getEffectParameter (StutterProcessor::moveIndex).setUnitValue (0.25f);
    stutter.setDynamicsMode (true);
    runBlocks (state, stutter);
}
BENCHMARK (BM_StutterMoveDynamicsBlock);
