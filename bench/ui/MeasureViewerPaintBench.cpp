/*
 * Feeds a glitch processor just over one measure of sine, block by block, then times repeated
 * paints of a viewer attached to it. No audio is processed during the timing, so each paint meets
 * the same recording.
 */
#include "base/style/StyleSheet.h"
#include "effects/zidorid/GlitchProcessor.h"
#include "ui/effects/graphs/StutterViewer.h"

#include <benchmark/benchmark.h>

#include <cmath>

// The Radide Zidorid's measure viewer paints every 100 ms and takes one pass over the whole
// recorded measure (channel 0) under the snapshot's lock: here 96000 samples (120 bpm, 4/4,
// 48 kHz) at the panel's 421 pixels.
static void BM_StutterViewerPaint96000 (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 512;

        GlitchProcessor glitch;
        const auto savedRate = glitch.shared->deviceSetup.sampleRate;
        glitch.shared->deviceSetup.sampleRate = sampleRate;
        glitch.setPlayHead (&glitch.shared->playHead);
        glitch.prepareToPlay (sampleRate, blockSize);

        juce::MidiBuffer midi;

        // The bound of 97024 gives 190 blocks, or 97280 samples. The last two start at 96256 and
        // 96768, past the end of the 96000-sample measure, so the input crosses into the next one.
        for (int done = 0; done < 96000 + 2 * blockSize; done += blockSize)
        {
            juce::AudioPlayHead::PositionInfo position;
            position.setBpm (120.0);
            // A beat is 24000 samples at this tempo and rate, so sample 96000 falls on quarter
            // note 4.
            position.setPpqPosition (done / 24000.0);
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
            glitch.shared->playHead.setPosition (position);

            juce::AudioBuffer<float> block (2, blockSize);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, (float) std::sin ((done + i) * 0.03));

            glitch.processBlock (block, midi);
        }

        StutterViewer viewer (glitch);
        viewer.setSize (421, 46);
        juce::Image image (juce::Image::ARGB, 421, 46, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            viewer.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (210, 23));
        glitch.shared->deviceSetup.sampleRate = savedRate;
    }

    // The sheet is a local, so the default must stop pointing at it before it is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_StutterViewerPaint96000)->Unit (benchmark::kMicrosecond);
