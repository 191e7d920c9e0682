/*
 * Builds the panels of the gain, vocoder, convolution and delay effects and checks where their
 * sliders and charts end up: at the default size, after a resize and after a change message from
 * the effect. Panels come either from the effect's `createPanel` or from their own constructor,
 * and the two can differ in size. Each effect is declared before its panel, so the panel is
 * destroyed first. The last test paints every panel and saves the pictures.
 */
#include "effects/delay/DelayProcessor.h"
#include "effects/gain/GainProcessor.h"
#include "effects/impulse_tester/ConvolutionProcessor.h"
#include "effects/vocoder/Vocoder.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/PanelShots.h"
#include "ui/effects/editors/DelayUI.h"
#include "ui/effects/editors/FIRImpulseFilterUI.h"
#include "ui/effects/editors/GainUI.h"
#include "ui/effects/editors/VocoderUI.h"

namespace
{
    using R = juce::Rectangle<int>;
    using PlainPanels = InstalledStyleSheet;

    /** The panel the effect's own `createPanel` gives, when it is a Panel. */
    template <typename Panel>
    std::unique_ptr<Panel> rackPanelOf (InternalEffect& effect)
    {
        // `Panel` can't be deduced from the argument, so callers name it. A panel of another type
        // gives null, which the tests rule out before they use the result.
        std::unique_ptr<juce::Component> panel (effect.createPanel());
        return std::unique_ptr<Panel> (dynamic_cast<Panel*> (panel.release()));
    }

    /** Indices of sliders that got bounds. */
    template <typename Panel>
    juce::Array<int> placedSliders (const Panel& panel)
    {
        juce::Array<int> placed;

        // A slider that was never given bounds is still 0 × 0, so empty bounds mark the ones the
        // layout leaves out.
        for (int i = 0; i < panel.getNumSliders(); ++i)
            if (! panel.getSlider (i)->getBounds().isEmpty())
                placed.add (i);

        return placed;
    }

    template <typename Panel>
    bool anySliderLabelled (const Panel& panel)
    {
        // A slider may have no name label at all, so the pointer is tested before its visibility.
        for (int i = 0; i < panel.getNumSliders(); ++i)
            if (auto* label = panel.getSlider (i)->getNameLabel(); label != nullptr && label->isVisible())
                return true;

        return false;
    }
}

TEST_F (PlainPanels, EachEffectGivesItsPanelAndOnlyTheShownSlidersArePlaced)
{
    GainProcessor gain;
    auto gainPanel = rackPanelOf<GainUI> (gain);
    ASSERT_NE (gainPanel, nullptr);
    EXPECT_EQ (gainPanel->getBounds(), R (0, 0, 150, 150));
    EXPECT_EQ (gainPanel->getSlider (0)->getBounds(), R (45, 45, 60, 60));
    gainPanel->setSize (91, 40);
    // The slider keeps its 60 pixels and is centred: (91 - 60) / 2 is cut to 15, and (40 - 60) / 2
    // = -10 lets it overhang the top and bottom.
    EXPECT_EQ (gainPanel->getSlider (0)->getBounds(), R (15, -10, 60, 60));

    Vocoder vocoder;
    // Built directly the panel is 800 × 400, while the one from `createPanel` is 400 × 200. The
    // slider has the same bounds in both, so its place does not depend on the panel's size.
    VocoderUI ownSize (vocoder);
    EXPECT_EQ (ownSize.getBounds(), R (0, 0, 800, 400));
    auto vocoderPanel = rackPanelOf<VocoderUI> (vocoder);
    ASSERT_NE (vocoderPanel, nullptr);
    EXPECT_EQ (vocoderPanel->getBounds(), R (0, 0, 400, 200));

    for (auto* panel : { &ownSize, vocoderPanel.get() })
    {
        ASSERT_EQ (panel->getNumSliders(), 2);
        EXPECT_EQ (panel->getSlider (Vocoder::pitchShiftIndex)->getBounds(), R (10, 10, 80, 80));
        EXPECT_EQ (placedSliders (*panel), juce::Array<int> ({ Vocoder::pitchShiftIndex }));
    }

    ConvolutionProcessor convolution;
    auto irPanel = rackPanelOf<FIRImpulseFilterUI> (convolution);
    ASSERT_NE (irPanel, nullptr);
    EXPECT_EQ (irPanel->getBounds(), R (0, 0, 300, 120));
    EXPECT_EQ (irPanel->getSlider (0)->getBounds(), R (10, 10, 20, 100));
    EXPECT_EQ (irPanel->getHistogram().getBounds(), R (10, 48, 280, 70));
    irPanel->setSize (500, 200);
    EXPECT_EQ (irPanel->getSlider (0)->getBounds(), R (10, 10, 20, 100));
    // The histogram follows the panel's size: 20 pixels narrower, 70 high and ending 2 above the
    // bottom, so its top moves from 120 - 72 = 48 to 200 - 72 = 128. The slider stays put.
    EXPECT_EQ (irPanel->getHistogram().getBounds(), R (10, 128, 480, 70));
    EXPECT_EQ (placedSliders (*irPanel), juce::Array<int> ({ 0 }));

    EXPECT_FALSE (anySliderLabelled (*gainPanel));
    EXPECT_FALSE (anySliderLabelled (*vocoderPanel));
}

TEST_F (PlainPanels, TheDelayLaysItsTapsOutInTwoColumnsWithTheFadersAtTheRight)
{
    DelayProcessor delay;
    auto panel = rackPanelOf<DelayUI> (delay);
    ASSERT_NE (panel, nullptr);
    ASSERT_EQ (panel->getNumSliders(), 21);
    EXPECT_EQ (panel->getBounds(), R (0, 0, 550, 250));
    EXPECT_FALSE (anySliderLabelled (*panel));

    const auto slider = [&] (int tap, DelayProcessor::TapParameter which)
    {
        // A tap's sliders sit at consecutive offsets from its base index, so base plus offset
        // finds the slider.
        return panel->getSlider (DelayProcessor::tapBase (tap) + which)->getBounds();
    };

    struct Cell { int tap; DelayProcessor::TapParameter which; R bounds; };
    // Each tap takes 250 pixels, split into two columns of 125. Two rows of 20 lie above the
    // filter chart and two below it, so at height 250 the lower rows start at 210 and 230.
    const Cell cells[] = {
        { 0, DelayProcessor::gainOffset,      { 0, 0, 125, 20 } },
        { 0, DelayProcessor::feedbackOffset,  { 125, 0, 125, 20 } },
        { 0, DelayProcessor::panOffset,       { 0, 20, 125, 20 } },
        { 0, DelayProcessor::timeOffset,      { 125, 20, 125, 20 } },
        { 0, DelayProcessor::freqOffset,      { 0, 210, 125, 20 } },
        { 0, DelayProcessor::resOffset,       { 125, 210, 125, 20 } },
        { 0, DelayProcessor::lfoFreqOffset,   { 0, 230, 125, 20 } },
        { 0, DelayProcessor::lfoAmountOffset, { 125, 230, 125, 20 } },
        { 1, DelayProcessor::gainOffset,      { 250, 0, 125, 20 } },
        { 1, DelayProcessor::timeOffset,      { 375, 20, 125, 20 } },
        { 1, DelayProcessor::freqOffset,      { 250, 210, 125, 20 } },
        { 1, DelayProcessor::lfoAmountOffset, { 375, 230, 125, 20 } },
    };

    for (const auto& cell : cells)
        EXPECT_EQ (slider (cell.tap, cell.which), cell.bounds) << cell.tap << " " << (int) cell.which;

    // Four rows of 20 leave 250 - 80 = 170 pixels for the chart.
    EXPECT_EQ (panel->getFilterChart (0)->getBounds(), R (0, 40, 250, 170));
    EXPECT_EQ (panel->getFilterChart (1)->getBounds(), R (250, 40, 250, 170));
    // The faders stand to the right of the 500 pixels the taps use. Their top and height match an
    // eighth and three quarters of 250, cut to whole pixels: 31 and 187.
    EXPECT_EQ (panel->getSlider (DelayProcessor::dryIndex)->getBounds(), R (505, 31, 20, 187));
    EXPECT_EQ (panel->getSlider (DelayProcessor::wetIndex)->getBounds(), R (525, 31, 20, 187));
    EXPECT_TRUE (panel->getFilterChart (0)->getTypeSelector().isVisible());

    // These sliders exist and count towards the 21, but the layout gives them no bounds.
    for (int hidden : { (int) DelayProcessor::enabledIndex, DelayProcessor::tapBase (0) + DelayProcessor::offsetOffset,
                        DelayProcessor::tapBase (1) + DelayProcessor::offsetOffset })
        EXPECT_TRUE (panel->getSlider (hidden)->getBounds().isEmpty()) << hidden;

    // In a low panel the rows shrink to 15 pixels and the chart takes the remaining 120 - 60 = 60.
    // Widths and columns stay as they were.
    panel->setSize (550, 120);
    EXPECT_EQ (slider (0, DelayProcessor::timeOffset), R (125, 15, 125, 15));
    EXPECT_EQ (panel->getFilterChart (1)->getBounds(), R (250, 30, 250, 60));
    EXPECT_EQ (slider (1, DelayProcessor::lfoAmountOffset), R (375, 105, 125, 15));
}

TEST_F (PlainPanels, TheDelayAndVocoderPanelsLayThemselvesOutAgainOnTheirEffectsChanges)
{
    DelayProcessor delay;
    DelayUI delayPanel (delay);
    Vocoder vocoder;
    VocoderUI vocoderPanel (vocoder);

    // Moves the sliders out of place first, so that finding them at their usual bounds shows that
    // the message caused a new layout. The messages are asynchronous, so nothing happens until the
    // loop runs.
    delayPanel.getSlider (DelayProcessor::wetIndex)->setBounds (0, 0, 1, 1);
    vocoderPanel.getSlider (Vocoder::pitchShiftIndex)->setBounds (0, 0, 1, 1);
    delay.sendChangeMessage();
    vocoder.sendChangeMessage();
    dispatchMessages();

    EXPECT_EQ (delayPanel.getSlider (DelayProcessor::wetIndex)->getBounds(), R (525, 31, 20, 187));
    EXPECT_EQ (vocoderPanel.getSlider (Vocoder::pitchShiftIndex)->getBounds(), R (10, 10, 80, 80));
}

TEST_F (PlainPanels, EachPanelLeavesAScreenshotAtItsDefaultSize)
{
    GainProcessor gain;
    GainUI gainPanel (gain);
    DelayProcessor delay;
    DelayUI delayPanel (delay);
    Vocoder vocoder;
    VocoderUI vocoderPanel (vocoder);
    ConvolutionProcessor convolution;
    FIRImpulseFilterUI irPanel (convolution);

    const std::pair<juce::Component*, const char*> panels[] = {
        { &gainPanel, "GainUI" }, { &delayPanel, "DelayUI" },
        { &vocoderPanel, "VocoderUI" }, { &irPanel, "FIRImpulseFilterUI" }
    };

    for (const auto& [panel, name] : panels)
    {
        // Gives timers and queued messages time to run while the panel is shown, before it is
        // painted into the picture.
        runWhileShown (*panel, 100);
        const auto shot = panelShot (*panel, sheet);
        EXPECT_TRUE (saveArtifact (shot, name).existsAsFile()) << name;
    }
}
