/*
 * Checks the Tolvex panel against a real processor: where its parts sit, what its mouse gestures
 * do to the parameters, and what the parameters do to the panel. Each test builds its panel in its
 * own body, after presetting the mode if the opening state matters. Gestures are mouse events
 * handed straight to the child components, and the results are read back from the processor. Where
 * the panel answers through change messages, the test runs the message loop before it looks.
 */
#include "effects/tolvex/TolvexProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/TextFitWalk.h"
#include "ui/effects/editors/TolvexUI.h"

namespace
{
    using P = TolvexProcessor::ParameterIndex;
    using R = juce::Rectangle<int>;

    // The processor is a member and each panel a local of its test, so a panel always goes before
    // the processor it was built on.
    class TolvexUITest  : public InstalledStyleSheet
    {
    protected:
        MidiParam& parameter (int index)      { return processor.getEffectParameter ((P) index); }

        TolvexProcessor processor;
    };
}

TEST_F (TolvexUITest, EnvelopeSideKnobColumnFilterSideAndMixStrip)
{
    TolvexUI panel (processor);
    EXPECT_EQ (panel.getBounds(), R (0, 0, 400, 250));
    ASSERT_EQ (panel.getNumSliders(), 20);

    EXPECT_EQ (panel.getEnvGraph().getBounds(), R (15, 0, 133, 166));
    EXPECT_EQ (panel.getSlider (2)->getBounds(), R (0, 0, 15, 166));

    // Sliders 9 to 13 stack without gaps: the last starts at 50 * 4 = 200 and ends at 250, the
    // panel's full height.
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ (panel.getSlider (9 + k)->getBounds(), R (152, 50 * k, 66, 50)) << k;
        EXPECT_TRUE (panel.getSlider (9 + k)->alwaysKnob);
    }

    EXPECT_EQ (panel.getModeButton().getBounds(), R (0, 170, 148, 15));
    EXPECT_EQ (panel.getAdsrGraph().getBounds(), R (0, 185, 148, 50));

    const char* names[] = { "A", "D", "S", "R" };

    // Four sliders of 37 pixels fill the graph's width exactly, 4 * 37 = 148.
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (panel.getSlider (3 + k)->getBounds(), R (37 * k, 235, 37, 15)) << k;
        EXPECT_EQ (panel.getSlider (3 + k)->getName(), names[k]);
    }

    // The filter side starts 4 pixels after the knob column, which ends at 152 + 66 = 218. Its
    // chart ends at 237 + 144 = 381, again 4 pixels short of the strip at 385.
    EXPECT_EQ (panel.getSlider (15)->getBounds(), R (222, 0, 15, 151));
    EXPECT_EQ (panel.getChart().getBounds(), R (237, 0, 144, 151));
    EXPECT_EQ (panel.getSlider (14)->getBounds(), R (237, 151, 144, 15));
    EXPECT_EQ (panel.getWaveGraph().getBounds(), R (237, 170, 144, 50));
    EXPECT_EQ (panel.getSlider (16)->getBounds(), R (237, 220, 144, 15));
    EXPECT_EQ (panel.getSlider (17)->getBounds(), R (222, 170, 15, 50));
    // These two halve the chart's width: 237 + 72 = 309, and 309 + 72 = 381.
    EXPECT_EQ (panel.getSlider (18)->getBounds(), R (237, 235, 72, 15));
    EXPECT_EQ (panel.getSlider (19)->getBounds(), R (309, 235, 72, 15));
    EXPECT_EQ (panel.getSlider (0)->getBounds(), R (385, 0, 15, 250));

    // These three count among the 20 sliders but get no place, so the other 17 are the ones laid
    // out.
    for (int unplaced : { 1, 7, 8 })
        EXPECT_TRUE (panel.getSlider (unplaced)->getBounds().isEmpty()) << unplaced;

    auto& mode = panel.getModeButton();
    EXPECT_EQ (mode.getTooltip(), "Mode\nCause the envelope to track constantly, or trigger full ADSR on crossing threshold");
    EXPECT_EQ (mode.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff008000));
    EXPECT_EQ (mode.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff0000ff));

    panel.setVisible (true);
    // The lower bound keeps the check from passing when next to no text was found.
    EXPECT_GE (expectEveryTextFits (panel, "the Tolvex panel"), 8);

    const auto shot = panel.createComponentSnapshot (panel.getLocalBounds());
    saveArtifact (shot, "TolvexUI");
    EXPECT_FALSE (isBlank (shot));
}

TEST_F (TolvexUITest, TrackModeOpensWithDecayAndSustainDisabledAndTheModeButtonEnablesThem)
{
    // The mode is set before the panel is built, because the test is about the state the panel
    // opens in.
    parameter (P::modeIndex).setUnitValue (0.0f);
    TolvexUI panel (processor);

    EXPECT_FALSE (panel.getSlider (P::decayIndex)->isEnabled());
    EXPECT_FALSE (panel.getSlider (P::sustainIndex)->isEnabled());
    EXPECT_TRUE (panel.getSlider (P::attackIndex)->isEnabled());

    auto& button = panel.getModeButton();
    // Close to the centre of the 148 by 15 button. The same point given twice makes a press that
    // does not move.
    const juce::Point<float> middle (70.0f, 7.0f);
    button.mouseDown (mouseEventOn (button, middle, middle));
    button.mouseUp (mouseEventOn (button, middle, middle));

    // The sliders hear of the enabling through the parameters' change messages.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (parameter (P::modeIndex).getUnitValue(), 1.0f);
    // The parameter's name changes with its value, so it is checked along with it.
    EXPECT_EQ (parameter (P::modeIndex).getName (100), "Trigger Mode");
    EXPECT_TRUE (panel.getSlider (P::decayIndex)->isEnabled());
    EXPECT_TRUE (panel.getSlider (P::sustainIndex)->isEnabled());
}

TEST_F (TolvexUITest, TheEnvelopeGraphSetsTheThresholdAndTheChartsPadBaseAndRes)
{
    TolvexUI panel (processor);

    auto& env = panel.getEnvGraph();
    // Taken before the press, since the test asks only that the threshold moves, not where to.
    const auto threshold = parameter (P::thresholdIndex).getProportion();
    const juce::Point<float> low (60.0f, 160.0f);
    env.mouseDown (mouseEventOn (env, low, low));
    env.mouseUp (mouseEventOn (env, low, low));
    EXPECT_NE (parameter (P::thresholdIndex).getProportion(), threshold);

    auto& chart = panel.getChart();
    // The x is the chart's width, 144, its right edge, and y is 0, so both proportions must come
    // out at exactly 1.
    const juce::Point<float> topRight ((float) chart.getWidth(), 0.0f);
    chart.mouseDown (mouseEventOn (chart, topRight, topRight));
    chart.mouseUp (mouseEventOn (chart, topRight, topRight));
    EXPECT_FLOAT_EQ (parameter (P::baseIndex).getProportion(), 1.0f);
    EXPECT_FLOAT_EQ (parameter (P::resIndex).getProportion(), 1.0f);
}

TEST_F (TolvexUITest, TheModeButtonKeepsItsGreenAndBlueThroughToggles)
{
    parameter (P::modeIndex).setUnitValue (0.0f);
    TolvexUI panel (processor);
    auto& button = panel.getModeButton();

    // Looks both colours up anew at each call, so every comparison sees the button as it is then.
    const auto colours = [&button]
    {
        return std::pair { button.findColour (juce::TextButton::buttonOnColourId),
                           button.findColour (juce::TextButton::buttonColourId) };
    };

    const std::pair expected { juce::Colour (0xff008000), juce::Colour (0xff0000ff) };
    EXPECT_EQ (colours(), expected);

    const juce::Point<float> middle (70.0f, 7.0f);

    // The values are the modes expected after each click: from 0 the first click gives 1, the
    // second 0 again.
    for (float mode : { 1.0f, 0.0f })
    {
        button.mouseDown (mouseEventOn (button, middle, middle));
        button.mouseUp (mouseEventOn (button, middle, middle));
        // The change messages have to be delivered before the colours are read, or a recolouring
        // they cause would go unnoticed.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        EXPECT_EQ (parameter (P::modeIndex).getUnitValue(), mode);
        EXPECT_EQ (colours(), expected) << "after the toggle to " << mode;
    }

    saveArtifact (panel.createComponentSnapshot (panel.getLocalBounds()), "TolvexUI-after-two-toggles");
}
