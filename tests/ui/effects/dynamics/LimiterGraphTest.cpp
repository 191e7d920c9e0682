#include "effects/limiter/LimiterProcessor.h"
#include "support/SongPosition.h"
#include "ui/effects/PanelShots.h"
#include "ui/effects/editors/LimiterUI.h"

#include <cmath>
#include <limits>

namespace
{
    using R = juce::Rectangle<int>;
    constexpr int w = 620, h = 330;

    class LimiterGraphTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            setSong (sharedData->playHead, 120.0, 4, 0.0, true);

            // A new stage starts its histories with a run of silence; the tests start empty.
            std::vector<float> scratch (CompressorProcessor::historyCapacity);

            for (auto* stage : { &processor.compressor, &processor.expander, &processor.gate })
                for (auto* fifo : { &stage->inputHistoryFifo[0], &stage->outputHistoryFifo[0] })
                    fifo->read (scratch.data(), (int) scratch.size());
        }

        void TearDown() override
        {
            setSong (sharedData->playHead, 120.0, 4, 0.0, true);
            InstalledStyleSheet::TearDown();
        }

        static void push (SampleFifo& fifo, float value, int count)
        {
            const std::vector<float> values ((size_t) count, value);
            fifo.write (values.data(), count);
        }

        /** A still graph at the editor's size. */
        std::unique_ptr<LimiterGraph> makeGraph()
        {
            auto graph = std::make_unique<LimiterGraph> (processor);
            graph->stopTimer();
            graph->setSize (w, h);
            return graph;
        }

        static std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
        {
            std::vector<juce::Point<float>> points;

            for (juce::Path::Iterator i (path); i.next();)
                if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
                    points.emplace_back (i.x1, i.y1);

            return points;
        }

        MidiParam& threshold (CompressorProcessor& stage)   { return stage.getEffectParameter (CompressorProcessor::thresholdIndex); }

        juce::SharedResourcePointer<MySharedData> sharedData;
        LimiterProcessor processor;
    };
}

TEST_F (LimiterGraphTest, TheViewButtonSitsInTheCornerAndSmallSizesKeepEverything)
{
    auto graph = makeGraph();
    auto& button = graph->getViewButton();
    EXPECT_EQ (button.getName(), "timeGraph");
    EXPECT_EQ (button.getTooltip(), "Waveform View");
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getBounds(), R (5, 5, 20, 20));
    EXPECT_EQ (graph->getFeedbackImage().getBounds(), R (0, 0, w, h));

    for (int k = 0; k < LimiterGraph::numTraces; ++k)
        EXPECT_EQ (graph->getHistory (k), std::vector<float> (300, 0.0f)) << k;

    for (auto [sw, sh] : { std::pair { 29, 200 }, { 200, 29 }, { 3, 3 } })
    {
        graph->setSize (sw, sh);
        EXPECT_EQ (button.getBounds(), R (5, 5, 20, 20));
        EXPECT_EQ (graph->getFeedbackImage().getBounds(), R (0, 0, w, h));
        renderOf (*graph);
        button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
        renderOf (*graph);
    }
}

TEST_F (LimiterGraphTest, EachViewDrainsTheStagesInItsOwnOrder)
{
    // Distinct levels per queue: Comp in and out, Exp in and out, Gate in and out.
    CompressorProcessor* stages[] { &processor.compressor, &processor.expander, &processor.gate };

    for (int k = 0; k < 6; ++k)
    {
        auto& stage = *stages[k / 2];
        push (k % 2 == 0 ? stage.inputHistoryFifo[0] : stage.outputHistoryFifo[0], -10.0f * (float) (k + 1), 20);
    }

    auto graph = makeGraph();
    graph->getViewButton().setToggleState (true, juce::dontSendNotification);
    renderOf (*graph);

    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ (graph->getHistory (k)[19], -10.0f * (float) (k + 1)) << k;
        EXPECT_EQ (graph->getWriteIndex (k), 20) << k;
    }

    // The waveform view goes in processing order (Comp, Gate, Exp) and copies to the start,
    // so the arrays still hold the time graph's values further on.
    for (int k = 0; k < 6; ++k)
    {
        auto& stage = *stages[k / 2];
        push (k % 2 == 0 ? stage.inputHistoryFifo[0] : stage.outputHistoryFifo[0], -10.0f * (float) (k + 1), 5);
    }

    graph->getViewButton().setToggleState (false, juce::dontSendNotification);
    renderOf (*graph);

    const float processingOrder[] { -10.0f, -20.0f, -50.0f, -60.0f, -30.0f, -40.0f };

    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ (graph->getHistory (k)[0], processingOrder[k]) << k;
        EXPECT_EQ (graph->getHistory (k)[19], -10.0f * (float) (k + 1)) << k;
        EXPECT_EQ (graph->getWriteIndex (k), 25) << k;
    }
}

TEST_F (LimiterGraphTest, MoreThanAHistoryWaitingKeepsTheNewest)
{
    auto& fifo = processor.compressor.outputHistoryFifo[0];
    std::vector<float> values (450);

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = -(float) i * 0.1f;

    for (auto timeGraph : { true, false })
    {
        SCOPED_TRACE (timeGraph);
        auto graph = makeGraph();
        graph->getViewButton().setToggleState (timeGraph, juce::dontSendNotification);
        fifo.write (values.data(), 450);
        renderOf (*graph);

        // The time graph rings from index 0, the waveform view copies to the start: here both
        // hold the newest 300 from index 0, and the index comes round to 0 again.
        for (size_t i = 0; i < 300; ++i)
            ASSERT_EQ (graph->getHistory (1)[i], values[150 + i]) << i;

        EXPECT_EQ (graph->getWriteIndex (1), 0);
        EXPECT_EQ (fifo.getNumReady(), 0);
    }
}

TEST_F (LimiterGraphTest, TimeGraphBandsPutTheNewestLeftAndZeroDecibelsOnTop)
{
    // The newest value 0 dB, all others -100 dB; values that are not numbers are silent.
    std::vector<float> ring (300, -100.0f);
    ring[41] = 0.0f;
    ring[7] = std::numeric_limits<float>::quiet_NaN();

    for (int u = 0; u < 3; ++u)
    {
        const juce::Rectangle<float> band (4.0f, (float) (u * h / 3 + 4), (float) (w - 8), (float) (h / 3 - 8));
        const auto points = pointsOf (LimiterGraph::timeTrace (ring, 42, band));
        ASSERT_EQ (points.size(), 302u);

        EXPECT_EQ (points[2], band.getTopLeft()) << u;
        EXPECT_EQ (points[3], juce::Point<float> (4.0f + (float) (w - 8) / 299.0f, band.getBottom())) << u;
        EXPECT_EQ (points.back(), band.getBottomRight()) << u;
        EXPECT_EQ (points[2 + 34].y, band.getBottom()) << u;
    }
}

TEST_F (LimiterGraphTest, WaveformPointsEnterOnTheLeftAndShrinkTowardsTheCorner)
{
    const juce::Point<float> pivot ((float) w, (float) h);

    // 40 new points: the newest stepped 39 times, about 18 % of the way to the right edge; the
    // oldest at x = 0.
    std::vector<float> history (300, -50.0f);
    juce::Point<float> last;
    const auto points = pointsOf (LimiterGraph::waveformTrace (history, 40, last, (float) h, pivot));
    ASSERT_EQ (points.size(), 41u);

    EXPECT_NEAR (points[1].x / (float) w, 1.0f - std::pow (0.995f, 39.0f), 1.0e-5f);
    EXPECT_NEAR (points[1].x / (float) w, 0.18f, 0.005f);
    EXPECT_EQ (points.back(), juce::Point<float> (0.0f, 0.5f * (float) h));
    EXPECT_EQ (last, juce::Point<float> (0.0f, 0.5f * (float) h));

    // The next trace starts where this one ended, moved with the picture.
    const auto next = pointsOf (LimiterGraph::waveformTrace (history, 10, last, (float) h, pivot));
    EXPECT_EQ (next[0], juce::Point<float> (0.0f, 0.5f * (float) h).transformedBy (LimiterGraph::pictureStep (9, pivot)));

    // Beyond the history the values read 0 dB.
    const auto overflow = pointsOf (LimiterGraph::waveformTrace (history, 320, last, (float) h, pivot));

    for (int i = 300; i < 320; ++i)
        EXPECT_EQ (overflow[(size_t) (320 - i)], juce::Point<float>().transformedBy (LimiterGraph::pictureStep (i, pivot))) << i;

    EXPECT_TRUE (LimiterGraph::waveformTrace (history, 0, last, (float) h, pivot).isEmpty());
    EXPECT_TRUE (LimiterGraph::pictureStep (0, pivot).isIdentity());
}

TEST_F (LimiterGraphTest, AThresholdAtTheTopOfItsRangeDrawsOnTopOfItsBandOrTheGraph)
{
    auto graph = makeGraph();
    auto& exp = threshold (processor.expander);

    // Time graph: the Exp line at its band's top (110) instead of its bottom (220).
    graph->getViewButton().setToggleState (true, juce::dontSendNotification);
    exp.setNormalisedValue (0.0f, false, 0.0);
    const auto low = renderOf (*graph);
    exp.setNormalisedValue (1.0f, false, 0.0);
    const auto high = renderOf (*graph);
    EXPECT_EQ (rowsThatDiffer (low, high, 30, 0), (std::vector<int> { 110, 220 }));

    // Waveform view: the line at y = 0; at the range start it lies on the bottom edge, outside.
    graph->getViewButton().setToggleState (false, juce::dontSendNotification);
    exp.setNormalisedValue (0.0f, false, 0.0);
    const auto bottom = renderOf (*graph);
    exp.setNormalisedValue (1.0f, false, 0.0);
    const auto top = renderOf (*graph);
    EXPECT_EQ (rowsThatDiffer (bottom, top, 30, 0), (std::vector<int> { 0 }));

    // A threshold that is not a number draws at the range start.
    exp.setNormalisedValue (std::numeric_limits<float>::quiet_NaN(), false, 0.0);
    renderOf (*graph);
}

TEST_F (LimiterGraphTest, WhileStoppedTheGraphNeverRepaints)
{
    PaintCounting<LimiterGraph> graph (processor);
    graph.setSize (200, 100);
    push (processor.compressor.outputHistoryFifo[0], -20.0f, 10);

    runWhileShown (graph, 100);
    setSong (sharedData->playHead, 120.0, 4, 0.0, false);
    EXPECT_FALSE (graph.isPlaying());

    graph.paints = 0;
    const auto before = graph.getWriteIndex (1);
    runWhileShown (graph, 400);
    const auto stoppedPaints = graph.paints;

    // Showing paints once or twice; the timer adds nothing, so nothing is drained either.
    EXPECT_LE (stoppedPaints, 2);

    setSong (sharedData->playHead, 120.0, 4, 0.0, true);
    graph.paints = 0;
    runWhileShown (graph, 400);
    EXPECT_GE (graph.paints, stoppedPaints + 4);
    EXPECT_GE (graph.getWriteIndex (1), before);
}

TEST_F (LimiterGraphTest, EditorLayoutRowsAndColours)
{
    LimiterUI editor (processor);
    EXPECT_EQ (editor.getBounds(), R (0, 0, 650, 350));
    EXPECT_EQ (editor.getControls().getBounds(), R (433, 10, 206, 340));
    EXPECT_EQ (editor.getGraph().getBounds(), R (20, 10, 620, 330));
    EXPECT_GT (editor.getIndexOfChildComponent (&editor.getControls()), editor.getIndexOfChildComponent (&editor.getGraph()));

    // The knobs take their tint from their row when they paint (turned a little, as every
    // panel turns its parent's colours).
    panelShot (editor, sheet);

    const int xs[] { 10, 61, 113, 164 }, ys[] { 25, 138, 251 };
    const juce::Colour colours[] { juce::Colours::cadetblue, juce::Colours::goldenrod, juce::Colours::darkmagenta };

    for (int i = 0; i < 12; ++i)
    {
        auto* knob = editor.getControls().getSlider (i + 1);
        ASSERT_NE (knob, nullptr);
        EXPECT_EQ (editor.getControls().boundsOfSlider (i + 1), R (xs[i % 4], ys[i / 4], 40, 50)) << i;
        EXPECT_TRUE (knob->alwaysKnob) << i;
        const auto tint = knob->findColour (StyleSheet::schemeRaisedId);
        EXPECT_NEAR (tint.getHue(), colours[i / 4].getHue(), 0.1f) << i;
        EXPECT_GT (tint.getSaturation(), 0.3f) << i;
    }

    for (int unplaced : { LimiterProcessor::preGainIndex, LimiterProcessor::postGainIndex })
        EXPECT_TRUE (editor.getControls().getSlider (unplaced)->getBounds().isEmpty()) << unplaced;

    // A Compress-row knob is the Comp stage's threshold: its line follows at the next paint.
    auto& graph = editor.getGraph();
    graph.stopTimer();
    editor.getControls().getSlider (LimiterProcessor::compThresholdIndex)->getMidiParam()->setNormalisedValue (0.0f, false, 0.0);
    const auto before = renderOf (graph);
    editor.getControls().getSlider (LimiterProcessor::compThresholdIndex)->getMidiParam()->setNormalisedValue (1.0f, false, 0.0);
    EXPECT_EQ (threshold (processor.compressor).getProportion(), 1.0f);
    EXPECT_EQ (rowsThatDiffer (before, renderOf (graph), 30, 0), (std::vector<int> { 0 }));
}

TEST_F (LimiterGraphTest, ScreenshotsOfBothViewsWhilePlaying)
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 512;

    processor.setPlayHead (&sharedData->playHead);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.enabledParam.setUnitValue (1.0f);
    threshold (processor.compressor).setNormalisedValue (0.7f, false, 0.0);
    threshold (processor.expander).setNormalisedValue (0.4f, false, 0.0);
    threshold (processor.gate).setNormalisedValue (0.2f, false, 0.0);

    LimiterUI editor (processor);
    showWhilePlaying (editor, processor, sampleRate, blockSize);
    const auto waveform = panelShot (editor, sheet);
    saveArtifact (waveform, "LimiterUI-waveform");

    editor.getGraph().getViewButton().setToggleState (true, juce::dontSendNotification);
    showWhilePlaying (editor, processor, sampleRate, blockSize);
    const auto timeGraph = panelShot (editor, sheet);
    saveArtifact (timeGraph, "LimiterUI-timeGraph");

    // The same editor on a limiter that never played, with the same thresholds: its traces lie
    // at the floor, so what differs is what the played tones drew.
    LimiterProcessor idle;
    idle.setPlayHead (&sharedData->playHead);
    idle.prepareToPlay (sampleRate, blockSize);
    threshold (idle.compressor).setNormalisedValue (0.7f, false, 0.0);
    threshold (idle.expander).setNormalisedValue (0.4f, false, 0.0);
    threshold (idle.gate).setNormalisedValue (0.2f, false, 0.0);
    LimiterUI idleEditor (idle);
    auto& graph = idleEditor.getGraph();
    graph.stopTimer();
    const auto idleWaveform = panelShot (idleEditor, sheet);
    graph.getViewButton().setToggleState (true, juce::dontSendNotification);
    const auto idleTimeGraph = panelShot (idleEditor, sheet);

    // Time graph: each stage's band shows the tones' level, some 6 to 10 dB below full scale, in
    // the top part of the band (0 dB at its top, -100 dB at its bottom); the newest lies left.
    const auto area = graph.getBounds();
    const auto column = area.getX() + area.getWidth() / 4;

    for (int band = 0; band < 3; ++band)
    {
        const juce::Range<int> rows (area.getY() + band * area.getHeight() / 3 + 4, area.getY() + (band + 1) * area.getHeight() / 3 - 4);
        const auto trace = firstRowThatDiffers (timeGraph, idleTimeGraph, column, rows, 8);
        ASSERT_GE (trace, 0) << "band " << band;
        EXPECT_LT (trace, rows.getStart() + rows.getLength() / 3) << "band " << band;
    }

    // Waveform view: the played points fill the graph's left part, where the idle graph is
    // empty, from high up: the tones' level lies near the top of the scale.
    const auto fillTop = firstRowThatDiffers (waveform, idleWaveform, area.getX() + area.getWidth() / 8,
                                              { area.getY(), area.getBottom() }, 8);
    ASSERT_GE (fillTop, 0);
    EXPECT_LT (fillTop, area.getY() + area.getHeight() / 4);
    int differing = 0;

    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getX() + area.getWidth() / 4; x += 2)
            differing += near (waveform.getPixelAt (x, y), idleWaveform.getPixelAt (x, y), 8) ? 0 : 1;

    EXPECT_GT (differing, 100);
}
