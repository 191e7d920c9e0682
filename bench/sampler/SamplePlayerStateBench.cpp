#include "plugin/frame/PlugLoadSave.h"
#include "sampler/SamplePlayer.h"

#include "support/ServiceSwitchedOff.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;
    constexpr int clipSeconds = 30;

    void pumpUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 20000 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    void prepare (SamplePlayer& player)
    {
        player.shared->deviceSetup.sampleRate = sampleRate;
        player.shared->deviceSetup.bufferSize = blockSize;
        player.prepareToPlay (sampleRate, blockSize);
    }
}

// Saving the state of a player holding a 30-s stereo clip from a WAV file at 48 kHz, and
// restoring it into a second player until that player's clip is read and taken over.
static void BM_SamplePlayerStateRoundTrip (benchmark::State& state)
{
    const ServiceSwitchedOff noService;
    const auto file = juce::File::createTempFile (".wav");

    {
        const auto audio = makeNoise (2, (int) sampleRate * clipSeconds, 29);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    SamplePlayer source, target;
    prepare (source);
    prepare (target);
    source.loadAudioFile (file);
    pumpUntil ([&] { return source.shifter.sourceBuffer == &source.clip.samples; });

    for (auto _ : state)
    {
        // The target starts empty, so that only the restored clip's take-over ends the wait.
        state.PauseTiming();
        target.stopAndReset();
        state.ResumeTiming();

        juce::MemoryBlock block;
        source.getStateInformation (block);
        target.setStateInformation (block.getData(), (int) block.getSize());

        pumpUntil ([&]
        {
            return ! target.loadSaveThread->hasPendingState() && ! target.isBusyLoading()
                   && target.shifter.sourceBuffer == &target.clip.samples;
        });

        benchmark::DoNotOptimize (target.clipLength());
    }

    state.counters["clipSamples"] = (double) target.clipLength();
    file.deleteFile();
}
BENCHMARK (BM_SamplePlayerStateRoundTrip)->Unit (benchmark::kMillisecond)->Iterations (5);
