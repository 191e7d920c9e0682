/*
 * Times a convolution effect on an impulse response that is made on the spot, so the run needs no
 * audio file of its own. The response is written to a temporary WAV file, loaded by path before
 * the effect is prepared, and then stereo noise blocks are pushed through processInternal.
 */
#include "effects/grivelle/GrivelleProcessor.h"
#include "support/ServiceSwitchedOff.h"
#include "support/effects/TestSignals.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double grivelleRate = 48000.0;
    constexpr int grivelleBlock = 512;
    constexpr double impulseSeconds = 2.0;

    /** A stereo room-like impulse: noise falling by 60 dB over its length, as 24-bit WAV. */
    juce::File writeStereoImpulse (const juce::File& file)
    {
        const auto length = (int) (impulseSeconds * grivelleRate);
        auto impulse = noiseBlock (length, 21);

        // The ramp is linear in gain, from 1 to 0.001, so halfway through the response the gain is
        // still about 0.5, or -6 dB.
        for (int channel = 0; channel < impulse.getNumChannels(); ++channel)
            impulse.applyGainRamp (channel, 0, length, 1.0f, juce::Decibels::decibelsToGain (-60.0f));

        juce::WavAudioFormat format;
        std::unique_ptr<juce::OutputStream> out (file.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (out.get(), grivelleRate, 2, 24, {}, 0));

        if (writer != nullptr)
        {
            // A writer that was created owns the stream, so `out` must let go of it or it would be
            // deleted twice. If creation failed, `out` still owns the stream and frees it.
            out.release();
            writer->writeFromAudioSampleBuffer (impulse, 0, length);
        }

        return file;
    }
}

// The Grivelle's block at 48 kHz with a 2 s stereo impulse, 30 ms of pre-delay and a wet mix:
// convolution, pre-delay ring, four-band equaliser, compressor, meters and clipper.
static void BM_GrivelleTwoSecondImpulse (benchmark::State& state)
{
    const ServiceSwitchedOff offline;
    // Declared before the processor and so destroyed after it: the file is deleted only when the
    // processor is gone.
    const juce::TemporaryFile impulseFile (".wav");
    writeStereoImpulse (impulseFile.getFile());

    GrivelleProcessor grivelle;
    grivelle.setPlayHead (&grivelle.shared->playHead);
    grivelle.loadImpulseFile (impulseFile.getFile().getFullPathName());
    grivelle.prepareToPlay (grivelleRate, grivelleBlock);
    grivelle.getEffectParameter (GrivelleProcessor::preDelayIndex).setUnitValue (30.0f);
    grivelle.getEffectParameter (GrivelleProcessor::mixIndex).setUnitValue (70.0f);

    const auto source = noiseBlock (grivelleBlock, 5);
    juce::AudioBuffer<float> block (2, grivelleBlock);
    juce::MidiBuffer midi;

    // The response is 96000 samples, or 187.5 blocks, so the first 188 passes still run on a
    // partly filled input history.
    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        grivelle.processInternal (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * grivelleBlock);
}
BENCHMARK (BM_GrivelleTwoSecondImpulse);
