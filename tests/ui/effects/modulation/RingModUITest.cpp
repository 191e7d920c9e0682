/*
 * Checks the ring modulator's panel on a live processor: its layout, the three stage buttons with
 * their knob columns, the waveform box, and the scope used as a pad. A button click writes its
 * enable parameter and enables or disables the column at once. Parameters set from code reach the
 * panel through changeListenerCallback, which the tests call directly. The last test feeds the
 * scope's fifo and paints in turn, as playing audio would.
 */
#include "effects/ring_mod/RingModProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/RingModUI.h"
#include "ShownOnDesktop.h"

namespace
{
    using P = RingModProcessor::ParameterIndex;
    using R = juce::Rectangle<int>;

    class RingModUITest  : public InstalledStyleSheet
    {
    protected:
        MidiParam& parameter (int index)      { return *processor.ObjectWithParamArray::getParameter (index); }

        /** Enabled state of the three knobs after each switch, in parameter order. */
        std::vector<bool> knobsEnabled (RingModUI& panel)
        {
            std::vector<bool> enabled;

            // A stage takes four slots, its switch at 7, 11 or 15 and then three knobs, so the
            // knobs start at 8, 12 and 16. The nine flags come out in the order flanger, chorus,
            // filter.
            for (int first : { 8, 12, 16 })
                for (int k = 0; k < 3; ++k)
                    enabled.push_back (panel.getSlider (first + k)->isEnabled());

            return enabled;
        }

        // Flips the state and notifies synchronously, so the parameter and the knobs are up to
        // date when it returns.
        static void click (juce::Button& b)   { b.setToggleState (! b.getToggleState(), juce::sendNotificationSync); }

        RingModProcessor processor;
    };
}

TEST_F (RingModUITest, ScopeFadersGraphShapeSlidersSwitchesAndKnobColumns)
{
    RingModUI panel (processor);
    EXPECT_EQ (panel.getBounds(), R (0, 0, 620, 400));
    ASSERT_EQ (panel.getNumSliders(), 19);

    // The columns fill the width, 13 + 413 + 194 = 620, and the scope with the fader below it
    // fills the height, 387 + 13 = 400.
    EXPECT_EQ (panel.getSlider (1)->getBounds(), R (0, 0, 13, 387));
    EXPECT_EQ (panel.getScope().getBounds(), R (13, 0, 413, 387));
    // The fader keeps its 13 pixels, the least a slider has, and ends at the panel's edge.
    EXPECT_EQ (panel.getSlider (2)->getBounds(), R (13, 387, 413, 13));
    EXPECT_EQ (panel.getWaveGraph().getBounds(), R (426, 0, 194, 100));

    // Two columns share the 194 pixels under the graph, 97 each, with a gap of 4 between the rows.
    const R shapes[] = { { 426, 100, 97, 20 }, { 523, 100, 97, 20 }, { 426, 124, 97, 20 }, { 523, 124, 97, 20 } };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getSlider (3 + i)->getBounds(), shapes[i]) << 3 + i;

    const int columnX[] = { 430, 493, 556 };
    const juce::Colour colours[] = { juce::Colour (0xff8b0000), juce::Colour (0xff006400), juce::Colour (0xff00008b) };
    const char* texts[] = { "Flanger", "Chorus", "Filter" };
    const char* labels[] = { "Mix", "Freq", "Feedback", "Mix", "Freq", "Depth", "Mix", "Freq", "Res" };

    for (int stage = 0; stage < 3; ++stage)
    {
        auto& button = panel.getStageButton (stage);
        EXPECT_EQ (button.getBounds(), R (columnX[stage], 152, 63, 20));
        EXPECT_EQ (button.getButtonText(), texts[stage]);
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), colours[stage]);

        for (int k = 0; k < 3; ++k)
        {
            // Slider indices go up by four per stage and labels by three: the filter's second knob
            // is slider 4 × 2 + 8 + 1 = 17 and label 3 × 2 + 1 = 7, "Freq".
            auto* knob = panel.getSlider (4 * stage + 8 + k);
            // The first knob starts under the button, at 152 + 20 = 172, and the third ends at 172
            // + 3 × 76 = 400, the panel's lower edge.
            EXPECT_EQ (knob->getBounds(), R (columnX[stage], 172 + 76 * k, 63, 76));
            EXPECT_EQ (knob->getName(), labels[3 * stage + k]);
            EXPECT_TRUE (knob->alwaysKnob);
        }
    }

    // The three switches among these are shown as the stage buttons instead, so their sliders get
    // no place.
    for (int hidden : { 0, 7, 11, 15 })
        EXPECT_TRUE (panel.getSlider (hidden)->getBounds().isEmpty()) << hidden;
}

TEST_F (RingModUITest, SwitchesFollowTheEnableParametersAndEnableTheirColumns)
{
    // Set before the panel exists, so the checks that follow show what its constructor reads
    // without any change message.
    parameter (P::flangerEnableIndex).setUnitValue (0.0f);
    parameter (P::chorusEnableIndex).setUnitValue (1.0f);
    parameter (P::filterEnableIndex).setUnitValue (0.0f);

    RingModUI panel (processor);
    EXPECT_FALSE (panel.getStageButton (RingModUI::flangerStage).getToggleState());
    EXPECT_TRUE (panel.getStageButton (RingModUI::chorusStage).getToggleState());
    EXPECT_FALSE (panel.getStageButton (RingModUI::filterStage).getToggleState());
    EXPECT_EQ (knobsEnabled (panel), (std::vector<bool> { false, false, false, true, true, true, false, false, false }));

    auto& filter = panel.getStageButton (RingModUI::filterStage);
    // No callback is called by hand here: the click alone must write the parameter and enable the
    // filter's knobs, leaving the other columns as they were.
    click (filter);
    EXPECT_EQ (parameter (P::filterEnableIndex).getUnitValue(), 1.0f);
    EXPECT_EQ (knobsEnabled (panel), (std::vector<bool> { false, false, false, true, true, true, true, true, true }));

    click (filter);
    EXPECT_EQ (parameter (P::filterEnableIndex).getUnitValue(), 0.0f);
    EXPECT_EQ (knobsEnabled (panel), (std::vector<bool> { false, false, false, true, true, true, false, false, false }));

    // A change message re-reads all three.
    parameter (P::flangerEnableIndex).setUnitValue (1.0f);
    parameter (P::chorusEnableIndex).setUnitValue (0.0f);
    panel.changeListenerCallback (&processor);
    EXPECT_TRUE (panel.getStageButton (RingModUI::flangerStage).getToggleState());
    EXPECT_FALSE (panel.getStageButton (RingModUI::chorusStage).getToggleState());
    // The filter was switched off by the second click, so its three knobs stay disabled through
    // this refresh.
    EXPECT_EQ (knobsEnabled (panel), (std::vector<bool> { true, true, true, false, false, false, false, false, false }));
}

TEST_F (RingModUITest, AShapePickedInTheBoxBecomesTheCarriersAndStaysSelected)
{
    RingModUI panel (processor);
    auto& box = panel.getWaveGraph().waveformBox;
    // The next of four shapes, wrapping round, so it differs from the current one whichever that
    // is: 3 gives 0.
    const auto other = ((int) processor.carrier.lfo.waveType.get() + 1) % 4;

    box.setSelectedIndex (other);
    // The box is passed as the source, as its own change message would do, so the panel takes the
    // shape from the box.
    panel.changeListenerCallback (&box);
    EXPECT_EQ ((int) processor.carrier.lfo.waveType.get(), other);
    // The selection must survive the change and not fall back to the earlier shape.
    EXPECT_EQ (box.getSelectedIndex(), other);
}

TEST_F (RingModUITest, ADragOnTheScopeMovesBothFaders)
{
    RingModUI panel (processor);
    auto& scope = panel.getScope();
    auto& freq = *panel.getSlider (P::freqIndex)->getMidiParam();
    // Starts at 0, so the value near 0.73 checked below can come from the drag alone.
    freq.setNormalisedValue (0.0f, false, 0.0);
    const juce::Point<float> from (100.0f, 300.0f), to (300.0f, 100.0f);

    scope.mouseDown (mouseEventOn (scope, from, from));
    scope.mouseDrag (mouseEventOn (scope, to, from));
    scope.mouseUp (mouseEventOn (scope, to, from));

    // "Freq" snaps to its beat grid, so it lands near the drag's end rather than on it.
    EXPECT_NEAR (freq.getProportion(), 300.0f / 413.0f, 0.1f);
    // y counts from the bottom, so the drag's end at 100 gives 1 - 100 / 387, about 0.742. This
    // parameter isn't held to a grid, hence the tight tolerance.
    EXPECT_NEAR (panel.getSlider (P::mixIndex)->getMidiParam()->getProportion(), 1.0f - 100.0f / 387.0f, 1.0e-4f);
}

TEST_F (RingModUITest, APanelDeletedWhileItsTimersRunIgnoresLaterChangeMessages)
{
    {
        RingModUI panel (processor);
        // Three sources have a message pending when the panel is destroyed, and the waveform box
        // is destroyed along with it. Delivery in the loop below must not reach the dead panel.
        processor.sendChangeMessage();
        processor.carrier.sendChangeMessage();
        panel.getWaveGraph().waveformBox.sendChangeMessage();
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    processor.sendChangeMessage();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

TEST_F (RingModUITest, ScreenshotWithTheScopeRunning)
{
    parameter (P::chorusEnableIndex).setUnitValue (1.0f);
    RingModUI panel (processor);
    ShownOnDesktop shown (panel);
    auto& scope = panel.getScope();
    // Stopped so that no tick can paint between the loop's own writes and paints.
    scope.stopTimer();

    // A decaying spiral, fed as a modulated output would over a few paints.
    for (int paint = 0; paint < 30; ++paint)
    {
        float batch[200];

        // The phase runs on from batch to batch through paint * 200 + i, so the curve has no jumps
        // there. The amplitude falls from 0.9 to 0.9 × 0.42, about 0.38, at the last paint.
        for (int i = 0; i < 200; ++i)
            batch[i] = 0.9f * std::sin (0.05f * (float) (paint * 200 + i)) * (1.0f - 0.02f * (float) paint);

        processor.scopeFifo.write (batch, 200);
        // Painting after each write lets the scope take its 200 samples before the next batch
        // arrives.
        renderOf (scope);
    }

    // The snapshot paints the scope once more and needs waiting samples, since with fewer than 10
    // the scope draws nothing. The temporary vector lives until write returns, so its data pointer
    // stays valid.
    processor.scopeFifo.write (std::vector<float> (200, 0.6f).data(), 200);
    const auto shot = panel.createComponentSnapshot (panel.getLocalBounds());
    saveArtifact (shot, "RingModUI");
    EXPECT_FALSE (isBlank (shot));
}
