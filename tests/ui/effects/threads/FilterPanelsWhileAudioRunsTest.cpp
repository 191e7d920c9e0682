/*
 * Runs a dynamic filter and a parametric equaliser on an audio thread while the test's own thread
 * switches filter families and redraws the response. Both effects are prepared and both views
 * built before the thread starts, and the thread is joined before any of them goes. The threads
 * share the two processors, a stop flag and a block counter.
 */
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/StartSignal.h"
#include "support/TemporaryAppData.h"
#include "ui/effects/editors/DynAutoFilterUI.h"
#include "ui/effects/graphs/ParaFreqGraph.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
}

// Under ThreadSanitizer this shows that the dynamic filter's panel exchanges and reads the
// design, and the parametric graph reads the bands' designs, only under their design locks;
// in any build, that both keep working while the blocks run.
TEST (FilterPanelsWhileAudioRuns, DesignsAreExchangedAndReadWhileTheBlocksRun)
{
    // Declared outside the inner block so that it outlives the panel and the graph, and is
    // uninstalled only after they are gone.
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        DynFilterProcessor filter;
        ParametricEQProcessor eq;

        for (auto* effect : { (InternalPlugin*) &filter, (InternalPlugin*) &eq })
        {
            effect->setPlayHead (&shared->playHead);
            effect->prepareToPlay (sampleRate, blockSize);
        }

        DynAutoFilterUI panel (filter);
        ParaFreqGraph graph (eq);
        graph.setSize (300, 100);

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        StartSignal running;

        std::thread audio ([&]
        {
            juce::MidiBuffer midi;
            // A fixed seed gives the same noise in each run, between -0.1 and 0.1.
            juce::Random random (7);

            while (! stop)
            {
                juce::AudioBuffer<float> block (2, blockSize);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        block.setSample (c, i, 0.2f * (random.nextFloat() - 0.5f));

                filter.processBlock (block, midi);
                eq.processBlock (block, midi);
                ++blocks;
                // Given after the block, so the changes begin only once both effects have run.
                running.give();
            }
        });

        running.await();

        const int families[] { 1, 2, 5, 8, 3, 6 };

        // Goes through the six families four times. The last round is 23, and 23 % 6 = 5 picks
        // family 6, the one expected at the end.
        for (int round = 0; round < 24; ++round)
        {
            panel.getFamilyBox().setSelectedId (families[round % 6], juce::sendNotificationSync);
            // Called by hand, as this loop does not dispatch messages for a timer.
            panel.getDisplay().timerCallback();
            graph.rebuildResponsePath();
            renderOf (graph);
        }

        stop = true;
        audio.join();

        EXPECT_GT (blocks.load(), 0);
        EXPECT_FALSE (graph.getResponsePath().isEmpty());

        // Declared after the filter, so the lock is released before the filter is destroyed.
        const juce::ScopedLock lock (filter.designLock);
        EXPECT_EQ (filter.getDesign()->getFamilyId(), families[23 % 6]);
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
