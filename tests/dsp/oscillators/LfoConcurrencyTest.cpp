#include "LfoTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace LfoTestSupport;

// Parameter listeners write the oscillator's settings from their own thread while the audio
// thread renders. Run under ThreadSanitizer this shows the exchange is race-free; in any build
// it shows the output stays finite whatever mix of old and new values a block sees.
TEST (LfoConcurrency, SettingsChangeWhileBlocksRender)
{
    LFO_Generator lfo;
    configure (lfo, LfoShape::Square, LfoStepMode::BandLimited, 440.0, 48000.0);

    std::atomic<bool> stop { false };
    std::atomic<bool> allFinite { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> out (2, 256);

        while (! stop.load())
        {
            out.clear();
            lfo.renderBlock (out, 256);
            lfo.advance (64);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    if (! std::isfinite (out.getSample (ch, i)))
                        allFinite = false;

            ++blocks;
        }
    });

    std::vector<float> display (512);

    for (int change = 0; change < 2000 || blocks.load() < 200; ++change)
    {
        const float x = (float) (change % 100) / 100.0f;

        lfo.skew = x * 2.0f - 1.0f;
        lfo.blepOvertoneDepth = 4.0f + 124.0f * x;
        lfo.hardSync = true;
        lfo.masterPitchOffset = 1.0f + x;
        lfo.setTone (12.0f * x);
        lfo.masterIncrement = 0.01f + 0.1f * x;
        lfo.toneIncrement = lfo.masterIncrement * lfo.toneRatio / lfo.masterPitchOffset;
        lfo.effectiveIncrement = lfo.toneIncrement.get();
        lfo.setPhaseOffsetTarget (x * 3.0f);
        lfo.volume = x;
        lfo.pan = x;
        lfo.stereo = change % 2 == 0;

        if (change % 50 == 0)
            lfo.setShape (change / 50 % numLfoShapes);

        lfo.displayQueue.read (display.data(), (int) display.size());
        std::this_thread::yield();
    }

    stop = true;
    audio.join();

    EXPECT_TRUE (allFinite.load());
    EXPECT_GE (blocks.load(), 200);
}

// Preparing resizes the display queue while the editor's graph may be reading it; the resize
// waits for a read in progress instead of pulling the storage from under it.
TEST (LfoConcurrency, PreparingWhileTheEditorReadsTheDisplay)
{
    LFO_Generator lfo;
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };

    std::thread editor ([&]
    {
        std::vector<float> display (2048);

        while (! stop.load())
        {
            lfo.displayQueue.read (display.data(), (int) display.size());
            ++reads;
        }
    });

    for (int i = 0; i < 200 || reads.load() < 200; ++i)
        lfo.prepare (i % 2 == 0 ? 44100.0f : 192000.0f, 512);

    lfo.prepare (192000.0f, 512);

    stop = true;
    editor.join();

    EXPECT_EQ (lfo.displayQueue.getCapacity(), 48000);
}
