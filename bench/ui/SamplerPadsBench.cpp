#include "base/style/StyleSheet.h"
#include "sampler/SamplePlayer.h"
#include "ui/sampler/SamplerPad.h"
#include "ui/sampler/WaveformComboBox.h"

#include <benchmark/benchmark.h>

// One frame of a 16-pad grid: 16 pads of 100 × 100 on 10-second clips at 48 kHz, each painting
// its body, rim, state icon, sheen and level landscape (one level per column) into an image.
// Every pad repaints every 50 ms, so one frame must stay well under 5 ms.
static void BM_SixteenPadsPaint (benchmark::State& state)
{
    StyleSheet::getInstalled();

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512, side = 100, numPads = 16;
    constexpr int clipLength = (int) (10.0 * sampleRate);

    std::vector<std::unique_ptr<SamplePlayer>> players;
    std::vector<std::unique_ptr<SamplerPad>> pads;
    juce::Random random (3);

    for (int p = 0; p < numPads; ++p)
    {
        auto& player = *players.emplace_back (std::make_unique<SamplePlayer>());
        player.shared->deviceSetup.sampleRate = sampleRate;
        player.shared->deviceSetup.bufferSize = blockSize;
        player.prepareToPlay (sampleRate, blockSize);

        {
            const juce::ScopedLock sl (player.clip.lock);
            player.clip.samples.setSize (2, clipLength);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < clipLength; ++i)
                    player.clip.samples.setSample (channel, i, (random.nextFloat() * 2.0f - 1.0f) * (float) (i % 24000) / 24000.0f);
        }

        player.shifter.setShifterSource (&player.clip.samples);
        player.shifter.readPosition = (float) clipLength * 0.5f;

        auto& pad = *pads.emplace_back (std::make_unique<SamplerPad> (player));
        pad.stopTimer();
        pad.setSize (side, side);
    }

    juce::Image image (juce::Image::ARGB, side, side, true);

    // The first paint builds each clip's level overview, as the first frame on screen does.
    for (auto& pad : pads)
    {
        juce::Graphics g (image);
        pad->paint (g);
    }

    for (auto _ : state)
        for (auto& pad : pads)
        {
            juce::Graphics g (image);
            pad->paint (g);
        }

    benchmark::DoNotOptimize (image.getPixelAt (side / 2, side / 2));
}
BENCHMARK (BM_SixteenPadsPaint)->Unit (benchmark::kMillisecond);

// Drawing the six shape icons of a 400-pixel wave-shape selector, as each resize does.
static void BM_WaveShapeIconsBuild (benchmark::State& state)
{
    StyleSheet::getInstalled();
    WaveformComboBox box ("wave");
    box.setSize (400, 200);

    for (auto _ : state)
    {
        box.rebuildIcons();
        benchmark::DoNotOptimize (box.getNumIcons());
    }
}
BENCHMARK (BM_WaveShapeIconsBuild)->Unit (benchmark::kMicrosecond);
