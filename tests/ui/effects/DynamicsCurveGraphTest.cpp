#include "effects/compressor/CompressorProcessor.h"
#include "params/model/ParameterTestSupport.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/DynamicsCurveGraph.h"

#include <limits>

namespace
{
    using P = CompressorProcessor::ParameterIndex;

    /** The linear level of a point on the graph's scales (0 at "Threshold"'s floor of -48 dB, 1 at 0 dB). */
    float levelAt (float scalePosition)
    {
        return juce::Decibels::decibelsToGain (-48.0f + 48.0f * scalePosition);
    }

    class DynamicsCurveGraphTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            graph = std::make_unique<DynamicsCurveGraph> (compressor);
            graph->setSize (400, 400);
        }

        void TearDown() override
        {
            graph.reset();
            InstalledStyleSheet::TearDown();
        }

        MidiParam& parameter (P index)  { return compressor.getEffectParameter (index); }

        void setLevels (float input, float output, float detector)
        {
            compressor.inputLevel = input;
            compressor.outputLevel = output;
            compressor.detectorLevel[0] = detector;
        }

        /** The pixels of the trail image that differ from its top-left pixel. */
        juce::Rectangle<int> marksInTrail() const
        {
            const auto& trail = graph->getTrailImage();
            const auto plain = trail.getPixelAt (0, 0);
            juce::Rectangle<int> marks;

            for (int y = 0; y < trail.getHeight(); ++y)
                for (int x = 0; x < trail.getWidth(); ++x)
                    if (! near (trail.getPixelAt (x, y), plain, 2))
                        marks = marks.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : marks.getUnion ({ x, y, 1, 1 });

            return marks;
        }

        CompressorProcessor compressor;
        std::unique_ptr<DynamicsCurveGraph> graph;
    };
}

TEST_F (DynamicsCurveGraphTest, TickRebuildsTheStaleCurveAndRepaints)
{
    compressor.curveNeedsRebuild = true;
    graph->timerCallback();
    EXPECT_FALSE (compressor.curveNeedsRebuild.load());
    EXPECT_EQ (compressor.curvePath.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 60.0f));

    PaintCounting<DynamicsCurveGraph> shown (compressor);
    shown.setSize (100, 100);
    runWhileShown (shown, 500);

    // Every 40 ms: about twelve paints in 500 ms, fewer on a busy machine.
    EXPECT_GE (shown.paints, 5);
}

TEST_F (DynamicsCurveGraphTest, PadSetsThresholdUpAndRatioAcrossInOneGestureEach)
{
    const struct { const char* name; juce::Point<float> dragTo; float thresholdDb, ratio; } cases[] = {
        { "top-left corner",          { 0.0f, 0.0f },      0.0f,   0.0f },
        { "bottom-right corner",      { 400.0f, 400.0f }, -48.0f,  1.0f },
        { "centre",                   { 200.0f, 200.0f }, -24.0f,  0.5f },
        { "beyond the top right",     { 900.0f, -50.0f },  0.0f,   1.0f },
        { "beyond the bottom left",   { -30.0f, 700.0f }, -48.0f,  0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostRecorder host;
        parameter (P::thresholdIndex).addListener (&host);
        parameter (P::ratioIndex).addListener (&host);

        const juce::Point<float> pressedAt (100.0f, 100.0f);
        graph->mouseDown (mouseEventOn (*graph, pressedAt, pressedAt));
        graph->mouseDrag (mouseEventOn (*graph, c.dragTo, pressedAt));
        graph->mouseDrag (mouseEventOn (*graph, c.dragTo, pressedAt));
        graph->mouseUp (mouseEventOn (*graph, c.dragTo, pressedAt));

        parameter (P::thresholdIndex).removeListener (&host);
        parameter (P::ratioIndex).removeListener (&host);

        EXPECT_NEAR (parameter (P::thresholdIndex).getUnitValue(), c.thresholdDb, 1.0e-3f);
        EXPECT_NEAR (parameter (P::ratioIndex).getUnitValue(), c.ratio, 1.0e-4f);

        // Threshold's gesture opens first and closes first; one pair for each parameter.
        ASSERT_EQ (host.gestures.size(), 4u);
        EXPECT_TRUE (host.gestures[0].starting);
        EXPECT_TRUE (host.gestures[1].starting);
        EXPECT_FALSE (host.gestures[2].starting);
        EXPECT_FALSE (host.gestures[3].starting);
    }
}

TEST_F (DynamicsCurveGraphTest, OperatingPointMarksTheTrailOnlyOnTheScales)
{
    EXPECT_NEAR (graph->scalePosition (0.0f), (-200.0f + 48.0f) / 48.0f, 1.0e-5f);

    setLevels (0.0f, 0.0f, 0.0f);
    renderOf (*graph);
    EXPECT_TRUE (marksInTrail().isEmpty());

    // Input half-way up the scale, output a quarter: the 7-pixel dot at (200, 300).
    setLevels (levelAt (0.5f), levelAt (0.25f), 0.0f);
    renderOf (*graph);
    const auto mark = marksInTrail();
    EXPECT_NEAR (mark.getCentreX(), 200, 1);
    EXPECT_NEAR (mark.getCentreY(), 300, 1);
    EXPECT_NEAR (mark.getWidth(), 8, 1);
}

TEST_F (DynamicsCurveGraphTest, ResizeStretchesTheTrailUnlessTheGraphIsTiny)
{
    setLevels (levelAt (0.5f), levelAt (0.5f), 0.0f);
    renderOf (*graph);

    graph->setSize (200, 100);
    ASSERT_EQ (graph->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
    const auto stretched = marksInTrail();
    EXPECT_NEAR (stretched.getCentreX(), 100, 1);
    EXPECT_NEAR (stretched.getCentreY(), 50, 1);

    graph->setSize (29, 29);
    EXPECT_EQ (graph->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
    graph->setSize (300, 29);
    EXPECT_EQ (graph->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
}

TEST_F (DynamicsCurveGraphTest, DetectorBarHangsFromTheTopByTheLevelBelowZeroDb)
{
    graph->timerCallback();

    const auto renderWithDetector = [&] (float detector)
    {
        setLevels (0.0f, 0.0f, detector);
        return renderOf (*graph);
    };

    // The trail starts opaque and fades on each paint; once it has faded out the renders
    // differ only by the bar.
    for (int paint = 0; paint < 60; ++paint)
        renderWithDetector (1.0f);

    // At 0 dB and above the bar has no length, so the other renders differ from it in the
    // bar's column just where their bar is.
    const auto atZeroDb = renderWithDetector (1.0f);
    const auto alike = [&] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            if (! near (image.getPixelAt (12, y), atZeroDb.getPixelAt (12, y), 1))
                return ::testing::AssertionFailure() << "row " << y << ": " << image.getPixelAt (12, y).toDisplayString (true)
                                                     << " against " << atZeroDb.getPixelAt (12, y).toDisplayString (true);
        return ::testing::AssertionSuccess();
    };

    EXPECT_TRUE (alike (renderWithDetector (100.0f)));

    const auto lastBarRow = [&] (float detector)
    {
        const auto image = renderWithDetector (detector);
        int last = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            if (! near (image.getPixelAt (12, y), atZeroDb.getPixelAt (12, y), 1))
                last = y;

        return last;
    };

    // From y = 5 down by (H - 10) times the distance below 0 dB on the scale.
    EXPECT_NEAR (lastBarRow (levelAt (0.98f)), 13, 1);
    EXPECT_NEAR (lastBarRow (levelAt (0.5f)), 200, 1);
    EXPECT_NEAR (lastBarRow (levelAt (0.0f)), 395, 1);
    EXPECT_NEAR (lastBarRow (1.0e-20f), 395, 1);

    // A level that is not a number or infinite is taken as silence.
    EXPECT_NEAR (lastBarRow (std::numeric_limits<float>::infinity()), 395, 1);
    EXPECT_NEAR (lastBarRow (std::numeric_limits<float>::quiet_NaN()), 395, 1);
}

TEST_F (DynamicsCurveGraphTest, WildLevelsModesAndSizesDrawInsideTheGraph)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const struct { float level; int mode; int w, h; } cases[] = {
        { nan, 0, 400, 400 }, { inf, 1, 400, 400 }, { -inf, 2, 400, 400 }, { 1.0e30f, 3, 400, 400 },
        { -1.0f, 7, 400, 400 }, { 0.5f, -1, 3, 3 }, { 0.5f, 0, 0, 0 }, { 1.0e-30f, 2, 25, 400 },
        { 0.5f, 1, 19, 100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.level << " mode " << c.mode << " at " << c.w << " x " << c.h);
        compressor.setCompressorMode (c.mode);
        graph->timerCallback();
        graph->setSize (c.w, c.h);
        setLevels (c.level, c.level, c.level);
        const auto image = renderOf (*graph);
        EXPECT_TRUE (graph->getTrailImage().isValid());

        // Opaque, so it covers its area at any size.
        if (c.w > 0 && c.h > 0)
            EXPECT_EQ (image.getPixelAt (c.w / 2, c.h / 2).getAlpha(), 255);
    }
}

TEST_F (DynamicsCurveGraphTest, Screenshot)
{
    juce::Component panel;
    panel.setSize (400, 400);
    panel.addAndMakeVisible (*graph);
    parameter (P::kneeIndex).setUnitValue (0.3f);
    compressor.curveNeedsRebuild = true;
    graph->timerCallback();

    // The operating point walks up the curve's knee while the detector follows.
    for (int step = 0; step <= 20; ++step)
    {
        const auto x = 0.3f + 0.03f * (float) step;
        setLevels (levelAt (x), levelAt (0.3f + 0.02f * (float) step), levelAt (x));
        renderOf (*graph);
    }

    const auto shot = renderOf (*graph);
    saveArtifact (shot, "dynamics-curve-graph");
    panel.removeChildComponent (graph.get());

    // The same graph before any curve, level or mark: what the screenshot adds to it.
    CompressorProcessor idle;
    DynamicsCurveGraph bare (idle);
    bare.setSize (400, 400);
    idle.detectorLevel[0] = 1.0f;       // no detector bar
    const auto plain = renderOf (bare);

    // Below the threshold the curve is the diagonal, drawn over nothing above it: in a column
    // at a fifth and at half of the input scale it starts a fifth and half way up.
    for (const auto& [column, curveRow] : { std::pair (80, 320), std::pair (200, 200) })
    {
        const auto drawn = rowsThatDiffer (shot, plain, column, 8);
        ASSERT_FALSE (drawn.empty()) << column;
        EXPECT_NEAR (drawn.front(), curveRow, 12) << column;
    }

    // The last operating point sits at its input level across and its output level up.
    EXPECT_FALSE (near (shot.getPixelAt (360, 120), plain.getPixelAt (360, 120), 8));
}
