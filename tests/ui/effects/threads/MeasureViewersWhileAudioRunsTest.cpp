#include "effects/stutter/StutterProcessor.h"
#include "effects/zidorid/GlitchProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/StartSignal.h"
#include "support/TemporaryAppData.h"
#include "ui/effects/editors/StutterUI.h"
#include "ui/effects/graphs/StutterViewer.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
}

// Under the sanitizers this shows that the two measure viewers read only what the recorders
// publish (the half snapshots and atomics), even while tempo changes every block make both
// recorders change the measure's length and take over grown storage; in any build, that the
// viewers keep drawing meanwhile.
TEST (MeasureViewersWhileAudioRuns, ViewersPaintWhileTheTempoChangesEveryBlock)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        const auto savedRate = shared->deviceSetup.sampleRate;
        shared->deviceSetup.sampleRate = sampleRate;

        GlitchProcessor glitch;
        StutterProcessor stutter;

        for (auto* effect : { (InternalPlugin*) &glitch, (InternalPlugin*) &stutter })
        {
            effect->setPlayHead (&shared->playHead);
            effect->prepareToPlay (sampleRate, blockSize);
            effect->enabledParam.setUnitValue (1.0f);
        }

        for (int step = 0; step < 16; ++step)
            glitch.chances.setProbability (step, 0.5f);

        StutterViewer viewer (glitch);
        StutterUI panel (stutter);
        viewer.setSize (421, 46);

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        StartSignal running;

        std::thread audio ([&]
        {
            juce::MidiBuffer midi;
            double ppq = 0.0;

            for (int index = 0; ! stop; ++index)
            {
                // Spells of a new tempo every block, from 30 to 600 bpm and back (long measures
                // outgrow the reservation), between spells of a steady 240 bpm in which halves land.
                const auto changing = index % 500 >= 300;
                const auto bpm = changing ? 30.0 + 570.0 * (0.5 + 0.5 * std::sin (index * 0.05)) : 240.0;
                setSong (shared->playHead, bpm, 4, ppq, true);
                ppq += bpm / 60.0 * blockSize / sampleRate;

                juce::AudioBuffer<float> block (2, blockSize);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (c, i, (float) std::sin ((index * blockSize + i) * 0.03));

                glitch.processBlock (block, midi);
                stutter.processBlock (block, midi);
                ++blocks;
                running.give();
            }
        });

        running.await();

        for (int frame = 0; frame < 300; ++frame)
        {
            renderOf (viewer);
            panel.getMeasureViewer().timerCallback();
            renderOf (panel.getMeasureViewer());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        stop = true;
        audio.join();

        EXPECT_GT (blocks.load(), 0);
        EXPECT_GT (stutter.halfSnapshot.getLandings (0) + glitch.captureSnapshot.getLandings (0), 0);
        shared->deviceSetup.sampleRate = savedRate;
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
