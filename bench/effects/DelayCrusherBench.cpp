#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "effects/delay/DelayProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** A host at 120 bpm in 4/4, playing. */
    struct SteadyTransport  : public juce::AudioPlayHead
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

    /** Prepares the effect at 48 kHz and 512 samples, then times one noise block per iteration;
        `beforeBlock` runs untimed before each.
    */
    template <typename Effect, typename Step>
    void timeBlocks (benchmark::State& state, Effect& effect, Step&& beforeBlock)
    {
        SteadyTransport transport;
        effect.shared->deviceSetup.sampleRate = benchRate;

        if (auto position = transport.getPosition())
            effect.shared->playHead.setPosition (*position);

        effect.setPlayHead (&transport);
        effect.prepareToPlay (benchRate, benchBlock);

        juce::AudioBuffer<float> block (2, benchBlock);
        juce::Random random (11);
        juce::MidiBuffer midi;
        int iteration = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < benchBlock; ++i)
                    block.setSample (c, i, random.nextFloat() - 0.5f);
            beforeBlock (iteration++);
            state.ResumeTiming();

            effect.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
    }
}

// The Delay with both taps sounding on their ten-second lines; with argument 1 tap 1's Time
// changes before every block, so each block also crossfades the old and the new delay.
static void BM_DelayBlock (benchmark::State& state)
{
    DelayProcessor effect;
    effect.getTapParameter (1, DelayProcessor::gainOffset).setUnitValue (0.0f);
    const auto moving = state.range (0) != 0;

    timeBlocks (state, effect, [&] (int iteration)
    {
        if (moving)
            effect.getTapParameter (0, DelayProcessor::timeOffset).setUnitValue (iteration % 2 == 0 ? 0.25f : 0.5f);
    });
}

// The BitCrusher at 8 bits, a rate reduction of 4 and noise that follows the signal.
static void BM_BitCrusherBlock (benchmark::State& state)
{
    BitCrusherProcessor effect;
    effect.getEffectParameter (BitCrusherProcessor::bitsIndex).getValueObject()->setValue (8.0f);
    effect.getEffectParameter (BitCrusherProcessor::rateReduxIndex).getValueObject()->setValue (4.0f);
    effect.getEffectParameter (BitCrusherProcessor::noiseIndex).setUnitValue (-20.0f);
    effect.getEffectParameter (BitCrusherProcessor::noiseModeIndex).setUnitValue (1.0f);
    timeBlocks (state, effect, [] (int) {});
}

BENCHMARK (BM_DelayBlock)->Arg (0)->Arg (1);
BENCHMARK (BM_BitCrusherBlock);
