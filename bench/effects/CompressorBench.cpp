/*
 * Times one 512-sample block through two compressor effects. Both follow the same path: the effect
 * is prepared at 48 kHz, then fed the same noise block over and over by a shared loop. The effects
 * are template arguments, so they need only offer the members the helpers use.
 */
#include "effects/compressor/CompressorProcessor.h"
#include "effects/multiband_compressor/MBandCompressorProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    juce::AudioBuffer<float> noiseBlock (int numChannels)
    {
        juce::AudioBuffer<float> block (numChannels, benchBlock);
        // The fixed seed gives every run the same noise, which keeps timings comparable.
        juce::Random random (5);

        // Samples fall between -0.25 and 0.25: a random 0.9 becomes 0.5 * 0.4 = 0.2.
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < benchBlock; ++i)
                block.setSample (c, i, 0.5f * (random.nextFloat() - 0.5f));

        return block;
    }

    template <typename Effect>
    void prepare (Effect& effect)
    {
        effect.shared->deviceSetup.sampleRate = benchRate;
        effect.setPlayHead (&effect.shared->playHead);
        effect.prepareToPlay (benchRate, benchBlock);
    }

    template <typename Effect>
    void runBlocks (benchmark::State& state, Effect& effect, int numChannels)
    {
        const auto input = noiseBlock (numChannels);
        juce::AudioBuffer<float> block (numChannels, benchBlock);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            // The effect writes its result into the block, so without a fresh copy each pass would
            // process the previous output. The copy is part of the measured time; passing true
            // lets it reuse the block's memory.
            block.makeCopyOf (input, true);
            effect.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        // Counts sample frames, so two and four channels both give 512 items per block.
        state.SetItemsProcessed (state.iterations() * benchBlock);
    }
}

// One 512-sample block through the Compressor at 48 kHz: lookahead 10 ms, window 256, all three
// shapers on. Argument: 2 channels, or 4 with "Sidechain" on.
static void BM_CompressorBlock (benchmark::State& state)
{
    CompressorProcessor compressor;
    prepare (compressor);

    using P = CompressorProcessor::ParameterIndex;
    compressor.getEffectParameter (P::lookaheadIndex).setUnitValue (10.0f);
    compressor.getEffectParameter (P::windowIndex).setUnitValue (256.0f);

    for (const auto index : { P::softClipIndex, P::saturationIndex, P::tanhSaturationIndex })
    {
        compressor.getEffectParameter (index).setUnitValue (30.0f);
        compressor.getEffectParameter (index).getValueObject()->setSwitch (true);
    }

    const auto channels = (int) state.range (0);
    // The switch must agree with the channel count of the buffer passed below: 4 turns it on, 2
    // leaves it off.
    compressor.getEffectParameter (P::sidechainIndex).setUnitValue (channels == 4 ? 1.0f : 0.0f);
    runBlocks (state, compressor, channels);
}
BENCHMARK (BM_CompressorBlock)->Arg (2)->Arg (4);

// One 512-sample stereo block through the Multiband Compressor at 48 kHz, default settings.
static void BM_MultibandCompressorBlock (benchmark::State& state)
{
    MBandCompressorProcessor multiband;
    prepare (multiband);
    runBlocks (state, multiband, 2);
}
BENCHMARK (BM_MultibandCompressorBlock);
