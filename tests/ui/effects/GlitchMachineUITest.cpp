/*
 * Tests the glitch effect's panel against a processor that is prepared to play with a running
 * song. The fixture changes the sample rate and play head in the shared data, opens the panel, and
 * puts the shared data back afterwards. The tests then check layout, labels and parameter
 * bindings, that display names stay out of the saved state, and a picture taken after audio has
 * gone through the processor.
 */
#include "effects/zidorid/GlitchProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/GlitchMachineUI.h"

#include <cmath>

namespace
{
    using P = GlitchProcessor::ParameterIndex;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A Radide Zidorid on a device at 48 kHz, a song at 120 bpm in 4/4, and its panel. */
    class GlitchMachineUITest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            // The device setup is reached through the shared data, so its old rate is kept here
            // for TearDown to put back.
            savedRate = glitch.shared->deviceSetup.sampleRate;
            glitch.shared->deviceSetup.sampleRate = sampleRate;
            glitch.setPlayHead (&glitch.shared->playHead);
            glitch.prepareToPlay (sampleRate, blockSize);
            // The song is set before the panel is made, so the panel opens on a playing transport
            // at beat 0.
            setSong (glitch.shared->playHead, 120.0, 4, 0.0, true);
            made.reset (glitch.createPanel());
            panel = dynamic_cast<GlitchMachineUI*> (made.get());
            // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
            // the panel pointer without checking it. TearDown still runs.
            ASSERT_NE (panel, nullptr);
        }

        void TearDown() override
        {
            // The panel is deleted here, while the processor it was made from still exists and
            // before the base class takes down its own setup.
            made.reset();
            glitch.shared->deviceSetup.sampleRate = savedRate;
            glitch.shared->playHead.setPosition ({});
            InstalledStyleSheet::TearDown();
        }

        juce::Rectangle<int> slider (int index) const   { return panel->getSlider (index)->getBounds(); }

        GlitchProcessor glitch;
        std::unique_ptr<juce::Component> made;
        GlitchMachineUI* panel = nullptr;
        double savedRate = 0.0;
    };
}

TEST_F (GlitchMachineUITest, TheDefaultLayoutAndTheOneAPixelLower)
{
    struct Case
    {
        int height;
        juce::Rectangle<int> meter, viewer, steps, chart, lfo;
        int knobTop, knobHeight;
    };

    // One pixel less in height shows how each part rounds. At 300 the viewer's 46 and a gap of 4
    // put the steps at 50, and the knobs run from 216 to 300. At 299 the viewer is 45 high, the
    // steps start at 49, and the knobs run from 214 to 297.
    const Case cases[] {
        { 300, { 0, 0, 40, 201 }, { 44, 0, 421, 46 }, { 44, 50, 421, 150 }, { 481, 0, 195, 188 }, { 481, 204, 195, 80 }, 216, 84 },
        { 299, { 0, 0, 40, 200 }, { 44, 0, 421, 45 }, { 44, 49, 421, 149 }, { 481, 0, 195, 187 }, { 481, 203, 195, 80 }, 214, 83 },
    };

    const int grain[] { P::lengthIndex, P::repeatsIndex, P::decayIndex, P::panIndex };
    const int pitch[] { P::pitchChanceIndex, P::pitchShiftIndex, P::pitchRampIndex, P::reverseChanceIndex };
    // Each knob is 52 wide. The first group is packed without gaps and ends at 252, and the second
    // starts 4 pixels on at 256. Its steps are 52, 53 and 52, so one empty column lies between 360
    // and 361.
    const int grainX[] { 44, 96, 148, 200 }, pitchX[] { 256, 308, 361, 413 };

    for (const auto& c : cases)
    {
        panel->setSize (720, c.height);
        EXPECT_EQ (panel->getThruMeter().getBounds(), c.meter) << c.height;
        // The wet meter mirrors the thru meter at the right edge: 680 + 40 = 720.
        EXPECT_EQ (panel->getWetMeter().getBounds(), c.meter.withX (680)) << c.height;
        EXPECT_EQ (panel->getViewer().getBounds(), c.viewer) << c.height;
        EXPECT_EQ (panel->getSequenceEditor().getBounds(), c.steps) << c.height;
        EXPECT_EQ (panel->getFilterChart().getBounds(), c.chart) << c.height;
        EXPECT_EQ (panel->getLfoGraph().getBounds(), c.lfo) << c.height;

        for (int j = 0; j < 4; ++j)
        {
            EXPECT_EQ (slider (grain[j]), juce::Rectangle<int> (grainX[j], c.knobTop, 52, c.knobHeight)) << j;
            EXPECT_EQ (slider (pitch[j]), juce::Rectangle<int> (pitchX[j], c.knobTop, 52, c.knobHeight)) << j;
        }
    }

    // The strips under the graphs are placed 12 high; a slider keeps itself 13 high at least.
    panel->setSize (720, 300);
    EXPECT_EQ (slider (P::firstFilterIndex + 2), juce::Rectangle<int> (481, 188, 195, 13));
    EXPECT_EQ (slider (P::firstFilterIndex + 3), juce::Rectangle<int> (469, 0, 12, 188));
    // The two strips under the LFO graph share its width of 195 as 97 each. They meet at 578 and
    // end at 675, one pixel short of the graph's right edge.
    EXPECT_EQ (slider (P::firstFilterIndex + 4), juce::Rectangle<int> (481, 284, 97, 13));
    EXPECT_EQ (slider (P::firstFilterIndex + 6), juce::Rectangle<int> (578, 284, 97, 13));
    EXPECT_EQ (slider (P::firstFilterIndex + 5), juce::Rectangle<int> (469, 204, 12, 80));

    // The panel has sliders at these indices too, but gives them no area in its layout.
    for (const int hidden : { 0, 1, 2, 11, 12 })
        EXPECT_TRUE (slider (hidden).isEmpty()) << hidden;

    // Under 50 pixels either way nothing moves.
    panel->setSize (49, 300);
    EXPECT_EQ (panel->getSequenceEditor().getBounds(), juce::Rectangle<int> (44, 50, 421, 150));
    panel->setSize (720, 49);
    EXPECT_EQ (panel->getSequenceEditor().getBounds(), juce::Rectangle<int> (44, 50, 421, 150));
}

TEST_F (GlitchMachineUITest, LabelsFadersCursorAndTooltip)
{
    EXPECT_EQ (panel->getTooltip(), "Radide Zidorid\nA simple glitch effect, used to stutter short portions of the audio");
    EXPECT_EQ (panel->getSequenceEditor().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));

    const std::pair<int, const char*> labels[] {
        { P::pitchChanceIndex, "Chance" }, { P::pitchShiftIndex, "Amount" }, { P::pitchRampIndex, "Ramp" },
        { P::reverseChanceIndex, "Reverse" }, { P::dryIndex, "Thru" }, { P::wetIndex, "Wet" },
        { P::lengthIndex, "Length" }, { P::repeatsIndex, "Repeats" },
    };

    for (const auto& [index, text] : labels)
    {
        EXPECT_EQ (panel->getSlider (index)->getName(), text) << index;
        ASSERT_NE (panel->getSlider (index)->getNameLabel(), nullptr) << index;
    }

    EXPECT_TRUE (panel->getSlider (P::lengthIndex)->alwaysKnob);
    EXPECT_FALSE (panel->getSlider (P::firstFilterIndex + 2)->alwaysKnob);

    auto& thru = panel->getThruMeter();
    ASSERT_NE (thru.getSlider(), nullptr);
    EXPECT_EQ (thru.getName(), "Thru");
    EXPECT_EQ (thru.getSlider()->getName(), "Thru");
    // Comparing addresses proves that the slider inside the meter drives this processor's own
    // parameter, not one with the same name.
    EXPECT_EQ (thru.getSlider()->getMidiParam(), &glitch.getEffectParameter (P::dryIndex));
    EXPECT_FLOAT_EQ (thru.getMinDb(), -80.0f);
    EXPECT_FLOAT_EQ (thru.getMaxDb(), 0.0f);
    EXPECT_EQ (panel->getWetMeter().getSlider()->getMidiParam(), &glitch.getEffectParameter (P::wetIndex));
}

TEST_F (GlitchMachineUITest, OpeningThePanelRenamesOnlyForDisplay)
{
    // The fixture has already opened the panel, so the parameter answers to its display name here.
    EXPECT_EQ (glitch.getEffectParameter (P::dryIndex).getName (10), "Thru");

    glitch.getEffectParameter (P::dryIndex).setUnitValue (-12.0f);
    glitch.getEffectParameter (P::wetIndex).setUnitValue (-6.0f);

    juce::MemoryBlock state;
    glitch.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (xml, nullptr);
    const auto text = xml->toString();
    // The state must still be written under the parameter's own name, or a state saved with the
    // panel open would not match a processor whose panel was never opened.
    EXPECT_TRUE (text.contains ("Dry")) << text;
    EXPECT_FALSE (text.contains ("Thru"));

    // This processor has no panel, so the values have to come back through the names in the state
    // alone.
    GlitchProcessor fresh;
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (fresh.getEffectParameter (P::dryIndex).getUnitValue(), -12.0f, 0.01f);
    EXPECT_NEAR (fresh.getEffectParameter (P::wetIndex).getUnitValue(), -6.0f, 0.01f);
}

TEST_F (GlitchMachineUITest, ScreenshotWhileAGlitchPlays)
{
    // Steps 0, 3, 6, 9, 12 and 15 get chances that rise from 0.3 to 0.9. Step 4 is not among them,
    // so setting it to 1 below overwrites nothing.
    for (int step = 0; step < 16; step += 3)
        glitch.chances.setProbability (step, 0.3f + 0.04f * step);
    glitch.chances.setProbability (4, 1.0f);

    juce::MidiBuffer midi;
    const auto measure = glitch.shared->getSamplesPerMeasure();

    // A bar of four beats at 120 bpm and 48 kHz is 4 × 24000 = 96000 samples. The loop runs for a
    // bar and a quarter, 120000 samples, which takes 235 blocks.
    for (int done = 0; done < measure * 5 / 4; done += blockSize)
    {
        // The play head does not move on its own here, so each block sets it. Dividing by 24000
        // samples per beat turns the sample count into a position in beats.
        setSong (glitch.shared->playHead, 120.0, 4, done / 24000.0, true);
        juce::AudioBuffer<float> block (2, blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto t = done + i;
            // A sine of about 382 Hz whose level climbs from 0.2 to 0.9 and drops back every 12000
            // samples, half a beat, so that the signal has a visible shape.
            const auto v = (float) (std::sin (t * 0.05) * (0.2 + 0.7 * std::fmod (t / 12000.0, 1.0)));
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }

        glitch.processBlock (block, midi);
    }

    const auto shot = panel->createComponentSnapshot (panel->getLocalBounds());
    saveArtifact (shot, "GlitchMachineUI");
    EXPECT_FALSE (isBlank (shot));
}
