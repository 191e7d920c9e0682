#include "effects/tremolo/TremoloProcessor.h"
#include "support/oscillators/ModulationTestRig.h"

#include <atomic>
#include <thread>

using ModulationConcurrencyTest = ModulationTestRig;

// Parameter changes reach the oscillator on the thread that makes them while the audio thread
// renders. Run under ThreadSanitizer this shows the exchange is race-free; in any build it shows
// the output stays finite whatever mix of old and new settings a block sees.
TEST_F (ModulationConcurrencyTest, ParametersChangeWhileTremoloBlocksRender)
{
    TremoloProcessor tremolo;
    tremolo.setPlayHead (&hostPlayHead);
    tremolo.prepareToPlay (sampleRate, blockSize);
    setSong (128.0, 4, 3.5, true);

    auto& wave = tremolo.lfoEffect;
    MidiParam* controls[] = {
        &tremolo.getEffectParameter (TremoloProcessor::depthIndex),
        &tremolo.getEffectParameter (TremoloProcessor::freqIndex),
        &tremolo.getEffectParameter (TremoloProcessor::skewIndex),
        &wave.getEffectParameter (WaveGenProcessor::phaseIndex),
        &wave.getEffectParameter (WaveGenProcessor::toneIndex),
        &wave.getEffectParameter (WaveGenProcessor::toneDepthIndex),
        &wave.getEffectParameter (WaveGenProcessor::pitchOffsetIndex),
    };

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::MidiBuffer midi;
        auto block = constantBlock (1.0f);

        while (! stop.load())
        {
            juce::FloatVectorOperations::fill (block.getWritePointer (0), 1.0f, blockSize);
            juce::FloatVectorOperations::fill (block.getWritePointer (1), 1.0f, blockSize);
            tremolo.processBlock (block, midi);

            if (! allFinite (block))
                finite = false;

            ++blocks;
        }
    });

    for (int change = 0; change < 3000 || blocks.load() < 200; ++change)
    {
        const auto x = (float) (change % 97) / 96.0f;
        auto* control = controls[change % juce::numElementsInArray (controls)];
        control->setNormalisedValue (x, true, 0.0);

        if (change % 500 == 0)
            tremolo.lfoEffect.lfo.setShape (change / 500 % numLfoShapes);

        std::this_thread::yield();
    }

    stop = true;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_GE (blocks.load(), 200);
}
