#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "effects/delay/DelayProcessor.h"
#include "support/EffectBlockBench.h"

// The Delay with both taps sounding on their ten-second lines; with argument 1 tap 1's Time
// changes before every block, so each block also crossfades the old and the new delay.
static void BM_DelayBlock (benchmark::State& state)
{
    DelayProcessor effect;
    effect.getTapParameter (1, DelayProcessor::gainOffset).setUnitValue (0.0f);
    const auto moving = state.range (0) != 0;

    EffectBlockBench::timeBlocks (state, effect, [&] (int iteration)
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
    EffectBlockBench::timeBlocks (state, effect);
}

BENCHMARK (BM_DelayBlock)->Arg (0)->Arg (1);
BENCHMARK (BM_BitCrusherBlock);
