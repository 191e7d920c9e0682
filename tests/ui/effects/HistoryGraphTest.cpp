/*
 * Pushes level and gain values into a compressor's history queues and checks the chart that the
 * graph draws from them. Painting is what moves data here: a render reads the queues, scrolls the
 * image and advances the write index, so tests push, then render, then look. The fixture empties
 * the queues before making the graph, so that counts start from zero. Further tests cover the
 * readout, the mouse controls, a stopped transport and resizing.
 */
#include "effects/compressor/CompressorProcessor.h"
#include "params/model/ParameterTestSupport.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/HistoryGraph.h"

#include <cmath>
#include <limits>

namespace
{
    using P = CompressorProcessor::ParameterIndex;

    /** A graph of 200 × 200 on a compressor whose histories start empty. */
    class HistoryGraphTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            drainProcessor();
            graph = std::make_unique<HistoryGraph> (compressor);
            graph->setSize (200, 200);
        }

        void TearDown() override
        {
            graph.reset();
            InstalledStyleSheet::TearDown();
        }

        void drainProcessor()
        {
            std::vector<float> sink (2000);

            for (auto* fifos : { &compressor.inputHistoryFifo, &compressor.outputHistoryFifo, &compressor.gainHistoryFifo })
                for (auto& fifo : *fifos)
                    fifo.read (sink.data(), (int) sink.size());
        }

        /** Pushes count points of the left channel, as the audio thread does. */
        void push (int count, float inputDb, float gainDb, float outputDb)
        {
            // The three queues are filled in step, so they always hold the same number of points
            // for the graph to pair up.
            for (int i = 0; i < count; ++i)
            {
                compressor.inputHistoryFifo[0].write (&inputDb, 1);
                compressor.gainHistoryFifo[0].write (&gainDb, 1);
                compressor.outputHistoryFifo[0].write (&outputDb, 1);
            }
        }

        /** The image after a fresh graph drew one strip of steady values in a mode. */
        juce::Image stripOf (int mode, float inputDb, float gainDb)
        {
            // The mode is set on the fixture's compressor and stays there for whatever is drawn
            // next, so each call names its own.
            compressor.compressorMode = mode;
            HistoryGraph fresh (compressor);
            fresh.setSize (200, 200);
            // The first strip joins on from the traces' resting values; the second is steady.
            for (int strip = 0; strip < 2; ++strip)
            {
                // The input level is passed as the output level too, so both level traces run
                // together and only the gain can differ from them. The two strips fill the last 80
                // columns, and the steady one covers 160 to 199, where the tests look at column
                // 190.
                push (40, inputDb, gainDb, inputDb);
                renderOf (fresh);
            }

            // A juce::Image shares its pixels when copied, so a real copy is needed to keep them
            // apart from later drawing.
            return fresh.getHistoryImage().createCopy();
        }

        /** The first and last rows in which a column of two images differs. */
        static juce::Range<int> differingRows (const juce::Image& a, const juce::Image& b, int x, juce::Range<int> rows)
        {
            // Both stay at -1 when no row differs. The end of the returned range is the last
            // differing row itself, not one past it.
            int first = -1, last = -1;

            for (int y = rows.getStart(); y < rows.getEnd(); ++y)
                if (! near (a.getPixelAt (x, y), b.getPixelAt (x, y), 2))
                {
                    first = first < 0 ? y : first;
                    last = y;
                }

            return { first, last };
        }

        CompressorProcessor compressor;
        std::unique_ptr<HistoryGraph> graph;
    };
}

TEST_F (HistoryGraphTest, ThirtyNewValuesMoveTheChartThirtyPixelsAndRedrawOnlyTheNewColumns)
{
    // A ramp, so that every column differs from its neighbours.
    for (int i = 0; i < 200; ++i)
        push (1, -100.0f + (float) i * 0.5f, -(float) (i % 60), -100.0f + (float) i * 0.4f);

    renderOf (*graph);
    const auto before = graph->getHistoryImage().createCopy();

    push (30, -20.0f, -6.0f, -26.0f);
    renderOf (*graph);
    const auto& after = graph->getHistoryImage();

    // The check stops at column 168, which came from 198. Column 169 held the newest point, where
    // the old traces meet the new ones, and is left out.
    for (int x = 0; x < 200 - 31; ++x)
        for (int y = 0; y < 200; y += 7)
            ASSERT_EQ (after.getPixelAt (x, y), before.getPixelAt (x + 30, y)) << x << ", " << y;

    EXPECT_NE (differingRows (after, before, 190, { 0, 200 }).getStart(), -1) << "the new columns are drawn";
    EXPECT_EQ (graph->getWriteIndex(), 30);
}

TEST_F (HistoryGraphTest, LevelsSpanTheMiddleHalfAndTheGainTheTopHalfByMode)
{
    // Levels: +6 dB on a quarter of the height, -100 dB on three quarters.
    const auto levels = differingRows (stripOf (0, 6.0f, 0.0f), stripOf (0, -100.0f, 0.0f), 190, { 0, 200 });
    EXPECT_NEAR (levels.getStart(), 50, 2);
    EXPECT_NEAR (levels.getEnd(), 150, 2);

    // A gain of 0 dB: on the top line in the downward modes, half-way down the band upwards.
    const struct { int mode; float otherGain; int zeroY, otherY; } gains[] = {
        { CompressorProcessor::downwardCompression, -60.0f, 4, 100 },
        { CompressorProcessor::downwardExpansion,   -60.0f, 4, 100 },
        { CompressorProcessor::upwardCompression,   -40.0f, 52, 100 },
        { CompressorProcessor::upwardExpansion,      40.0f, 52, 4 },
    };

    for (const auto& g : gains)
    {
        SCOPED_TRACE (g.mode);
        const auto rows = differingRows (stripOf (g.mode, -100.0f, 0.0f), stripOf (g.mode, -100.0f, g.otherGain), 190, { 0, 110 });
        EXPECT_NEAR (rows.getStart(), juce::jmin (g.zeroY, g.otherY), 2);
        EXPECT_NEAR (rows.getEnd(), juce::jmax (g.zeroY, g.otherY), 2);
    }
}

TEST_F (HistoryGraphTest, FewerThanTenValuesWaitInTheProcessor)
{
    // The tenth value is the one that releases the batch: nine stay queued through a render, and
    // then all ten are taken at once.
    push (9, -20.0f, 0.0f, -20.0f);
    renderOf (*graph);
    EXPECT_EQ (compressor.inputHistoryFifo[0].getNumReady(), 9);
    EXPECT_EQ (graph->getWriteIndex(), 0);

    push (1, -20.0f, 0.0f, -20.0f);
    renderOf (*graph);
    EXPECT_EQ (compressor.inputHistoryFifo[0].getNumReady(), 0);
    EXPECT_EQ (graph->getWriteIndex(), 10);
}

TEST_F (HistoryGraphTest, TheReadoutShowsTheNewestValuesAtTheRightEdge)
{
    push (25, -12.0f, -3.0f, -15.0f);
    renderOf (*graph);

    // The history is a ring of 200 entries with the write index at 25. Column x shows entry (25 +
    // x) mod 200, so column 199 gives 224 mod 200 = 24.
    EXPECT_EQ (graph->historyIndexAt (199), 24) << "the newest entry";
    EXPECT_EQ (graph->historyIndexAt (0), 25) << "the oldest, a whole width back";

    // Values outside a scale stop at its ends: a gain of +6 dB reads like 0 dB, and -100 dB like
    // -60 dB. NaN and infinity both go to the bottom. The level row of the -60 dB entry is only a
    // filler, since the loop skips that check.
    const struct { float db; int levelY, gainY; } marks[] = {
        { -100.0f, 150, 104 }, { 6.0f, 50, 4 }, { 0.0f, 55, 4 }, { -60.0f, 0, 104 },
        { std::numeric_limits<float>::quiet_NaN(), 150, 104 }, { std::numeric_limits<float>::infinity(), 150, 104 },
    };

    for (const auto& m : marks)
    {
        SCOPED_TRACE (m.db);
        if (m.db != -60.0f)
            EXPECT_EQ (HistoryGraph::levelReadoutY (m.db, 200), m.levelY);

        EXPECT_EQ (HistoryGraph::gainReadoutY (m.db, 200), m.gainY);
    }
}

TEST_F (HistoryGraphTest, ADragSetsThresholdAndTheZoomSetsTheRate)
{
    // The threshold follows the pointer's position, not the distance dragged: y = 50 of 200 is a
    // quarter of the way from 0 to -48 dB, which is -12 dB. Beyond the lower edge it stops at -48
    // dB.
    graph->mouseDrag (mouseEventOn (*graph, { 40.0f, 50.0f }, { 40.0f, 10.0f }));
    EXPECT_NEAR (compressor.getEffectParameter (P::thresholdIndex).getUnitValue(), -12.0f, 1.0e-3f);

    graph->mouseDrag (mouseEventOn (*graph, { 40.0f, 400.0f }, { 40.0f, 10.0f }));
    EXPECT_NEAR (compressor.getEffectParameter (P::thresholdIndex).getUnitValue(), -48.0f, 1.0e-3f);

    auto& zoom = graph->getZoomButton();
    EXPECT_EQ (zoom.getBounds(), juce::Rectangle<int> (175, 3, 22, 22));

    const juce::Point<float> pressedAt (11.0f, 11.0f);
    // Each pixel to the right or upwards adds 10 to the rate: (-5, 5) counts as -10 pixels, so
    // 1000 - 100 = 900. The long drags stop at the limits of 2000 and 100.
    const struct { juce::Point<float> dragBy; float rate; } drags[] = {
        { { -5.0f, 5.0f }, 900.0f }, { { 500.0f, 0.0f }, 2000.0f }, { { 0.0f, 500.0f }, 100.0f }, { { 1.0f, -1.0f }, 1020.0f },
    };

    for (const auto& d : drags)
    {
        // The rate is put back for each drag, since a drag works from the rate in force when it
        // starts.
        compressor.historyRate = 1000.0f;
        zoom.mouseDown (mouseEventOn (zoom, pressedAt, pressedAt));
        zoom.mouseDrag (mouseEventOn (zoom, pressedAt + d.dragBy, pressedAt));
        EXPECT_EQ (compressor.historyRate.load(), d.rate);
    }

    // The plus grows from 11 pixels at the slowest rate to about 20.6 at the fastest.
    for (const auto& [rate, size] : { std::pair { 100.0f, 11.0f }, { 2000.0f, 20.614f } })
    {
        compressor.historyRate = rate;
        EXPECT_NEAR (HistoryGraph::ZoomButton::plusSize (22.0f, rate), size, 0.01f);

        const auto image = renderOf (zoom);
        int left = 22, right = -1;

        // Row 11 runs through the horizontal bar of the plus. Counting only pixels that are more
        // than half opaque can miss a soft edge, hence the tolerance of one pixel.
        for (int x = 0; x < 22; ++x)
            if (image.getPixelAt (x, 11).getAlpha() > 128)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }

        EXPECT_NEAR (right - left + 1, size, 1.0f);
    }
}

TEST_F (HistoryGraphTest, AStoppedTransportFreezesTheStrip)
{
    compressor.shared->deviceSetup.sampleRate = 48000.0;
    compressor.setPlayHead (&compressor.shared->playHead);
    compressor.prepareToPlay (48000.0, 512);
    // Anything still queued is drawn before the copy is taken, so a later difference could only
    // come from the blocks below.
    renderOf (*graph);
    const auto frozen = graph->getHistoryImage().createCopy();

    setSong (compressor.shared->playHead, 120.0, 4, 0.0, false);

    // 40 blocks of 512 samples are 20480 samples, over 0.4 seconds of a clearly audible sine,
    // which would leave a trace if the history were still running.
    for (int block = 0; block < 40; ++block)
    {
        juce::AudioBuffer<float> audio (2, 512);

        for (int i = 0; i < 512; ++i)
            audio.setSample (0, i, 0.5f * std::sin ((float) (block * 512 + i) * 0.13f));

        audio.copyFrom (1, 0, audio, 0, 0, 512);
        juce::MidiBuffer midi;
        compressor.processBlock (audio, midi);
    }

    renderOf (*graph);
    EXPECT_TRUE (samePixels (frozen, graph->getHistoryImage()));
    compressor.shared->deviceSetup.sampleRate = 0.0;
}

TEST_F (HistoryGraphTest, ResizesKeepTheHistoryAndItsWriteIndexInside)
{
    graph->setSize (300, 100);
    push (280, -30.0f, -2.0f, -32.0f);
    renderOf (*graph);
    ASSERT_EQ (graph->getWriteIndex(), 280);

    graph->setSize (100, 100);
    EXPECT_EQ (graph->getHistoryLength(), 100);
    // The write index is wrapped into the shorter history: 280 mod 100 = 80. An index left at 280
    // would point outside it.
    EXPECT_EQ (graph->getWriteIndex(), 80);
    EXPECT_EQ (graph->getHistoryImage().getBounds(), juce::Rectangle<int> (0, 0, 100, 100));

    graph->setSize (29, 300);
    EXPECT_EQ (graph->getHistoryLength(), 100) << "too narrow to keep a history of its own";
    EXPECT_EQ (graph->getHistoryImage().getWidth(), 100);

    // Values that are not numbers draw as silence.
    graph->setSize (100, 100);
    push (20, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    renderOf (*graph);
    // The 20 new values fill the ring exactly, 80 + 20 = 100, so the index wraps to 0. It also
    // shows that bad values take up columns like good ones.
    EXPECT_EQ (graph->getWriteIndex(), 0);

    graph->setSize (600, 331);
    push (400, -18.0f, -4.0f, -22.0f);
    // The quieter stretch comes second, so it stands at the right end of the saved picture.
    push (80, -40.0f, 0.0f, -40.0f);
    renderOf (*graph);
    saveArtifact (graph->getHistoryImage(), "HistoryGraph");
}
