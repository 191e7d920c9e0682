/*
 * Paints three modulation graphs on the test's thread while a second thread runs an LFO and an
 * envelope follower block after block. The processors are set up and the graphs built on them
 * before the thread starts. Painting begins once a first block has gone through both effects, and
 * the thread is joined before the results are checked and the objects go.
 */
#include "effects/envelopes/EnvFollowerProcessor.h"
#include "effects/lfo/WaveGenProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/StartSignal.h"
#include "support/TemporaryAppData.h"
#include "ui/effects/graphs/ADSR_GenGraph.h"
#include "ui/effects/graphs/EnvGraph.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
}

// Under ThreadSanitizer this shows that the wave, envelope and follower graphs read only what
// the audio thread publishes for them (the display queue, the histories and the envelope's
// atomics); in any build, that they keep drawing while an LFO and a follower run.
TEST (ModulationGraphsWhileAudioRuns, GraphsPaintWhileTheBlocksRun)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        WaveGenProcessor lfo;
        EnvFollowerProcessor follower;

        for (auto* effect : { (InternalPlugin*) &lfo, (InternalPlugin*) &follower })
        {
            effect->setPlayHead (&shared->playHead);
            effect->prepareToPlay (sampleRate, blockSize);
            effect->enabledParam.setUnitValue (1.0f);
        }

        lfo.getEffectParameter (WaveGenProcessor::freqIndex).setUnitValue (5.0f);

        // The graphs are built on the processors' own members, so they are declared after the
        // processors and destroyed before them.
        WaveGeneratorGraph wave (&lfo.lfo);
        EnvGraph levels (follower, &follower.getEffectParameter (EnvFollowerProcessor::thresholdIndex));
        ADSR_GenGraph envelope (follower.generator);
        wave.setSize (300, 100);
        levels.setSize (300, 100);

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        StartSignal running;

        std::thread audio ([&]
        {
            juce::MidiBuffer midi;

            for (int index = 0; ! stop; ++index)
            {
                juce::AudioBuffer<float> block (2, blockSize);
                lfo.processBlock (block, midi);
                // Switches the follower's input between full level and a thousandth of it (-60 dB)
                // every 40 blocks: blocks 0 to 39 loud, 40 to 79 quiet. At 256 samples and 48 kHz
                // that is about 213 ms each.
                block.applyGain ((index / 40) % 2 == 0 ? 1.0f : 0.001f);
                follower.processBlock (block, midi);
                ++blocks;
                // Releases the painting loop only after a complete block.
                running.give();
            }
        });

        running.await();

        for (int frame = 0; frame < 200; ++frame)
        {
            renderOf (wave);
            renderOf (levels);
            renderOf (envelope);
        }

        // The flag has to be set before the join, or the thread's loop would never end and the
        // join never return.
        stop = true;
        audio.join();

        EXPECT_GT (blocks.load(), 0);
        EXPECT_FALSE (isBlank (wave.getScrollImage()));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
