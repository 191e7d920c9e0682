#include "deck/Turntable.h"
#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "effects/compressor/CompressorProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/StartSignal.h"
#include "support/TemporaryAppData.h"
#include "ui/deck/PhaseMonitor.h"
#include "ui/effects/editors/CompressorUI.h"
#include "ui/effects/graphs/DynamicsCurveGraph.h"
#include "ui/effects/graphs/FFTGraphView.h"
#include "ui/effects/graphs/Goniometer.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    /** A compressor, a bit crusher and a playing deck on the shared transport, whose blocks a
        second thread runs as a host's audio thread would.
    */
    class ScopesWhileAudioRuns  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            shared->deviceSetup.sampleRate = sampleRate;

            for (auto* effect : { (InternalPlugin*) &compressor, (InternalPlugin*) &crusher, (InternalPlugin*) &deck })
            {
                effect->setPlayHead (&shared->playHead);
                effect->prepareToPlay (sampleRate, blockSize);
            }

            deck.param (Turntable::playIndex)->setUnitValue (1.0f);
        }

        void TearDown() override
        {
            shared->playHead.setPosition (CustomPlayHead().getPosition().orFallback (juce::AudioPlayHead::PositionInfo()));
            InstalledStyleSheet::TearDown();
        }

        /** One block of a sine that swells and fades, through the transport, both effects and the deck. */
        void runBlock (int index)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            const auto gain = 0.5f + 0.5f * std::sin (0.05f * (float) index);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (c, i, gain * std::sin (0.03f * (float) (index * blockSize + i) + (float) c));

            juce::MidiBuffer midi;
            shared->playHead.advance (blockSize, sampleRate);
            compressor.processBlock (block, midi);
            crusher.processBlock (block, midi);
            deck.updateSpeed (blockSize);
        }

        TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        CompressorProcessor compressor;
        BitCrusherProcessor crusher;
        Turntable deck;
    };
}

// Under ThreadSanitizer this shows that the three displays read only what the audio thread
// publishes for them (single words and the scope queues); in any build, that they keep drawing.
TEST_F (ScopesWhileAudioRuns, GraphsPaintWhileTheBlocksRun)
{
    DynamicsCurveGraph curve (compressor);
    Goniometer scope (crusher.scopeFifos[0], crusher.scopeFifos[1]);
    PhaseMonitor monitor (deck);
    curve.setSize (200, 200);
    scope.setSize (200, 200);
    monitor.setSize (200, 14);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    StartSignal running;

    std::thread audio ([&]
    {
        for (int index = 0; ! stop; ++index)
        {
            runBlock (index);
            ++blocks;
            running.give();
        }
    });

    running.await();

    for (int frame = 0; frame < 200; ++frame)
    {
        curve.timerCallback();
        scope.timerCallback();
        renderOf (curve);
        renderOf (scope);
        renderOf (monitor);
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_GT (deck.getMeasurePhase(), 0.0f);
    EXPECT_FALSE (isBlank (scope.getTrailImage()));
}

// The same for the compressor's panel: the history drains its queues, the chart queries the
// detector filter's design under its lock and the spectrum view transforms what the filter's
// analyser captures, while the audio thread fills them.
TEST_F (ScopesWhileAudioRuns, TheCompressorPanelPaintsWhileTheBlocksRun)
{
    compressor.getEffectParameter (CompressorProcessor::filterEnabledIndex).setUnitValue (1.0f);
    setSong (shared->playHead, 120.0, 4, 0.0, true);

    CompressorUI panel (compressor);
    FFTGraphView spectrum (compressor.filterStage.analyser);
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    StartSignal running;

    std::thread audio ([&]
    {
        for (int index = 0; ! stop; ++index)
        {
            runBlock (index);
            ++blocks;
            running.give();
        }
    });

    running.await();

    for (int frame = 0; frame < 100; ++frame)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
        renderOf (spectrum);
        compressor.historyRate = (float) (100 + 19 * frame);
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_FALSE (isBlank (image));
}
