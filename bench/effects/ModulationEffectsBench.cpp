#include "effects/tremolo/TremoloProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** The host transport the processors need before they render; the rate comes from the
        shared data, as on a running device.
    */
    struct StillTransport  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override   { return PositionInfo(); }
    };

    template <typename Processor>
    void prepareForBench (Processor& processor, StillTransport& transport, bool songPlays)
    {
        processor.shared->deviceSetup.sampleRate = benchRate;

        juce::AudioPlayHead::PositionInfo position;
        position.setBpm (120.0);
        position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        position.setPpqPosition (2.5);
        position.setIsPlaying (songPlays);
        processor.shared->playHead.setPosition (position);

        processor.setPlayHead (&transport);
        processor.prepareToPlay (benchRate, benchBlock);
    }
}

// One 512-sample stereo block of the wave generator at 48 kHz: a 1 Hz sine modulator, and an
// audio-rate (MIDI note 96, about 2 kHz) band-limited square with a hard-synced tone.
static void BM_RenderLfoBlock (benchmark::State& state)
{
    const auto audioRate = state.range (0) != 0;

    StillTransport transport;
    WaveGenProcessor generator;

    if (audioRate)
    {
        generator.setupAsAudioOscillator();
        generator.lfo.setShape ((int) LfoShape::Square);
        generator.getEffectParameter (WaveGenProcessor::freqIndex).getValueObject()->setValue (96.0f);
    }

    prepareForBench (generator, transport, false);

    if (audioRate)
        generator.getEffectParameter (WaveGenProcessor::toneIndex).setUnitValue (7.0f);

    for (auto _ : state)
    {
        generator.renderLfoBlock (benchBlock);
        benchmark::DoNotOptimize (generator.renderBuffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
    state.SetLabel (audioRate ? "square, note 96, tone 7" : "sine, 1 Hz");
}
BENCHMARK (BM_RenderLfoBlock)->Arg (0)->Arg (1);

// The tremolo's whole block (frame included) on a 512-sample stereo block at 48 kHz, with the
// song stopped and with it playing (the phase is then aligned to the bar every block).
static void BM_TremoloProcessBlock (benchmark::State& state)
{
    const auto songPlays = state.range (0) != 0;

    StillTransport transport;
    TremoloProcessor tremolo;
    prepareForBench (tremolo, transport, songPlays);
    tremolo.getEffectParameter (TremoloProcessor::depthIndex).setUnitValue (60.0f);

    juce::AudioBuffer<float> block (2, benchBlock);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), 0.5f, benchBlock);

        tremolo.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
    state.SetLabel (songPlays ? "song playing" : "song stopped");
}
BENCHMARK (BM_TremoloProcessBlock)->Arg (0)->Arg (1);
