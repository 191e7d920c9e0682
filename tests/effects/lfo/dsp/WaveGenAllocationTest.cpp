/*
 * Counts heap allocations while a generator and a tremolo render, and expects none for blocks up
 * to the prepared size. Each test sets up and prepares its processor, then hands it to one shared
 * template that renders a first block uncounted and the rest under a counter.
 */
#include "effects/tremolo/TremoloProcessor.h"
#include "support/AllocationCounter.h"
#include "support/oscillators/ModulationTestRig.h"

using WaveGenAllocationTest = ModulationTestRig;

namespace
{
    /** Block sizes a host may send up to the prepared one, after a steady run. */
    constexpr int varyingSizes[] = { 1, 2, 17, 300, 511, 0, 512, 64, 3 };

    template <typename Processor>
    size_t countAllocations (Processor& processor)
    {
        juce::AudioBuffer<float> block (2, ModulationTestRig::blockSize);
        juce::MidiBuffer midi;

        // Settle the first-block growth of the frame and the meters outside the count.
        block.clear();
        processor.processBlock (block, midi);

        // Created only after the first block, so that block's allocations stay out of the result.
        const AllocationCounter counter;

        for (int i = 0; i < 200; ++i)
        {
            // Refers to the memory of the block above, and two channels fit in the buffer's
            // built-in pointer list, so the view adds nothing to the count.
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), 2, ModulationTestRig::blockSize);
            processor.processBlock (view, midi);
        }

        for (const int n : varyingSizes)
        {
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), 2, n);
            processor.processBlock (view, midi);
        }

        return counter.getCount();
    }
}

// An audio-rate band-limited square queues and mixes steps every block.
TEST_F (WaveGenAllocationTest, GeneratorAllocatesNothingUpToThePreparedBlockSize)
{
    WaveGenProcessor generator;
    generator.setPlayHead (&hostPlayHead);
    generator.setupAsAudioOscillator();
    generator.lfo.setShape ((int) LfoShape::Square);
    generator.getEffectParameter (WaveGenProcessor::freqIndex).getValueObject()->setValue (96.0f);
    generator.getEffectParameter (WaveGenProcessor::toneIndex).setUnitValue (7.0f);
    generator.prepareToPlay (sampleRate, blockSize);

    EXPECT_EQ (countAllocations (generator), 0u);
    // Shows that the run was really at audio rate: note 96 is about 2093 Hz, or 0.27 radians per
    // sample at 48 kHz, before the tone raises it.
    EXPECT_GT (generator.lfo.toneIncrement, 0.2f);
}

TEST_F (WaveGenAllocationTest, TremoloAllocatesNothingUpToThePreparedBlockSize)
{
    setSong (120.0, 4, 2.5, true);

    TremoloProcessor tremolo;
    tremolo.setPlayHead (&hostPlayHead);
    tremolo.lfoEffect.lfo.setShape ((int) LfoShape::Square);
    tremolo.prepareToPlay (sampleRate, blockSize);

    EXPECT_EQ (countAllocations (tremolo), 0u);
}
