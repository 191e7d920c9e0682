#include "sampler/AudioPlayer.h"

#include "support/AllocationCounter.h"
#include "support/sampler/HeldPreviewLock.h"

#include <benchmark/benchmark.h>

#include <optional>

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    /** A 5-s stereo clip at the output rate in a temporary WAV file, deleted with it. */
    struct PreviewClip
    {
        PreviewClip()
        {
            juce::AudioBuffer<float> audio (2, 5 * (int) sampleRate);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (channel, i, 0.5f * std::sin (0.01f * (float) (i * (channel + 1))));

            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), sampleRate, 2, 24, {}, 0));
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
        }

        ~PreviewClip()    { file.deleteFile(); }

        const juce::File file = juce::File::createTempFile (".wav");
    };
}

// One 512-sample stereo block of the preview player at 48 kHz: arg 0 plays a 3-s preview (the
// end restarts it, outside the timing), arg 1 finds the preview lock held by another thread.
static void BM_PreviewPlayerBlock (benchmark::State& state)
{
    const auto lockHeld = state.range (0) == 1;
    const PreviewClip clip;

    AudioPlayer player;
    player.prepareToPlay (blockSize, sampleRate);
    player.setSource (clip.file.getFullPathName());

    std::optional<HeldPreviewLock> held;

    if (lockHeld)
        held.emplace();

    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    const juce::AudioSourceChannelInfo info (block);
    std::size_t allocations = 0;

    for (auto _ : state)
    {
        {
            const AllocationCounter counter;
            player.getNextAudioBlock (info);
            allocations += counter.getCount();
        }

        benchmark::DoNotOptimize (block.getReadPointer (0));

        if (! player.isPreviewing())
        {
            state.PauseTiming();
            player.restart();
            state.ResumeTiming();
        }
    }

    state.counters["allocsPerBlock"] = benchmark::Counter ((double) allocations / (double) state.iterations());
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_PreviewPlayerBlock)->Arg (0)->Arg (1);
