/*
 * Checks the bit crusher's panel on a live processor: where the controls lie, which sliders show a
 * name, and how the noise button and goniometer pad reach the parameters. Control runs both ways.
 * A toggle or press on a component must change a parameter, while a parameter set from code
 * reaches the button through changeListenerCallback, which the tests call by hand. Each panel is a
 * local built on the fixture's processor, so it is destroyed before the processor it refers to.
 */
#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/TextFitWalk.h"
#include "ui/effects/editors/BitCrusherUI.h"

namespace
{
    using P = BitCrusherProcessor::ParameterIndex;
    using R = juce::Rectangle<int>;

    class BitCrusherUITest  : public InstalledStyleSheet
    {
    protected:
        // The result of getParameter is dereferenced unchecked, so the index must be one that has
        // a parameter.
        MidiParam& parameter (int index)      { return *processor.ObjectWithParamArray::getParameter (index); }

        BitCrusherProcessor processor;
    };
}

TEST_F (BitCrusherUITest, LayoutAtItsDefaultSizeAndTheCaptionOnlyWhereItFits)
{
    BitCrusherUI panel (processor);
    EXPECT_EQ (panel.getBounds(), R (0, 0, 450, 250));
    ASSERT_EQ (panel.getNumSliders(), 15);

    // The middle columns add up: slider 14 ends at 78 + 15 = 93, where the goniometer starts, and
    // its 235 rows plus the 15 of slider 2 fill the height of 250.
    EXPECT_EQ (panel.getSlider (3)->getBounds(), R (0, 20, 83, 83));
    EXPECT_EQ (panel.getSlider (4)->getBounds(), R (0, 145, 83, 83));
    EXPECT_EQ (panel.getGoniometer().getBounds(), R (93, 0, 235, 235));
    EXPECT_EQ (panel.getSlider (14)->getBounds(), R (78, 0, 15, 235));
    EXPECT_EQ (panel.getSlider (2)->getBounds(), R (93, 235, 235, 15));
    EXPECT_EQ (panel.getNoiseButton().getBounds(), R (380, 0, 40, 25));
    EXPECT_EQ (panel.getFilterChart().getBounds(), R (353, 27, 67, 135));
    EXPECT_EQ (panel.getWaveGraph().getBounds(), R (353, 181, 67, 54));
    EXPECT_EQ (panel.getSlider (1)->getBounds(), R (430, 0, 20, 235));
    // Between the chart column's left edge at 353 and the noise button at 380 lie just 27 pixels,
    // and the caption is left out.
    EXPECT_TRUE (panel.captionArea().isEmpty());

    // These four exist and count towards the 15, but get an empty rectangle instead of a place.
    for (int hidden : { 0, 5, 6, 7 })
        EXPECT_TRUE (panel.getSlider (hidden)->getBounds().isEmpty()) << hidden;

    // The seven renamed sliders show their new names.
    const std::pair<int, const char*> labels[] = { { 4, "Rate Redux" }, { 9, "Res" }, { 8, "Freq" }, { 11, "%" },
                                                   { 10, "Freq" }, { 12, "Skew" }, { 13, "Phase" } };

    for (auto [index, label] : labels)
    {
        ASSERT_NE (panel.getSlider (index)->getNameLabel(), nullptr) << index;
        EXPECT_EQ (panel.getSlider (index)->getNameLabel()->getText(), label) << index;
    }

    // The three strips under the wave graph share its width: each name is whole on its bar.
    panel.setVisible (true);
    // The result is checked as well, so a walk that met fewer texts than the seven names would
    // fail.
    EXPECT_GE (expectEveryTextFits (panel, "the bit crusher's panel"), 7);
    EXPECT_EQ (panel.getSlider (13)->getShape(), VL_Slider::Shape::wide);
    saveArtifact (panel.createComponentSnapshot (panel.getLocalBounds()), "BitCrusherUI");

    // The 250 extra pixels go to the caption: 27 + 250 = 277, so its right edge moves from 380 to
    // 630.
    panel.setSize (700, 250);
    EXPECT_EQ (panel.captionArea(), R (353, 0, 277, 25));
    const auto wide = panel.createComponentSnapshot (panel.getLocalBounds());
    saveArtifact (wide, "BitCrusherUI-wide");
    // The point lies 7 pixels in from the caption's left edge and 3 down, so it samples the
    // caption's fill.
    EXPECT_EQ (wide.getPixelAt (360, 3), sheet.findColour (StyleSheet::schemePanelId));

    // Narrower than the chart column's left edge at 353: the caption must come out empty, and the
    // paint below must simply return.
    panel.setSize (40, 40);
    EXPECT_TRUE (panel.captionArea().isEmpty());
    panel.createComponentSnapshot (panel.getLocalBounds());
}

TEST_F (BitCrusherUITest, TheNoiseButtonMirrorsNoiseModeInItsOwnUnits)
{
    BitCrusherUI panel (processor);
    auto& button = panel.getNoiseButton();
    auto& mode = parameter (P::noiseModeIndex);

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (mode.getUnitValue(), 1.0f);

    // With sendNotificationSync the button's listeners run before setToggleState returns, so the
    // parameter can be read on the next line without running a message loop.
    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (mode.getUnitValue(), 0.0f);
    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (mode.getUnitValue(), 1.0f);

    mode.setUnitValue (0.0f);
    // Change messages are delivered asynchronously, so the callback is called directly in place of
    // waiting for one.
    panel.changeListenerCallback (&processor);
    EXPECT_FALSE (button.getToggleState());

    // Halfway between off and on. The test doesn't fix which way the parameter settles, just that
    // the button shows on for a unit value other than 0.
    mode.setNormalisedValue (0.5f, false, 0.0);
    panel.changeListenerCallback (&processor);
    EXPECT_EQ (button.getToggleState(), mode.getUnitValue() != 0.0f);
}

TEST_F (BitCrusherUITest, TheGoniometerPadDrivesNoiseAndSpread)
{
    BitCrusherUI panel (processor);
    auto& gonio = panel.getGoniometer();
    // The top-right corner is the pad's maximum on both axes: x grows to the right and y upwards,
    // so both proportions become 1.
    const juce::Point<float> corner ((float) gonio.getWidth(), 0.0f);

    gonio.mouseDown (mouseEventOn (gonio, corner, corner));
    gonio.mouseUp (mouseEventOn (gonio, corner, corner));
    EXPECT_FLOAT_EQ (parameter (P::noiseIndex).getProportion(), 1.0f);
    EXPECT_FLOAT_EQ (parameter (P::spreadIndex).getProportion(), 1.0f);
}

TEST_F (BitCrusherUITest, APanelDeletedWhileItsTimersRunIgnoresLaterChangeMessages)
{
    {
        BitCrusherUI panel (processor);
        // The message is still pending when the panel goes out of scope, so the loop below
        // delivers it with the panel gone. The test passes if nothing calls into the dead panel.
        processor.sendChangeMessage();
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    processor.sendChangeMessage();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

TEST_F (BitCrusherUITest, ExactlyTheSevenRenamedSlidersShowANameAndKeepShowingOnlyThose)
{
    BitCrusherUI panel (processor);
    panel.setVisible (true);

    const auto labelled = [&panel]
    {
        std::vector<int> shown;

        // Collected in index order, which the vector comparisons below depend on.
        for (int i = 0; i < panel.getNumSliders(); ++i)
            if (auto* label = panel.getSlider (i)->getNameLabel(); label != nullptr && label->isVisible())
                shown.push_back (i);

        return shown;
    };

    const std::vector<int> seven { 4, 8, 9, 10, 11, 12, 13 };
    EXPECT_EQ (labelled(), seven);

    // Hiding and showing a slider again, as a layout may, keeps the panel's choice.
    for (int i = 0; i < panel.getNumSliders(); ++i)
    {
        // A JUCE component acts on setVisible when the flag changes, so hiding first makes the
        // second call a real showing, which must not bring back a name the panel has switched off.
        panel.getSlider (i)->setVisible (false);
        panel.getSlider (i)->setVisible (true);
    }

    EXPECT_EQ (labelled(), seven);
    saveArtifact (panel.createComponentSnapshot (panel.getLocalBounds()), "BitCrusherUI-labels");
}
