/*
 * Checks the gate's panel in one test: its texts and cursor first, then the bounds of the step
 * editor and two knobs at two heights, and last a saved picture. The layout cases share one panel,
 * resized in place.
 */
#include "effects/chance_gate/GaterProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/GaterMachineUI.h"

using GaterMachineUITest = InstalledStyleSheet;

TEST_F (GaterMachineUITest, TheStepsFillTheUpperHalfAndTheKnobsWhatIsLeft)
{
    GaterProcessor gate;
    std::unique_ptr<juce::Component> made (gate.createPanel());
    auto* panel = dynamic_cast<GaterMachineUI*> (made.get());
    ASSERT_NE (panel, nullptr);

    EXPECT_EQ (panel->getTooltip(), "Vuriz Izavizo\nA simple Gater effect, used to stutter short portions of the audio");
    ASSERT_EQ (panel->getNumSliders(), 2);
    EXPECT_EQ (panel->getSlider (0)->getName(), "Attack");
    EXPECT_EQ (panel->getSlider (1)->getName(), "Release");
    EXPECT_EQ (panel->getSequenceEditor().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    struct Case { int height; juce::Rectangle<int> steps, first, second; };
    // The steps take half the height and the knobs are squares of that same half, placed 5 pixels
    // lower. At 150 that is 75 for the steps, then knobs of 75 × 75 from y = 80.
    const Case cases[] {
        { 200, { 0, 0, 250, 100 }, { 0, 105, 100, 100 }, { 100, 105, 100, 100 } },
        { 150, { 0, 0, 250, 75 }, { 0, 80, 75, 75 }, { 75, 80, 75, 75 } },
    };

    for (const auto& c : cases)
    {
        panel->setSize (250, c.height);
        EXPECT_EQ (panel->getSequenceEditor().getBounds(), c.steps) << c.height;
        EXPECT_EQ (panel->getSlider (0)->getBounds(), c.first) << c.height;
        EXPECT_EQ (panel->getSlider (1)->getBounds(), c.second) << c.height;
    }

    // The loop leaves the panel 150 high, so the size is set again before the picture.
    panel->setSize (250, 200);
    gate.chances.setProbability (4, 0.8f);
    gate.chances.setProbability (12, 0.4f);
    const auto shot = panel->createComponentSnapshot (panel->getLocalBounds());
    saveArtifact (shot, "GaterMachineUI");
    EXPECT_FALSE (isBlank (shot));
}
