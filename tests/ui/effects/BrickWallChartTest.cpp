/*
 * Tests the filter response chart on a real filter stage: the curve and its unity line, the type
 * selector, presses that edit frequency and resonance, repainting and the spectrum behind it. The
 * response path is rebuilt when the chart paints, so tests change the stage, render, and only then
 * read the path. Type changes and selector picks are followed by a short run of the message loop
 * before the results are read. The fixture puts its own sample rate into the shared device setup
 * for the length of a test and restores it afterwards.
 */
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "params/model/ParameterTestSupport.h"
#include "platform/dsp_filters/DesignCatalogue.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/BrickWallChart.h"
#include "ui/effects/graphs/FFTGraphView.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A design that answers every response query with a value that is not a number. */
    class NotANumberFilter  : public Dsp::Filter
    {
    public:
        // The class exists only to be installed in the stage's place for a response; its other
        // overrides do nothing or return harmless constants.
        NotANumberFilter() : Dsp::Filter (nullptr, 0, 1, 0, 0) {}

        void process (int, float* const*, int) noexcept override {}
        void reset() noexcept override {}
        int getNumChannels() const noexcept override                    { return 2; }
        // One part that is not a number is enough, because the magnitude computed from it is then
        // not a number either.
        Dsp::Complex response (double) const noexcept override          { return { std::numeric_limits<double>::quiet_NaN(), 0.0 }; }
        double getMaxPoleRadius() const noexcept override               { return 0.0; }

    protected:
        void applyParams (const Dsp::Params&) noexcept override {}
    };

    /** The points of the sub-paths that have more than one point: the response curve. */
    std::vector<juce::Point<float>> curvePoints (const juce::Path& path)
    {
        // Points are gathered in current and moved to points only once their sub-path is known to
        // have more than one, which leaves lone points out.
        std::vector<juce::Point<float>> points, current;

        for (juce::Path::Iterator it (path); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
            {
                if (current.size() > 1)
                    points.insert (points.end(), current.begin(), current.end());

                current.clear();
            }

            // For a start or a straight line, x1 and y1 are the end point. For a curve element
            // they would be a control point, so this helper suits paths made of straight lines.
            current.push_back ({ it.x1, it.y1 });
        }

        // The last sub-path has no following start to flush it, so it is added here.
        if (current.size() > 1)
            points.insert (points.end(), current.begin(), current.end());

        return points;
    }

    /** A chart of 200 × 100 on a low-pass stage prepared at 48 kHz. */
    class BrickWallChartTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            // The device setup is shared state, so its rate is remembered here and put back in
            // TearDown.
            savedDeviceRate = stage.shared->deviceSetup.sampleRate;
            stage.shared->deviceSetup.sampleRate = sampleRate;
            stage.setPlayHead (&stage.shared->playHead);
            stage.prepareToPlay (sampleRate, blockSize);
            // The chart is built after the stage is prepared, so its first paint already has a
            // sample rate and a design to show.
            chart = std::make_unique<BrickWallChart> (stage);
            chart->setSize (200, 100);
        }

        void TearDown() override
        {
            // The chart refers to the stage and uses the style sheet, so it is destroyed before
            // either is changed back or taken away.
            chart.reset();
            stage.shared->deviceSetup.sampleRate = savedDeviceRate;
            InstalledStyleSheet::TearDown();
        }

        void dispatchMessages()     { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

        /** Makes a design that answers NaN the stage's shown and running design. */
        void installNotANumberDesign()
        {
            // The designs are replaced under the stage's own lock, as code on another thread may
            // be using them. The call takes ownership of both objects, which is why two separate
            // ones are made.
            const juce::ScopedLock lock (stage.designLock);
            stage.designs.install (std::make_unique<NotANumberFilter>(), std::make_unique<NotANumberFilter>());
        }

        MidiParam& freq()           { return stage.getEffectParameter (AutoFilterProcessor::freqIndex); }
        MidiParam& res()            { return stage.getEffectParameter (AutoFilterProcessor::resIndex); }

        AutoFilterProcessor stage;
        std::unique_ptr<BrickWallChart> chart;
        double savedDeviceRate = 0.0;
    };
}

TEST_F (BrickWallChartTest, AFlatResponseLiesHalfWayUpOnTheUnityLine)
{
    stage.setFilterType (Dsp::typeAllPass);
    renderOf (*chart);

    EXPECT_EQ (chart->magnitudeToY (1.0f), 50);
    const auto curve = curvePoints (chart->getResponsePath());
    // 200 pixels less 3 at each side leave 194 columns.
    ASSERT_EQ (curve.size(), 194u) << "one point per column inside the 3-pixel border";

    // ASSERT ends the test at the first wrong point instead of reporting up to 194 of them.
    for (const auto& point : curve)
        ASSERT_NEAR (point.y, 50.0f, 0.01f);

    EXPECT_NEAR (curve.front().x, 4.0f, 0.01f);
}

TEST_F (BrickWallChartTest, ALowPassFallsRightOfItsCutoff)
{
    freq().setUnitValue (1000.0f);
    stage.setFilterType (Dsp::typeLowPass);
    renderOf (*chart);

    const auto unity = (float) chart->magnitudeToY (1.0f);
    // Maps the cutoff's place in the parameter range, 0 to 1, onto x from 4 to 196.
    const auto cutoffX = 4.0f + freq().convertTo0to1 (1000.0f) * 192.0f;

    for (const auto& point : curvePoints (chart->getResponsePath()))
    {
        // The 30 pixels on either side of the cutoff are not checked, since the curve bends there.
        // Greater y is lower on the chart, so right of the cutoff the points must lie more than 10
        // pixels below unity.
        if (point.x < cutoffX - 30.0f)
            EXPECT_NEAR (point.y, unity, 3.0f) << point.x;
        else if (point.x > cutoffX + 30.0f)
            EXPECT_GT (point.y, unity + 10.0f) << point.x;
    }
}

TEST_F (BrickWallChartTest, WhatIsDrawnWithoutAUsableResponse)
{
    // The preparation has to run before the render, because the path read afterwards is the one
    // that this paint leaves behind.
    const auto renderWith = [this] (std::function<void()> prepare, juce::Point<int> size)
    {
        prepare();
        chart->setSize (size.x, size.y);
        return renderOf (*chart);
    };

    // Too small: nothing at all.
    EXPECT_TRUE (isBlank (renderWith ([] {}, { 19, 100 })));
    EXPECT_TRUE (isBlank (renderWith ([] {}, { 200, 19 })));

    // Not a number: no curve, but the unity line still half-way.
    renderWith ([this] { installNotANumberDesign(); }, { 200, 100 });
    EXPECT_TRUE (curvePoints (chart->getResponsePath()).empty());
    EXPECT_EQ (chart->magnitudeToY (1.0f), 50);
}

TEST_F (BrickWallChartTest, AStageNeverPreparedDrawsNoCurveAndDividesByNothing)
{
    // The fixture's stage is prepared in SetUp, so this case needs one of its own whose rate is
    // still 0.
    AutoFilterProcessor unprepared;
    ASSERT_EQ (unprepared.getPreparedSampleRate(), 0.0);
    BrickWallChart unpreparedChart (unprepared);
    unpreparedChart.setSize (200, 100);

    const auto image = renderOf (unpreparedChart);
    EXPECT_TRUE (curvePoints (unpreparedChart.getResponsePath()).empty());
    EXPECT_EQ (unpreparedChart.magnitudeToY (1.0f), 50);
    // The chart is still painted, with its frame and unity line, though there is no curve.
    EXPECT_FALSE (isBlank (image));
}

TEST_F (BrickWallChartTest, TheSelectorPicksSevenKindsAndMirrorsTheStageWithoutWritingBack)
{
    const auto& selector = chart->getTypeSelector();
    ASSERT_EQ (selector.getNumIcons(), 7);

    // Types 3 and 9 are missing from the pairs; for the seven listed, the two conversions are
    // exact inverses.
    const struct { int index, type; } offered[] = { { 0, 1 }, { 1, 2 }, { 2, 4 }, { 3, 5 }, { 4, 6 }, { 5, 7 }, { 6, 8 } };

    for (const auto& o : offered)
    {
        EXPECT_EQ (BrickWallChart::typeForIndex (o.index), o.type);
        EXPECT_EQ (BrickWallChart::indexForType (o.type), o.index);
    }

    EXPECT_EQ (BrickWallChart::indexForType (3), 1) << "constant peak band pass shows the high pass icon";
    EXPECT_EQ (BrickWallChart::indexForType (9), 7) << "all pass: an index without icon";
    EXPECT_EQ (BrickWallChart::indexForType (0), -1);

    // A pick of the third icon sets band pass with constant skirt (4).
    chart->showFilterTypeSelector();
    chart->getTypeSelector().setSelectedIndex (2);
    // Gives the pick time to travel from the selector to the stage before the type is read.
    dispatchMessages();
    EXPECT_EQ (stage.filterType, 4);

    // Kinds the selector does not offer survive being shown, mirrored and shown again.
    for (const auto type : { 3, 9 })
    {
        SCOPED_TRACE (type);
        stage.setFilterType (type);
        dispatchMessages();
        EXPECT_EQ (chart->getTypeSelector().getSelectedIndex(), BrickWallChart::indexForType (type));

        // A second chart opened on the same stage repeats the risk from the start: showing type 3
        // as index 1 must not set the stage to type 2, which is what index 1 stands for.
        BrickWallChart opened (stage);
        opened.showFilterTypeSelector();
        dispatchMessages();
        EXPECT_EQ (stage.filterType, type);
    }
}

TEST_F (BrickWallChartTest, APressIsOneGestureEachOnFreqAcrossAndResUp)
{
    // Listens to both parameters at once, so the order of the recorded gestures covers the two
    // together.
    HostRecorder host;
    freq().addListener (&host);
    res().addListener (&host);

    const juce::Point<float> pressedAt (50.0f, 25.0f);
    chart->mouseDown (mouseEventOn (*chart, pressedAt, pressedAt));
    // 50 of 200 pixels across give 0.25. Resonance counts from the bottom, so 25 of 100 pixels
    // down give 0.75.
    EXPECT_NEAR (freq().getValue(), 0.25f, 1.0e-3f);
    EXPECT_NEAR (res().getValue(), 0.75f, 1.0e-3f);

    // Far outside on the lower left, both values are held at 0; the drag after it leaves at the
    // upper right and both are held at 1.
    chart->mouseDrag (mouseEventOn (*chart, { -10.0f, 300.0f }, pressedAt));
    EXPECT_NEAR (freq().getValue(), 0.0f, 1.0e-3f);
    EXPECT_NEAR (res().getValue(), 0.0f, 1.0e-3f);

    chart->mouseDrag (mouseEventOn (*chart, { 500.0f, -30.0f }, pressedAt));
    chart->mouseUp (mouseEventOn (*chart, { 500.0f, -30.0f }, pressedAt));
    EXPECT_NEAR (freq().getValue(), 1.0f, 1.0e-3f);
    EXPECT_NEAR (res().getValue(), 1.0f, 1.0e-3f);

    // The recorder is a local and the parameters outlive it, so it must be removed before it goes
    // out of scope.
    freq().removeListener (&host);
    res().removeListener (&host);

    // Two starts and two ends: the drags in between change values but open no further gesture.
    ASSERT_EQ (host.gestures.size(), 4u);
    EXPECT_TRUE (host.gestures[0].starting);
    EXPECT_TRUE (host.gestures[1].starting);
    EXPECT_FALSE (host.gestures[2].starting);
    EXPECT_FALSE (host.gestures[3].starting);
}

TEST_F (BrickWallChartTest, TheTimerRepaintsOnlyWhileTheStageIsOn)
{
    for (const auto enabled : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (enabled);
        // Set before the chart is built, so no tick falls into the other state and adds to the
        // count.
        stage.enabledParam.setUnitValue (enabled);
        PaintCounting<BrickWallChart> shown (stage);
        shown.setSize (100, 60);

        // The spectrum's own ticks repaint what lies under it; only the chart's count here.
        shown.getSpectrumView()->setVisible (false);
        runWhileShown (shown, 400);

        // The bounds are loose on purpose, as timer ticks and window paints depend on the
        // machine's load.
        if (enabled == 0.0f)
            EXPECT_LE (shown.paints, 2) << "only the window's own paints";
        else
            EXPECT_GE (shown.paints, 4);
    }
}

TEST_F (BrickWallChartTest, TheSelectorStaysWhileTheMouseMovesOntoItOrTheSpectrum)
{
    // The chart needs a real window here, since the test depends on where the mouse pointer is on
    // the screen.
    juce::Component window;
    window.setBounds (displayArea().getRight() - 220, displayArea().getBottom() - 120, 200, 100);
    window.addAndMakeVisible (*chart);
    chart->setTopLeftPosition (0, 0);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    chart->showFilterTypeSelector();

    auto& selector = chart->getTypeSelector();
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();

    const auto exitAt = [&] (juce::Point<int> local)
    {
        // The actual pointer is moved and the message loop run for 100 ms before mouseExit is
        // called, so the chart can tell where the mouse went and not only that it left.
        mouse.setScreenPosition (chart->localPointToGlobal (local).toFloat());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        chart->mouseExit (mouseEventOn (*chart, local.toFloat(), local.toFloat(), {}));
    };

    ASSERT_NE (chart->getSpectrumView(), nullptr);
    EXPECT_EQ (chart->getSpectrumView()->getBounds(), juce::Rectangle<int> (3, 3, 194, 94));
    EXPECT_EQ (selector.getBounds(), juce::Rectangle<int> (158, 2, 40, 20));

    chart->mouseEnter (mouseEventOn (*chart, { 100.0f, 50.0f }, { 100.0f, 50.0f }, {}));
    EXPECT_TRUE (selector.isVisible());

    exitAt (selector.getBounds().getCentre());
    EXPECT_TRUE (selector.isVisible()) << "onto the selector";

    // The spectrum covers the chart inside its border, so moving from the chart to its middle must
    // not count as leaving.
    exitAt ({ 100, 50 });
    EXPECT_TRUE (selector.isVisible()) << "onto the spectrum, which lets the mouse through";

    exitAt ({ 300, 300 });
    EXPECT_FALSE (selector.isVisible()) << "off the chart";

    window.removeFromDesktop();
    // The window does not own the chart, which belongs to the fixture, so it is detached before
    // the window goes out of scope.
    window.removeChildComponent (chart.get());
}

TEST_F (BrickWallChartTest, ScreenshotOverASineSpectrum)
{
    freq().setUnitValue (3000.0f);
    res().setUnitValue (1.6f);
    stage.setFilterType (Dsp::typeLowPass);

    juce::Component window;
    window.setBounds (displayArea().getRight() - 320, displayArea().getBottom() - 220, 300, 200);
    window.addAndMakeVisible (*chart);
    chart->setBounds (0, 0, 300, 200);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    chart->showFilterTypeSelector();

    auto* view = dynamic_cast<FFTGraphView*> (chart->getSpectrumView());
    ASSERT_NE (view, nullptr);

    // A mix of sines through the stage feeds its analyser frame by frame.
    int clock = 0;

    for (int frame = 0; frame < 12; ++frame)
    {
        // Feeds at least one full transform length per frame, in whole blocks: a size of 2048
        // would take four blocks of 512.
        for (int done = 0; done < stage.analyser.fftSize.load(); done += blockSize)
        {
            // A fresh buffer for each block, because processing overwrites it in place.
            juce::AudioBuffer<float> block (2, blockSize);

            for (int i = 0; i < blockSize; ++i)
            {
                const auto t = (float) (clock + i) / (float) sampleRate;
                // The factor is two pi. The amplitudes add up to 0.6 at most, so the input stays
                // below full scale.
                const auto v = 0.3f * std::sin (6.2831855f * 440.0f * t) + 0.2f * std::sin (6.2831855f * 2500.0f * t)
                             + 0.1f * std::sin (6.2831855f * 9000.0f * t);
                block.setSample (0, i, v);
                block.setSample (1, i, v);
            }

            clock += blockSize;
            juce::MidiBuffer midi;
            stage.processBlock (block, midi);
        }

        // The loop never lets the message loop run, so the view's timer is ticked by hand. The
        // snapshot after it makes the chart paint this frame, and its picture is dropped.
        view->timerCallback();
        view->timerCallback();
        chart->createComponentSnapshot (chart->getLocalBounds());
    }

    const auto shot = chart->createComponentSnapshot (chart->getLocalBounds());
    saveArtifact (shot, "BrickWallChart-over-sine");
    EXPECT_FALSE (isBlank (shot));

    window.removeFromDesktop();
    window.removeChildComponent (chart.get());
}
