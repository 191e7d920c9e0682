#include "dsp/harmonics/HarmonicGenerator.h"
#include "effects/impulse_tester/ConvolutionProcessor.h"
#include "effects/overdrive/OverdriveProcessor.h"
#include "effects/vocoder/Vocoder.h"
#include "support/effects/TestSignals.h"

#include <benchmark/benchmark.h>

#include <array>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** Runs the effect's own block work on a 512-sample stereo noise block, prepared at 48 kHz. */
    template <typename Effect>
    void runBlocks (benchmark::State& state, Effect& effect)
    {
        const auto source = noiseBlock (benchBlock, 7);
        juce::AudioBuffer<float> block (2, benchBlock);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            block.makeCopyOf (source, true);
            effect.processInternal (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * benchBlock);
    }

    /** A 4 s stereo response of decaying noise at 48 kHz, in a temporary WAV file. */
    juce::File writeLongResponse()
    {
        const auto length = (int) (4.0 * benchRate);
        auto response = noiseBlock (length, 3);

        for (int channel = 0; channel < 2; ++channel)
            response.applyGainRamp (channel, 0, length, 1.0f, 0.001f);

        auto file = juce::File::createTempFile (".wav");
        juce::WavAudioFormat wav;

        if (auto* stream = file.createOutputStream().release())
            if (std::unique_ptr<juce::AudioFormatWriter> writer { wav.createWriterFor (stream, benchRate, 2, 24, {}, 0) })
                writer->writeFromAudioSampleBuffer (response, 0, length);

        return file;
    }
}

// The vocoder's block at 48 kHz, prepared at 512: four hops, each one forward and one inverse
// 512-point transform.
static void BM_VocoderProcessInternal (benchmark::State& state)
{
    Vocoder vocoder;
    vocoder.getEffectParameter (Vocoder::pitchShiftIndex).setUnitValue (7.0f);
    vocoder.setPlayHead (&vocoder.shared->playHead);
    vocoder.prepareToPlay (benchRate, benchBlock);
    runBlocks (state, vocoder);
}
BENCHMARK (BM_VocoderProcessInternal);

// The overdrive's harmonic load: four generators at orders 2 to 5 on copies of one stereo block
// (4× to 10× oversampling).
static void BM_HarmonicGeneratorsOrdersTwoToFive (benchmark::State& state)
{
    std::array<HarmonicGenerator, 4> generators;

    for (size_t i = 0; i < generators.size(); ++i)
    {
        generators[i].setOrder (HarmonicGenerator::lowestOrder + (int) i);
        generators[i].prepare (benchBlock);
    }

    const auto source = sineBlock (1000.0, benchRate, benchBlock);
    juce::AudioBuffer<float> copy (2, benchBlock);

    for (auto _ : state)
    {
        for (auto& generator : generators)
        {
            copy.makeCopyOf (source, true);
            generator.process (copy);
            benchmark::DoNotOptimize (copy.getReadPointer (0));
        }
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
}
BENCHMARK (BM_HarmonicGeneratorsOrdersTwoToFive);

// The impulse tester's block at 48 kHz with a 4 s stereo response (zero latency, uniform
// partitions of the block size).
static void BM_ConvolutionFourSecondStereo (benchmark::State& state)
{
    const auto file = writeLongResponse();

    ConvolutionProcessor convolution;
    convolution.setPlayHead (&convolution.shared->playHead);
    convolution.loadImpulseFile (file.getFullPathName());

    // The preparation builds the engine of the loaded file before it returns.
    convolution.prepareToPlay (benchRate, benchBlock);
    runBlocks (state, convolution);
    file.deleteFile();
}
BENCHMARK (BM_ConvolutionFourSecondStereo);

// The Overdrive's block at 48 kHz with all four "Dist" on (up to 10× oversampling), the tone
// stage and the compressor.
static void BM_OverdriveAllHarmonics (benchmark::State& state)
{
    OverdriveProcessor overdrive;
    overdrive.enabledParam.setUnitValue (1.0f);

    for (const auto index : { OverdriveProcessor::distBIndex, OverdriveProcessor::distCIndex,
                              OverdriveProcessor::distDIndex, OverdriveProcessor::distEIndex })
        overdrive.getEffectParameter (index).setUnitValue (50.0f);

    overdrive.setPlayHead (&overdrive.shared->playHead);
    overdrive.prepareToPlay (benchRate, benchBlock);
    runBlocks (state, overdrive);
}
BENCHMARK (BM_OverdriveAllHarmonics);
