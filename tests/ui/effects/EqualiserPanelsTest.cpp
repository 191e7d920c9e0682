/*
 * Checks the panels of two equalisers: their layout, how the mouse sets the bars of the graphic
 * one, and what they look like while audio runs. Layout and mouse tests need only a processor and
 * its panel. The screenshot tests first give the processor a play head and prepare it, then show
 * the panel while it plays. They compare the shot with the panel of a second processor that gets
 * no audio, so that the spectrum is what differs. Band values are read back from the processor as
 * proportions from 0 to 1.
 */
#include "effects/graphic_eq/GraphicEQProcessor.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"
#include "ui/effects/editors/GraphicEQUI.h"
#include "ui/effects/editors/MultiBandEQ_UI.h"
#include "ui/effects/PanelShots.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    using M = MultiBandEQProcessor::ParameterIndex;

    using MultiBandEQ_UITest = InstalledStyleSheet;
}

TEST_F (MultiBandEQ_UITest, FourKnobsLowToHighUnderTheSpectrum)
{
    MultiBandEQProcessor eq;
    MultiBandEQ_UI ui (eq);

    EXPECT_EQ (ui.getName(), "Three Band EQ");
    EXPECT_EQ (ui.getBounds(), juce::Rectangle<int> (0, 0, 350, 100));
    EXPECT_EQ (ui.getSpectrumView().getBounds(), juce::Rectangle<int> (0, 0, 350, 60));
    EXPECT_GT (ui.getSpectrumView().getFade(), 0.0f) << "the trail stays";

    // The x positions are i * 350 / 4 rounded down: 0, 87.5, 175 and 262.5 become 0, 87, 175 and
    // 262. Each knob is 87 wide, so one pixel stays free after the second and the fourth.
    const struct { M index; const char* name; int x; } knobs[] {
        { M::lowIndex, "Low", 0 }, { M::midIndex, "Mid", 87 }, { M::midHiIndex, "Mid Hi", 175 }, { M::hiIndex, "Hi", 262 },
    };

    for (int i = 0; i < 4; ++i)
    {
        // Compares addresses, so the knob must hold this processor's own parameter and not one
        // with an equal value.
        EXPECT_EQ (ui.getKnob (i).getMidiParam(), &eq.getEffectParameter (knobs[i].index));
        EXPECT_EQ (ui.getKnob (i).getName(), knobs[i].name);
        EXPECT_EQ (ui.getKnob (i).getBounds(), juce::Rectangle<int> (knobs[i].x, 60, 87, 40)) << knobs[i].name;
    }
}

TEST_F (MultiBandEQ_UITest, Screenshot)
{
    MultiBandEQProcessor eq;
    eq.setPlayHead (&eq.shared->playHead);
    eq.prepareToPlay (sampleRate, blockSize);
    MultiBandEQ_UI ui (eq);

    showWhilePlaying (ui, eq, sampleRate, blockSize);
    const auto shot = panelShot (ui, sheet);
    saveArtifact (shot, "MultiBandEQ_UI-350x100");

    // The second processor is prepared in the same way but never plays, so its panel shows the
    // same knobs without tones.
    MultiBandEQProcessor silent;
    silent.setPlayHead (&silent.shared->playHead);
    silent.prepareToPlay (sampleRate, blockSize);
    MultiBandEQ_UI silentUi (silent);
    expectSpectrumOfTheTones (shot, panelShot (silentUi, sheet), ui.getSpectrumView().getBounds());
}

//==============================================================================
namespace
{
    /** A graphic equaliser and its panel at the default size. */
    class GraphicEQUITest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            // The style sheet has to be installed before the panel is built and must outlive it.
            // TearDown therefore runs the other way round.
            InstalledStyleSheet::SetUp();
            ui = std::make_unique<GraphicEQUI> (eq);
        }

        void TearDown() override
        {
            ui.reset();
            InstalledStyleSheet::TearDown();
        }

        // Proportion of the band's range: 0 at its minimum, 1 at its maximum.
        float band (int k) const            { return eq.getBandGain (k).getProportion(); }

        void press (juce::Point<float> at)  { ui->mouseDown (mouseEventOn (*ui, at, at)); }
        // The second point is where the button went down. It stays fixed, as the tests vary only
        // the current position.
        void drag (juce::Point<float> at)   { ui->mouseDrag (mouseEventOn (*ui, at, { 10.0f, 10.0f })); }

        // Declared before the panel, which refers to it, so it is also destroyed after it.
        GraphicEQProcessor eq;
        std::unique_ptr<GraphicEQUI> ui;
    };
}

TEST_F (GraphicEQUITest, OneBarPerBandOverASpectrumWithoutTrail)
{
    EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (0, 0, 450, 150));
    EXPECT_EQ (ui->getSpectrumView().getBounds(), juce::Rectangle<int> (4, 4, 442, 142));
    EXPECT_EQ (ui->getSpectrumView().getFade(), 0.0f);
    // Two sliders for mix and Q come on top of the 31 bands. Slider 2 is band 0 and slider 32 is
    // band 30.
    ASSERT_EQ (ui->getNumSliders(), 33);

    EXPECT_TRUE (ui->getSlider (GraphicEQProcessor::mixIndex)->getBounds().isEmpty());
    EXPECT_TRUE (ui->getSlider (GraphicEQProcessor::qIndex)->getBounds().isEmpty()) << "Q has no control";
    EXPECT_EQ (ui->getSlider (2)->getBounds(), juce::Rectangle<int> (4, 4, 14, 142));
    // The 31 bars share 442 pixels, about 14.26 each. Bar 30 starts at 4 + 30 * 14.26, which is
    // 431 after rounding down, and is 14 wide.
    EXPECT_EQ (ui->getSlider (32)->getBounds(), juce::Rectangle<int> (431, 4, 14, 142));
    EXPECT_EQ (ui->getSlider (2)->getNameLabel() == nullptr || ! ui->getSlider (2)->getNameLabel()->isVisible(), true);
}

TEST_F (GraphicEQUITest, PressesOnTheBordersAndDragsPastTheEdges)
{
    // The bars start at x = 4, so this press lies in the border and goes to the nearest bar. The
    // value is taken over the full panel height: 1 - 75 / 150 = 0.5.
    press ({ 1.0f, 75.0f });
    EXPECT_NEAR (band (0), 0.5f, 0.01f) << "left of the first bar";

    // The last bar ends before x = 446, and the press still counts for band 30. The value is 1 -
    // 30 / 150 = 0.8.
    press ({ 448.0f, 30.0f });
    EXPECT_NEAR (band (30), 0.8f, 0.01f) << "right of the last bar";

    // x = 225 lies over band 15, as (225 - 4) / 14.26 is about 15.5. Heights outside the panel are
    // held at 1 above and 0 below.
    drag ({ 225.0f, -40.0f });
    EXPECT_EQ (band (15), 1.0f);

    drag ({ 225.0f, 190.0f });
    EXPECT_EQ (band (15), 0.0f);
}

TEST_F (GraphicEQUITest, AStrokeAcrossTheBarsSetsEveryBarItCrosses)
{
    // All bands start from the same known value, so a band the stroke missed shows up as 0.5.
    for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
        eq.getBandGain (k).setNormalisedValue (0.5f, true, 0.0);

    // Two events far apart: every band between them is set on the way.
    press ({ 20.0f, 15.0f });
    drag ({ 400.0f, 15.0f });

    // By the width of the bars, x = 20 falls on band 1 and x = 400 on band 27. Both ends of the
    // stroke count, and y = 15 gives 1 - 15 / 150 = 0.9.
    for (int k = ui->bandAt (20.0f); k <= ui->bandAt (400.0f); ++k)
        EXPECT_NEAR (band (k), 0.9f, 0.01f) << k;

    EXPECT_NEAR (band (30), 0.5f, 0.01f) << "bands past the stroke stay";
}

TEST_F (GraphicEQUITest, ABarFillsFromItsValueToOnePixelAboveTheBottom)
{
    // columnTop takes a proportion and a height and returns the first filled row. A value that is
    // not a number is treated like the minimum, so the row is always usable.
    EXPECT_EQ (GraphicEQUI::EQSlider::columnTop (1.0f, 142), 0);
    EXPECT_EQ (GraphicEQUI::EQSlider::columnTop (0.0f, 142), 140) << "at its minimum one pixel high";
    EXPECT_EQ (GraphicEQUI::EQSlider::columnTop (std::nanf (""), 142), 140);

    // Slider 2 shows band 0, the one set on the next line. Column 7 is the middle of its 14
    // pixels.
    auto& bar = *ui->getSlider (2);
    eq.getBandGain (0).setNormalisedValue (1.0f, true, 0.0);
    const auto image = renderOf (bar);
    EXPECT_GT (image.getPixelAt (7, 1).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (7, 140).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (7, 141).getAlpha(), 0) << "the bottom row stays clear";
}

TEST_F (GraphicEQUITest, NarrowPanelsSetNothing)
{
    const auto before = band (0);
    // The borders take 4 pixels on each side, so a width of 8 leaves nothing for the bars. bandAt
    // then returns -1 and the press must not touch a band.
    ui->setSize (8, 150);
    press ({ 4.0f, 10.0f });
    EXPECT_EQ (band (0), before);
    EXPECT_EQ (ui->bandAt (4.0f), -1);
    // Only has to finish: painting must cope with bars that have no width.
    renderOf (*ui);
}

TEST_F (GraphicEQUITest, Screenshot)
{
    eq.setPlayHead (&eq.shared->playHead);
    eq.prepareToPlay (sampleRate, blockSize);

    for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
        eq.getBandGain (k).setNormalisedValue (0.55f + 0.4f * std::sin (0.3f * (float) k), true, 0.0);

    showWhilePlaying (*ui, eq, sampleRate, blockSize);
    const auto shot = panelShot (*ui, sheet);
    saveArtifact (shot, "GraphicEQUI-450x150");

    auto& spectrum = ui->getSpectrumView();
    GraphicEQProcessor silent;
    silent.setPlayHead (&silent.shared->playHead);
    silent.prepareToPlay (sampleRate, blockSize);

    // The silent panel gets the same gains. Otherwise the bars would differ too, and the
    // comparison would not be about the spectrum alone.
    for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
        silent.getBandGain (k).setNormalisedValue (eq.getBandGain (k).getProportion(), true, 0.0);

    GraphicEQUI silentUi (silent);
    expectSpectrumOfTheTones (shot, panelShot (silentUi, sheet), spectrum.getBounds());
    const auto withoutSpectrum = panelShotWithout (*ui, spectrum, sheet);

    // Each band's bar rises to its own value: over the bare box, the strongest edge across a
    // bar is its top.
    for (int i = 0; i < ui->getNumSliders(); ++i)
    {
        auto* bar = ui->getSlider (i);

        // Mix and Q have empty bounds and therefore no bar to look for.
        if (bar->getBounds().isEmpty())
            continue;

        const auto area = bar->getBounds();
        // columnTop counts from the top of the bar, so the bar's own y is added to get a row of
        // the panel shot.
        const auto top = area.getY() + GraphicEQUI::EQSlider::columnTop (bar->getMidiParam()->getProportion(), area.getHeight());
        // The search leaves out 2 pixels at the sides and 1 at the top and bottom, so that the
        // outline of the bar's area is not taken for its top.
        const auto edge = strongestHorizontalEdge (withoutSpectrum, { area.getX() + 2, area.getRight() - 2 },
                                                   { area.getY() + 1, area.getBottom() - 1 }, 6);
        EXPECT_NEAR (edge, top, 2) << "bar " << i;
    }
}
