#include "base/style/StyleSheet.h"
#include "sampler/SamplePlayer.h"
#include "ui/sampler/WaveformViewer.h"

#include <benchmark/benchmark.h>

// One paint of the sample player's waveform view, 1000 × 120 pixels, into an image: a playing
// 5-minute stereo clip at 48 kHz, the whole clip visible. The clip's overview is built before the
// first measured paint (as the first paint on the message thread builds it), so this is the cost
// of every later frame: a level per column, the outline, rim, grid, name and play head.
static void BM_WaveformViewerPaint (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512, width = 1000, height = 120;
    constexpr int clipLength = (int) (300.0 * sampleRate);

    StyleSheet::getInstalled();

    SamplePlayer player;
    player.shared->deviceSetup.sampleRate = sampleRate;
    player.shared->deviceSetup.bufferSize = blockSize;
    player.prepareToPlay (sampleRate, blockSize);

    {
        const juce::ScopedLock sl (player.clip.lock);
        player.clip.samples.setSize (2, clipLength);
        juce::Random random (7);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < clipLength; ++i)
                player.clip.samples.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * (float) (i % 96000) / 96000.0f);
    }

    player.shifter.setShifterSource (&player.clip.samples);
    player.play (0.0, 1.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    player.processBlock (block, midi);
    player.shifter.readPosition = (float) clipLength * 0.4f;

    WaveformViewer viewer (&player);
    viewer.setSize (width, height);
    juce::Image image (juce::Image::ARGB, width, height, true);

    {
        juce::Graphics g (image);
        viewer.paint (g);
    }

    for (auto _ : state)
    {
        juce::Graphics g (image);
        viewer.paint (g);
    }

    benchmark::DoNotOptimize (image.getPixelAt (width / 2, height / 2));
}
BENCHMARK (BM_WaveformViewerPaint)->Unit (benchmark::kMillisecond);
