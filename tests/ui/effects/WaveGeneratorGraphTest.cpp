#include "effects/lfo/WaveGenProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"

#include <limits>
#include <vector>

namespace
{
    using P = WaveGenProcessor::ParameterIndex;

    // Graphs of this size draw into an image of the same size.
    constexpr int graphWidth = 400, graphHeight = 100;

    // A sample of +1 at full "Amp" lies at a quarter of the height; this row is above the
    // centre line and below that.
    constexpr int highRow = 35;

    class WaveGeneratorGraphTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            processor.lfo.prepare (48000.0f, 512);
            graph = std::make_unique<WaveGeneratorGraph> (&processor.lfo);
            graph->setSize (graphWidth, graphHeight);
        }

        void TearDown() override
        {
            graph.reset();
            InstalledStyleSheet::TearDown();
        }

        void bindPad()
        {
            graph->xParam = &processor.getEffectParameter (P::freqIndex);
            graph->yParam = &processor.getEffectParameter (P::ampIndex);
        }

        /** Queues count samples of value, as the oscillator would on the audio thread. */
        void queue (int count, float value)
        {
            const std::vector<float> samples ((size_t) count, value);
            processor.lfo.displayQueue.write (samples.data(), count);
        }

        /** Columns of the trace image with a drawn pixel above highRow, as a set of x. */
        std::vector<int> highColumns() const
        {
            const auto& image = graph->getScrollImage();
            const auto background = image.getPixelAt (0, 0);
            std::vector<int> columns;

            for (int x = 0; x < image.getWidth(); ++x)
                for (int y = 0; y < highRow; ++y)
                    if (! near (image.getPixelAt (x, y), background, 8))
                    {
                        columns.push_back (x);
                        break;
                    }

            return columns;
        }

        WaveGenProcessor processor;
        std::unique_ptr<WaveGeneratorGraph> graph;
    };

    std::vector<int> shifted (std::vector<int> columns, int by)
    {
        for (auto& x : columns)
            x += by;

        return columns;
    }
}

TEST_F (WaveGeneratorGraphTest, NewSamplesScrollTheImageByTheirShareOfTheRing)
{
    // A full ring replaces the whole image: a spike in the middle, nothing else high.
    queue (255, 0.0f);
    queue (1, 1.0f);
    queue (256, 0.0f);
    renderOf (*graph);

    const auto spike = highColumns();
    ASSERT_FALSE (spike.empty());
    EXPECT_GE (spike.front(), 196);
    EXPECT_LE (spike.back(), 199);
    EXPECT_EQ (graph->getHistoryWritePos(), 0);

    // 110 more move it 85 columns left (110 × 400 / 512), and the last of them, another
    // spike, lands at column 398.
    queue (109, 0.0f);
    queue (1, 1.0f);
    renderOf (*graph);

    auto columns = highColumns();
    const auto split = std::find_if (columns.begin(), columns.end(), [] (int x) { return x > 300; });
    EXPECT_EQ (std::vector<int> (columns.begin(), split), shifted (spike, -85));
    ASSERT_NE (split, columns.end());
    EXPECT_GE (*split, 397);
    EXPECT_EQ (columns.back(), 398);
    EXPECT_EQ (graph->getHistoryWritePos(), 110);

    // Ten or fewer wait for the next paint and leave the image as it is.
    const auto before = graph->getScrollImage().createCopy();
    queue (10, 1.0f);
    renderOf (*graph);
    EXPECT_EQ (processor.lfo.displayQueue.getNumReady(), 10);
    EXPECT_TRUE (samePixels (graph->getScrollImage(), before));

    // 700 (with the ten) drop the oldest 188 and replace the whole image: the high ones go.
    queue (178, 1.0f);
    queue (512, 0.0f);
    renderOf (*graph);
    EXPECT_EQ (processor.lfo.displayQueue.getNumReady(), 0);
    EXPECT_TRUE (highColumns().empty());
    EXPECT_EQ (graph->getHistoryWritePos(), 110);
}

TEST_F (WaveGeneratorGraphTest, TheNewStretchStartsWhereTheOldTraceEnded)
{
    // A trace high across the whole image, then 110 samples on the centre line: the old trace
    // keeps columns 0 to 313, the new one starts at 314 from the old trace's last height.
    queue (512, 1.0f);
    renderOf (*graph);
    queue (110, 0.0f);
    renderOf (*graph);

    const auto columns = highColumns();
    ASSERT_FALSE (columns.empty());
    EXPECT_EQ (columns.front(), 0);
    EXPECT_EQ (columns.back(), 314);
    EXPECT_EQ ((int) columns.size(), 315);
}

TEST_F (WaveGeneratorGraphTest, AmpScalesTheTraceIntoTheMiddleHalfAndWildValuesDrawAsZero)
{
    bindPad();

    const auto topRowOfTraceAt = [&] (int column)
    {
        const auto& image = graph->getScrollImage();
        const auto background = image.getPixelAt (0, 0);

        for (int y = 0; y < image.getHeight(); ++y)
            if (! near (image.getPixelAt (column, y), background, 8))
                return y;

        return -1;
    };

    graph->yParam->setNormalisedValue (1.0f, false, 0.0);
    queue (512, 1.0f);
    renderOf (*graph);
    EXPECT_NEAR (topRowOfTraceAt (200), graphHeight / 4, 1);

    graph->yParam->setNormalisedValue (0.0f, false, 0.0);
    queue (512, 1.0f);
    renderOf (*graph);
    EXPECT_TRUE (highColumns().empty());
    EXPECT_NEAR (topRowOfTraceAt (200), graphHeight / 2, 1);

    graph->yParam->setNormalisedValue (1.0f, false, 0.0);

    for (const auto wild : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1.0e30f })
    {
        queue (512, wild);
        renderOf (*graph);
        EXPECT_TRUE (highColumns().empty()) << wild;
        EXPECT_NEAR (topRowOfTraceAt (200), graphHeight / 2, 1) << wild;
    }
}

TEST_F (WaveGeneratorGraphTest, PadSetsFreqAcrossAndAmpUpWithinTheGraph)
{
    bindPad();
    auto& freq = *graph->xParam;
    auto& amp = *graph->yParam;

    const struct { juce::Point<float> at; float x, y; } cases[] = {
        { { 0.0f, 0.0f }, 0.0f, 1.0f },
        { { graphWidth - 1.0f, graphHeight - 1.0f }, (graphWidth - 1.0f) / graphWidth, 1.0f / graphHeight },
        { { 100.0f, 75.0f }, 0.25f, 0.25f },
    };

    for (const auto& c : cases)
    {
        graph->mouseDown (mouseEventOn (*graph, c.at, c.at));
        EXPECT_NEAR (freq.getProportion(), c.x, 1.0e-4f) << c.at.toString();
        EXPECT_NEAR (amp.getProportion(), c.y, 1.0e-4f) << c.at.toString();
        graph->mouseUp (mouseEventOn (*graph, c.at, c.at));
    }

    // A drag beyond the graph is clamped to its edges.
    const juce::Point<float> pressed (200.0f, 50.0f), outside (-50.0f, 500.0f);
    graph->mouseDown (mouseEventOn (*graph, pressed, pressed));
    graph->mouseDrag (mouseEventOn (*graph, outside, pressed));
    EXPECT_NEAR (freq.getProportion(), 0.0f, 1.0e-4f);
    EXPECT_NEAR (amp.getProportion(), 0.0f, 1.0e-4f);
    graph->mouseUp (mouseEventOn (*graph, outside, pressed));

    // With only one of its parameters bound the pad is not bound at all.
    graph->yParam = nullptr;
    freq.setNormalisedValue (0.5f, false, 0.0);
    graph->mouseDown (mouseEventOn (*graph, {}, {}));
    graph->mouseDrag (mouseEventOn (*graph, {}, {}));
    graph->mouseUp (mouseEventOn (*graph, {}, {}));
    EXPECT_NEAR (freq.getProportion(), 0.5f, 1.0e-4f);
}

TEST_F (WaveGeneratorGraphTest, MarkerFollowsTheParametersOnlyWhenThePadIsBound)
{
    queue (512, 0.0f);
    const auto unbound = renderOf (*graph);

    bindPad();
    graph->xParam->setNormalisedValue (0.25f, false, 0.0);
    graph->yParam->setNormalisedValue (0.75f, false, 0.0);
    const auto marked = renderOf (*graph);

    // The dot is centred on (W·x, H - H·y); far from it the renders agree.
    EXPECT_FALSE (near (marked.getPixelAt (100, 25), unbound.getPixelAt (100, 25), 8));
    EXPECT_TRUE (near (marked.getPixelAt (300, 25), unbound.getPixelAt (300, 25), 2));
}

TEST_F (WaveGeneratorGraphTest, SelectorFadesWithTheMouseAndThePress)
{
    auto& box = graph->waveformBox;
    EXPECT_EQ (box.getName(), "wave");
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (graphWidth - 42, 2, 40, 20));
    EXPECT_FALSE (box.isVisible());

    graph->mouseEnter (mouseEventOn (*graph, {}, {}));
    EXPECT_TRUE (box.isVisible());

    // The mouse is nowhere near the graph, so leaving fades the box out.
    graph->mouseExit (mouseEventOn (*graph, {}, {}));
    EXPECT_FALSE (box.isVisible());

    graph->mouseEnter (mouseEventOn (*graph, {}, {}));
    graph->mouseDown (mouseEventOn (*graph, {}, {}));
    EXPECT_FALSE (box.isVisible());
    graph->mouseUp (mouseEventOn (*graph, {}, {}));
    EXPECT_TRUE (box.isVisible());

    graph->hideBoxWhileDragging = false;
    graph->mouseDown (mouseEventOn (*graph, {}, {}));
    EXPECT_TRUE (box.isVisible());
    graph->mouseUp (mouseEventOn (*graph, {}, {}));
}

TEST_F (WaveGeneratorGraphTest, ChoosingAShapeSetsItOnceAndTheCurrentOneSendsNothing)
{
    struct Counter  : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override    { ++messages; }
        int messages = 0;
    } counter;

    auto& box = graph->waveformBox;
    box.dispatchPendingMessages();
    EXPECT_EQ (box.getSelectedIndex(), (int) processor.lfo.waveType.get());
    box.addChangeListener (&counter);

    box.setSelectedIndex ((int) LfoShape::SawUp);
    box.dispatchPendingMessages();
    EXPECT_EQ (processor.lfo.waveType.get(), LfoShape::SawUp);
    EXPECT_EQ (counter.messages, 1);

    box.setSelectedIndex ((int) LfoShape::SawUp);
    box.dispatchPendingMessages();
    EXPECT_EQ (counter.messages, 1);

    // A shape set elsewhere shows once the graph is told.
    processor.lfo.setShape ((int) LfoShape::Triangle);
    graph->refreshWaveform();
    EXPECT_EQ (box.getSelectedIndex(), (int) LfoShape::Triangle);
    box.removeChangeListener (&counter);
}

TEST_F (WaveGeneratorGraphTest, TinySizesKeepTheImageAndTheBoxAndEverySizePaints)
{
    const auto box = graph->waveformBox.getBounds();

    for (const auto size : { juce::Point<int> (10, 100), juce::Point<int> (400, 10), juce::Point<int> (0, 0) })
    {
        graph->setSize (size.x, size.y);
        EXPECT_EQ (graph->getScrollImage().getBounds(), juce::Rectangle<int> (graphWidth, graphHeight));
        EXPECT_EQ (graph->waveformBox.getBounds(), box);
        queue (100, 0.5f);
        renderOf (*graph);
    }

    graph->setSize (11, 11);
    EXPECT_EQ (graph->getScrollImage().getBounds(), juce::Rectangle<int> (11, 11));
    queue (512, 1.0f);
    renderOf (*graph);
}

TEST_F (WaveGeneratorGraphTest, WithoutAGeneratorOnlyTheBackgroundMarkerAndFrameAreDrawn)
{
    WaveGeneratorGraph empty (nullptr);
    empty.setSize (graphWidth, graphHeight);
    empty.xParam = &processor.getEffectParameter (P::freqIndex);
    empty.yParam = &processor.getEffectParameter (P::ampIndex);

    const auto image = renderOf (empty);
    const auto background = sheet.findColour (StyleSheet::schemeDeepBackgroundId);
    EXPECT_TRUE (near (image.getPixelAt (200, 50), background, 8));

    const auto shape = processor.lfo.waveType.get();
    empty.waveformBox.setSelectedIndex ((int) shape + 1);
    empty.waveformBox.dispatchPendingMessages();
    EXPECT_EQ (processor.lfo.waveType.get(), shape);
}
