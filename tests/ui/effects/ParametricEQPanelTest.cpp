/*
 * Checks the parametric equaliser's frequency graph on its own, then the whole panel with its band
 * selector, sliders and graph. Parameters are set directly or through made-up mouse events, and
 * the results are read from the response path, the picked band and the painted pixels. Both
 * fixtures prepare the processor before they build a view on it, and destroy the view before the
 * base class tears down. Change messages arrive asynchronously, so tests that count them or depend
 * on them run the message loop first.
 */
#include "effects/parametric_eq/ParametricEQProcessor.h"
#include "support/CountedChanges.h"
#include "ui/effects/editors/ParaEQControls.h"
#include "ui/effects/PanelShots.h"

#include <cmath>

namespace
{
    using D = DynFilterProcessor::ParameterIndex;

    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 512;

    /** The y of each point of a path, in order. */
    std::vector<float> pathHeights (const juce::Path& path)
    {
        std::vector<float> ys;

        // For the start of a sub-path and for a line, `x1` and `y1` are the point itself, so a
        // path made of these gives one entry per point.
        for (juce::Path::Iterator it (path); it.next();)
            ys.push_back (it.y1);

        return ys;
    }

    /** A parametric equaliser prepared at 44.1 kHz and a graph of 400 × 100 on it. */
    class ParaFreqGraphTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            eq.setPlayHead (&eq.shared->playHead);
            eq.prepareToPlay (sampleRate, blockSize);
            graph = std::make_unique<ParaFreqGraph> (eq);
            graph->setSize (400, 100);
        }

        void TearDown() override
        {
            graph.reset();
            InstalledStyleSheet::TearDown();
        }

        // The qualified name selects this base class's `getParameter` and calls it without virtual
        // dispatch. Index 0 is the ring's place across the graph, index 1 its height.
        MidiParam& bandParameter (int band, int index)  { return *eq.getBand (band).ObjectWithParamArray::getParameter (index); }

        // Both values are proportions, with y counted from the bottom. On the 400 × 100 graph,
        // (0.52, 0.55) puts the ring at pixel (208, 45).
        void setRing (int band, float x, float y)
        {
            bandParameter (band, 0).setNormalisedValue (x, true, 0.0);
            bandParameter (band, 1).setNormalisedValue (y, true, 0.0);
        }

        void press (juce::Point<float> at)  { graph->mouseDown (mouseEventOn (*graph, at, at)); }

        ParametricEQProcessor eq;
        std::unique_ptr<ParaFreqGraph> graph;
    };
}

TEST_F (ParaFreqGraphTest, AllBandsOffDrawAFlatLineAtMidHeight)
{
    for (int b = 0; b < ParametricEQProcessor::numBands; ++b)
        eq.getBand (b).enabledParam.setUnitValue (0.0f);

    graph->rebuildResponsePath();
    const auto ys = pathHeights (graph->getResponsePath());
    // The curve has one point per column, less 8 columns of the width.
    ASSERT_EQ ((int) ys.size(), 400 - 8);

    // Row 50 of 100 is 0 dB, as the scale runs from +20 dB at the top to -20 dB at the bottom.
    for (const auto y : ys)
        ASSERT_FLOAT_EQ (y, 50.0f);

    // 8 - 8 leaves no points. Painting afterwards makes sure that an empty path can be drawn too.
    graph->setSize (8, 100);
    graph->rebuildResponsePath();
    EXPECT_TRUE (graph->getResponsePath().isEmpty()) << "no curve at 8 pixels";
    renderOf (*graph);
}

TEST_F (ParaFreqGraphTest, ABoostedBandIsDrawnAtItsLevel)
{
    // With the other three bands off, the curve's peak comes from band 1 alone.
    for (const auto b : { 0, 2, 3 })
        eq.getBand (b).enabledParam.setUnitValue (0.0f);

    auto& band = eq.getBand (1);
    band.getEffectParameter (D::freqIndex).setNormalisedValue (0.5f, true, 0.0);
    band.getEffectParameter (D::levelIndex).setUnitValue (6.0f);
    band.getEffectParameter (D::widthIndex).setUnitValue (300.0f);   // Hz
    // 0.05 s at 44.1 kHz is 2205 samples, which `playTones` rounds up to five blocks of 512. The
    // path is rebuilt only after that, so it shows the settled response.
    playTones (eq, sampleRate, blockSize, 0.05);   // past the glide to the new settings
    graph->rebuildResponsePath();

    const auto ys = pathHeights (graph->getResponsePath());
    const auto n = 400 - 8;
    ASSERT_EQ ((int) ys.size(), n);

    // Every point is the equaliser's own response at its column's frequency.
    for (int i = 0; i < n; i += 37)
    {
        const auto f = graph->frequencyAt ((double) i / n);
        const auto m = eq.getMagnitudeResponse ((f + 10.0) / 22040.0).real();
        // The magnitude becomes decibels and then a row: 0 dB gives 50, +6 dB gives (20 - 6) / 40
        // * 100 = 35.
        EXPECT_NEAR (ys[(size_t) i], (20.0 - 20.0 * std::log10 (m)) / 40.0 * 100.0, 0.01) << i;
    }

    double centre = 0.0;

    {
        // The lock is held just while the design's frequency is read, and the value is copied out
        // for use after the scope ends.
        const juce::ScopedLock lock (band.designLock);
        centre = band.getDesign()->getParam (band.getDesign()->findParamId (Dsp::idFrequency));
    }

    const auto column = (size_t) std::lround (graph->fractionOf (centre) * n);
    // The peak may fall between two columns, so the highest of three neighbours counts. Rows grow
    // downwards, which makes that the smallest y.
    EXPECT_NEAR (juce::jmin (ys[column - 1], ys[column], ys[column + 1]), (20.0f - 6.0f) / 40.0f * 100.0f, 0.5f) << "+6 dB at the band's frequency";
}

TEST_F (ParaFreqGraphTest, TheGridHas29LinesAndThreeLabels)
{
    graph->rebuildResponsePath();
    juce::Image image (juce::Image::ARGB, 400, 100, true);
    RecordingContext context (image);
    juce::Graphics g (context);
    graph->paint (g);

    const auto background = image.getPixelAt (200, 20);
    int lines = 0;

    // A line is counted where the background gives way to another colour, so a line that covers
    // two neighbouring columns counts once.
    for (int x = 1; x < 399; ++x)
        if (image.getPixelAt (x, 20) != background && image.getPixelAt (x - 1, 20) == background)
            ++lines;

    EXPECT_EQ (lines, 28) << "the 10 Hz line lies under the frame";
    EXPECT_NEAR (graph->fractionOf (10.0), 0.0, 1.0e-9);
    EXPECT_NEAR (graph->frequencyAt (1.0), 22040.0, 0.01);

    const juce::Font font (10.0f, juce::Font::plain);
    // The glyphs are compared in drawing order: 100, 1k and 10k, then the rings 1 to 4.
    EXPECT_EQ (context.glyphNumbers(), visibleGlyphsOf (font, "1001k10k1234")) << "the labels, then the ring numbers";
}

TEST_F (ParaFreqGraphTest, APressPicksTheHighestRingInReachOrClearsThePick)
{
    CountedChanges changes (*graph);
    setRing (1, 0.5f, 0.5f);
    setRing (2, 0.52f, 0.55f);

    // The rings are at (200, 50) and (208, 45), about 4.5 and 5 pixels from the press. Band 1 is
    // nearer, but band 2 wins because the higher index takes precedence over distance.
    press ({ 204.0f, 48.0f });
    EXPECT_EQ (graph->selectedBand, &eq.getBand (2));
    dispatchMessages();
    EXPECT_EQ (changes.count, 1) << "the messages of one press arrive as one";

    press ({ 20.0f, 5.0f });
    EXPECT_EQ (graph->selectedBand, nullptr);
    dispatchMessages();
    EXPECT_EQ (changes.count, 1) << "no message for a press that picks nothing";

    const auto before = bandParameter (2, 0).getProportion();
    // With nothing picked, a drag must leave the parameters alone, including those of the band
    // picked before.
    graph->mouseDrag (mouseEventOn (*graph, { 300.0f, 50.0f }, { 20.0f, 5.0f }));
    EXPECT_EQ (bandParameter (2, 0).getProportion(), before);
}

TEST_F (ParaFreqGraphTest, DragsPastTheEdgesHoldTheRingAtTheEnds)
{
    setRing (3, 0.5f, 0.5f);
    press ({ 200.0f, 50.0f });
    ASSERT_EQ (graph->selectedBand, &eq.getBand (3));

    // The point is right of the graph and above it, so both proportions stop at 1. The next drag,
    // to the left and below, takes both to 0, which also shows that the ring stays picked between
    // drags.
    graph->mouseDrag (mouseEventOn (*graph, { 900.0f, -300.0f }, { 200.0f, 50.0f }));
    EXPECT_EQ (bandParameter (3, 0).getProportion(), 1.0f);
    EXPECT_EQ (bandParameter (3, 1).getProportion(), 1.0f);

    graph->mouseDrag (mouseEventOn (*graph, { -50.0f, 300.0f }, { 200.0f, 50.0f }));
    EXPECT_EQ (bandParameter (3, 0).getProportion(), 0.0f);
    EXPECT_EQ (bandParameter (3, 1).getProportion(), 0.0f);
    graph->mouseUp (mouseEventOn (*graph, { -50.0f, 300.0f }, { 200.0f, 50.0f }));
}

TEST_F (ParaFreqGraphTest, SwitchedOffTheCurveDimsAndThePickStaysOrangeRed)
{
    graph->selectedBand = &eq.getBand (0);
    EXPECT_EQ (graph->curveColour(), juce::Colours::goldenrod);
    EXPECT_EQ (graph->ringColour (1), juce::Colours::darkorange);

    eq.enabledParam.setUnitValue (0.0f);
    EXPECT_NE (graph->curveColour(), juce::Colours::goldenrod);
    // Switching the equaliser off changes the colour of the curve and of rings that are not
    // picked, but the picked ring keeps its own.
    EXPECT_EQ (graph->ringColour (0), juce::Colours::orangered);
    EXPECT_EQ (graph->ringColour (1), graph->findColour (StyleSheet::schemeRaisedId));
}

//==============================================================================
namespace
{
    /** The equaliser's panel at its default size. */
    class ParaEQControlsTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            eq.setPlayHead (&eq.shared->playHead);
            eq.prepareToPlay (sampleRate, blockSize);
            ui = std::make_unique<ParaEQControls> (eq);
        }

        void TearDown() override
        {
            ui.reset();
            InstalledStyleSheet::TearDown();
        }

        void pressRow (int row)
        {
            auto& selector = ui->getBandSelector();
            // Five pixels below the row's top edge, in the selector's own coordinates. No upper
            // limit is applied, so a row past the last item can be pressed as well.
            const juce::Point<float> at (10.0f, (float) (row * BasicSelector::rowHeight + 5));
            selector.mouseDown (mouseEventOn (selector, at, at));
            dispatchMessages();
        }

        ParametricEQProcessor eq;
        std::unique_ptr<ParaEQControls> ui;
    };
}

TEST_F (ParaEQControlsTest, LayoutAtTheDefaultSize)
{
    EXPECT_EQ (ui->getName(), "ql filter control");
    EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_EQ (ui->getBandSelector().getBounds(), juce::Rectangle<int> (0, 10, 25, 180));
    EXPECT_EQ (ui->getGraph().getBounds(), juce::Rectangle<int> (100, 10, 200, 185));
    EXPECT_EQ (ui->getBandSelector().items, juce::StringArray ({ "1", "2", "3", "4" }));

    for (int i = 0; i < 3; ++i)
    {
        // The sliders start at rows 20, 78 and 136, leaving 7 pixels between them. They begin on
        // band 1, the second band, since indices count from 0.
        EXPECT_EQ (ui->getSlider (i)->getBounds(), juce::Rectangle<int> (35, 20 + 58 * i, 35, 51)) << i;
        EXPECT_EQ (ui->getSlider (i)->getMidiParam(), eq.getBand (1).ObjectWithParamArray::getParameter (i));
    }
}

TEST_F (ParaEQControlsTest, SelectorAndGraphPickTheSameBand)
{
    pressRow (2);
    EXPECT_EQ (ui->getGraph().selectedBand, &eq.getBand (2));

    pressRow (6);
    EXPECT_EQ (ui->getGraph().selectedBand, nullptr) << "a row below the fourth clears the pick";

    auto& graph = ui->getGraph();
    eq.getBand (3).ObjectWithParamArray::getParameter (0)->setNormalisedValue (0.25f, true, 0.0);
    eq.getBand (3).ObjectWithParamArray::getParameter (1)->setNormalisedValue (0.75f, true, 0.0);
    // The graph is 200 × 185 here: 0.25 across is column 50, and 0.75 up from the bottom is 0.25
    // down from the top, row 46.25.
    const juce::Point<float> ring (50.0f, 185.0f * 0.25f);
    graph.mouseDown (mouseEventOn (graph, ring, ring));
    dispatchMessages();
    EXPECT_EQ (ui->getBandSelector().selectedIndex, 3) << "a ring pick selects its row";

    // A message from the processor must not be taken for a new pick, so both the selector's row
    // and the graph's band have to survive it.
    eq.sendChangeMessage();
    dispatchMessages();
    EXPECT_EQ (ui->getBandSelector().selectedIndex, 3) << "processor messages only repaint";
    EXPECT_EQ (graph.selectedBand, &eq.getBand (3));
}

TEST_F (ParaEQControlsTest, Screenshot)
{
    eq.getBand (1).getEffectParameter (D::freqIndex).setNormalisedValue (0.45f, true, 0.0);
    eq.getBand (1).getEffectParameter (D::levelIndex).setUnitValue (9.0f);
    eq.getBand (3).getEffectParameter (D::levelIndex).setUnitValue (-6.0f);
    // The pick is set directly on both views, without a press, so the graph and the selector have
    // to be given matching values by hand.
    ui->getGraph().selectedBand = &eq.getBand (1);
    ui->getBandSelector().selectedIndex = 1;

    showWhilePlaying (*ui, eq, sampleRate, blockSize);
    auto& graph = ui->getGraph();
    // Rebuilt after the tones have played, so that the curve read below belongs to the settled
    // settings in the picture.
    graph.rebuildResponsePath();
    const auto shot = panelShot (*ui, sheet);
    saveArtifact (shot, "ParaEQControls-300x200");

    // The response is drawn in gold where the equaliser's own response puts it, across the
    // graph: at every tenth point of the curve where it runs flatly (not on the flanks of the
    // boosted band) and clear of the frame, a gold line crosses the column.
    const auto origin = graph.getPosition();
    std::vector<juce::Point<float>> curve;

    for (juce::Path::Iterator it (graph.getResponsePath()); it.next();)
        curve.emplace_back (it.x1, it.y1);

    int sampled = 0;

    for (size_t i = 10; i + 1 < curve.size(); i += 10)
    {
        // A change of more than 1 pixel over two columns counts as steep; the last 3 columns are
        // left to the frame.
        if (std::abs (curve[i + 1].y - curve[i - 1].y) > 1.0f || curve[i].x > (float) graph.getWidth() - 3.0f)
            continue;

        ++sampled;
        const auto at = origin + curve[i].roundToInt();
        EXPECT_GT (lineCoverage (shot, at, juce::Colours::goldenrod), 0.5f) << at.toString();
    }

    // Keeps the loop from passing by skipping its points. With 200 - 8 = 192 points, i runs from
    // 10 to 190, which is 19 candidates, and at least 16 of them must be tested.
    EXPECT_GT (sampled, 15);

    // The picked band's ring, in orange-red, round its frequency and level.
    auto& picked = eq.getBand (1);
    // The level proportion grows upwards and rows grow downwards, hence the `1.0f -`. Adding the
    // graph's position turns the result into panel coordinates.
    const auto ring = origin + juce::Point<float> ((float) graph.getWidth() * picked.ObjectWithParamArray::getParameter (0)->getProportion(),
                                                   (float) graph.getHeight() * (1.0f - picked.ObjectWithParamArray::getParameter (1)->getProportion()))
                                   .roundToInt();
    // Counts near-matches in a square of 21 × 21 pixels round the ring's centre, since a thin,
    // smoothed outline has few pixels of the exact colour.
    int ringPixels = 0;

    for (int y = ring.y - 10; y <= ring.y + 10; ++y)
        for (int x = ring.x - 10; x <= ring.x + 10; ++x)
            ringPixels += near (shot.getPixelAt (x, y), juce::Colours::orangered, 40) ? 1 : 0;

    EXPECT_GT (ringPixels, 10) << ring.toString();
}
