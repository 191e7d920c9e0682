/*
 * Checks a panel that edits the automation of plug-in parameters: its layout, its placeholders
 * while nothing is selected, and the way the list's selection ties sliders, graph and shape
 * selector to one automator. A test hands over the processor with setPlugin, adds an automation
 * through the list and calls deliver so that the panel catches up before anything is read. From
 * then on mouse and shape changes reach the selected automator only. Deleting the processor has to
 * bring the placeholders back.
 */
#include "AutomationFixture.h"

#include "ui/params/AutomationControl.h"
#include "support/DrawnTextCheck.h"
#include "support/UserInput.h"

class AutomationControlTest  : public AutomationFixture
{
protected:
    /** Adds the automation of a parameter through the list and lets the panel bind to it. */
    ParameterAutomator& automate (int index)
    {
        // Menu results start at 1, since 0 stands for a menu closed without a choice.
        panel.getList().addMenuFinished (index + 1);
        deliver();
        // Needs setPlugin to have run first: the automator is dereferenced unchecked, and it
        // exists only once the list has added it.
        return *processor->param (index).getAutomator();
    }

    // Gives the slider's name only while its label is visible; a missing or hidden label gives an
    // empty string, so one comparison covers both the name and its visibility.
    static juce::String caption (VL_Slider& slider)
    {
        return slider.getNameLabel() != nullptr && slider.getNameLabel()->isVisible() ? slider.getName() : juce::String();
    }

    // As a member of the derived class the panel is destroyed before the fixture's processor.
    AutomationControl panel;
};

TEST_F (AutomationControlTest, LaysOutItsChildrenAndKeepsToTwoThirdsOfItsWidth)
{
    // The pieces join up: the range bar ends at 4 + 13 = 17, where the graph begins, and the graph
    // ends at 4 + 192 = 196, where the rate bar begins. Skew and phase split the 302 px of the
    // base slider into 151 each.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &panel.getGraph(),           { 17, 4, 288, 192 } },
        { &panel.getFrequencySlider(), { 17, 196, 288, 13 } },
        { &panel.getRangeSlider(),     { 4, 4, 13, 192 } },
        { &panel.getBaseSlider(),      { 4, 213, 302, 52 } },
        { &panel.getSkewSlider(),      { 4, 265, 151, 52 } },
        { &panel.getPhaseSlider(),     { 155, 265, 151, 52 } },
        { &panel.getList(),            { 309, 4, 303, 312 } },
    };

    EXPECT_EQ (panel.getLocalBounds(), juce::Rectangle<int> (0, 0, 620, 320));

    for (const auto& [child, bounds] : expected)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName();

    panel.setSize (620, 500);
    // Two thirds of 620 is about 413, and the panel settles slightly below that.
    EXPECT_EQ (panel.getHeight(), 409);

    // Too small to lay out (d or m below 30): the children stay where they were.
    for (const auto& size : { juce::Point<int> (66, 40), juce::Point<int> (200, 37) })
    {
        panel.setSize (size.x, size.y);
        // The height of 401 is left over from the last layout that went through: 409 less 4 px at
        // the top and bottom.
        EXPECT_EQ (panel.getList().getBounds(), juce::Rectangle<int> (309, 4, 303, 401)) << size.toString();
    }

    EXPECT_EQ (panel.getName(), "Automation");
    EXPECT_EQ (panel.getTooltip(), "Automation Control\nAutomate this parameter");
}

TEST_F (AutomationControlTest, AFreshPanelShowsItsPlaceholders)
{
    EXPECT_EQ (caption (panel.getBaseSlider()), "Value");
    EXPECT_EQ (caption (panel.getRangeSlider()), "%");
    EXPECT_EQ (caption (panel.getFrequencySlider()), "Freq");
    EXPECT_EQ (caption (panel.getSkewSlider()), "Skew");
    EXPECT_EQ (caption (panel.getPhaseSlider()), "Phase");
    EXPECT_EQ (panel.getGraph().getGenerator(), nullptr);
    EXPECT_TRUE (panel.getGraph().waveformBox.isVisible());
    EXPECT_EQ (panel.getList().getNumRows(), 0);

    struct Case { VL_Slider* slider; const char* name; float start, end; juce::String units; };
    // The degree sign takes two bytes in UTF-8, so it needs fromUTF8; a juce::String built from a
    // plain literal expects ASCII.
    const Case cases[] = {
        { &panel.getBaseSlider(),  "Base",  0.0f, 1.0f, "" },
        { &panel.getRangeSlider(), "Range", 0.0f, 100.0f, "%" },
        { &panel.getSkewSlider(),  "Skew", -100.0f, 100.0f, "%" },
        { &panel.getPhaseSlider(), "Phase", -180.0f, 180.0f, juce::String::fromUTF8 ("\xc2\xb0") },
    };

    for (const auto& c : cases)
    {
        auto* param = c.slider->getMidiParam();
        const auto& full = param->getValueObject()->getFullRange();
        // A placeholder's parameter name is not its caption: the slider captioned "Value" holds
        // "Base", and the one captioned "%" holds "Range".
        EXPECT_EQ (param->getName (10), c.name);
        EXPECT_EQ (full.start, c.start) << c.name;
        EXPECT_EQ (full.end, c.end) << c.name;
        EXPECT_EQ (param->getUnits(), c.units) << c.name;
    }

    // The rate placeholder: free in Hz, switched to measures on the note-length grid.
    auto* freq = panel.getFrequencySlider().getMidiParam()->getValueObject();
    EXPECT_EQ (freq->unquantisedMode.currentRange.start, 0.1f);
    EXPECT_EQ (freq->unquantisedMode.currentRange.end, 10.0f);
    EXPECT_TRUE (freq->isBeatMode());
    EXPECT_EQ (freq->getUnits(), "meas");
    EXPECT_FLOAT_EQ (freq->beatMode.fullRange.start, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (freq->beatMode.fullRange.end, 4.0f);
    // Half way along the bar means half a measure, while the arithmetic middle of 1/64 and 4 would
    // be about 2. The scale is therefore not linear and gives short lengths more room.
    EXPECT_NEAR (freq->beatMode.fullRange.convertFrom0to1 (0.5f), 0.5f, 1e-5f);

    // Skew and phase return to 0, the middle of their ranges.
    EXPECT_FLOAT_EQ (panel.getSkewSlider().getMidiParam()->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (panel.getPhaseSlider().getMidiParam()->getDefaultValue(), 0.5f);
}

TEST_F (AutomationControlTest, TheSlidersEditTheSelectedAutomation)
{
    panel.setPlugin (processor.get());
    auto& cutoff = automate (GroupedProcessor::cutoff);

    // The base slider edits the plug-in's parameter itself, while the other four edit settings of
    // its automator.
    EXPECT_EQ (panel.getBaseSlider().getMidiParam(), &processor->param (GroupedProcessor::cutoff));
    EXPECT_EQ (caption (panel.getBaseSlider()), "Cutoff");
    EXPECT_EQ (panel.getGraph().getGenerator(), &cutoff.getGenerator());

    // Storing the getter as a member pointer lets the same table be checked against a second
    // automator further down.
    struct Case { VL_Slider* slider; ParameterValueObject& (ParameterAutomator::*setting)() const noexcept; juce::Point<float> at; };
    const Case cases[] = {
        { &panel.getFrequencySlider(), &ParameterAutomator::getRate,  { 72.0f, 6.0f } },
        { &panel.getRangeSlider(),     &ParameterAutomator::getRange, { 6.0f, 48.0f } },
        { &panel.getSkewSlider(),      &ParameterAutomator::getSkew,  { 120.0f, 40.0f } },
        { &panel.getPhaseSlider(),     &ParameterAutomator::getPhase, { 30.0f, 40.0f } },
    };

    for (const auto& c : cases)
    {
        auto& setting = (cutoff.*c.setting)();
        EXPECT_EQ (c.slider->getMidiParam()->getValueObject(), &setting);

        const auto before = setting.getValue();
        c.slider->mouseDown (mouseEventOn (*c.slider, c.at, c.at));
        // The move goes 4 px right and 4 px up, so horizontal and vertical bars both see a change
        // along their own axis.
        c.slider->mouseDrag (mouseEventOn (*c.slider, c.at + juce::Point<float> (4.0f, -4.0f), c.at));
        c.slider->mouseUp (mouseEventOn (*c.slider, c.at, c.at));
        EXPECT_NE (setting.getValue(), before) << c.slider->getMidiParam()->getName (10);
    }

    // Another row moves all four sliders onto its automator.
    auto& rate = automate (GroupedProcessor::rate);
    // Rows keep the order in which they were added, so row 1 is the Rate automation.
    panel.getList().selectRow (1);
    deliver();

    for (const auto& c : cases)
        EXPECT_EQ (c.slider->getMidiParam()->getValueObject(), &(rate.*c.setting)());

    EXPECT_EQ (panel.getBaseSlider().getMidiParam(), &processor->param (GroupedProcessor::rate));
    EXPECT_EQ (caption (panel.getBaseSlider()), "Rate");
}

TEST_F (AutomationControlTest, TheShapeSelectorAndTheGraphActOnTheSelectionOnly)
{
    auto& graph = panel.getGraph();
    const auto pressGraph = [&graph] (juce::Point<float> at)
    {
        graph.mouseDown (mouseEventOn (graph, at, at));
        graph.mouseUp (mouseEventOn (graph, at, at));
    };

    // Unbound: the graph ignores the mouse and a shape changes nothing.
    panel.setPlugin (processor.get());
    // Remembers the placeholder's position, since an unbound press must leave it exactly there.
    const auto rangeBefore = panel.getRangeSlider().getMidiParam()->getProportion();
    pressGraph ({ 10.0f, 10.0f });
    EXPECT_EQ (panel.getRangeSlider().getMidiParam()->getProportion(), rangeBefore);
    graph.waveformBox.setSelectedIndex (2);
    deliver();

    auto& cutoff = automate (GroupedProcessor::cutoff);
    auto& res = automate (GroupedProcessor::res);
    // The shape picked while nothing was bound must not carry over, so a new automation still
    // starts as a sine.
    EXPECT_EQ ((int) cutoff.getGenerator().waveType.get(), (int) LfoShape::Sine);

    // Res is selected now: its shape changes, Cutoff's does not.
    graph.waveformBox.setSelectedIndex ((int) LfoShape::Square);
    deliver();
    EXPECT_EQ ((int) res.getGenerator().waveType.get(), (int) LfoShape::Square);
    EXPECT_EQ ((int) cutoff.getGenerator().waveType.get(), (int) LfoShape::Sine);

    // Bound, a press sets the rate across and the range up.
    pressGraph ({ graph.getWidth() * 0.25f, graph.getHeight() * 0.25f });
    // The rate snaps to the nearest note length.
    EXPECT_NEAR (panel.getFrequencySlider().getMidiParam()->getProportion(), 0.25f, 0.02f);
    // y grows downwards, so a press a quarter of the way down lies at three quarters of the
    // height: 75 on the 0 to 100 range.
    EXPECT_NEAR (res.getRange().getValue(), 75.0f, 1.0f);
}

TEST_F (AutomationControlTest, APlugInDeletedWhileBoundLeavesThePanelUnbound)
{
    panel.setPlugin (processor.get());
    automate (GroupedProcessor::depth);
    // Without a binding to begin with, the null check after the deletion would prove nothing.
    ASSERT_NE (panel.getGraph().getGenerator(), nullptr);

    // No deliver follows, so the paint below has to cope without any message having told the panel
    // about the deletion.
    processor.reset();

    // The panel lets go before it paints.
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    juce::Graphics g (image);
    panel.paint (g);

    EXPECT_EQ (panel.getGraph().getGenerator(), nullptr);
    EXPECT_FALSE (panel.getGraph().isPadBound());
    EXPECT_EQ (panel.getBaseSlider().getMidiParam()->getName (10), "Base");
    EXPECT_EQ (caption (panel.getBaseSlider()), "Value");
    // A fresh panel's rate placeholder has a value object; after the deletion none is left.
    EXPECT_EQ (panel.getFrequencySlider().getMidiParam()->getValueObject(), nullptr);

    // The direct paint call above drew the panel alone, while a snapshot draws its children too,
    // so each of them must manage without the processor.
    const auto shot = panel.createComponentSnapshot (panel.getLocalBounds());
    EXPECT_EQ (shot.getWidth(), 620);
}

TEST_F (AutomationControlTest, ScreenshotWithOneAutomation)
{
    panel.setPlugin (processor.get());
    automate (GroupedProcessor::cutoff);
    auto& generator = processor->param (GroupedProcessor::cutoff).getAutomator()->getGenerator();
    generator.setShape ((int) LfoShape::Triangle);
    // The shape was set on the generator behind the panel's back, so the panel has to be told to
    // read it again.
    panel.updateFromSelection();

    // Two periods of the wave, as running blocks would queue them for the graph.
    std::vector<float> wave (WaveGeneratorGraph::historyLength);

    for (size_t k = 0; k < wave.size(); ++k)
        wave[k] = generator.shapeValue (juce::MathConstants<float>::twoPi * 2.0f * (float) k / (float) wave.size());

    // The queue is filled before the window is shown, so the graph finds the samples while the
    // window runs for 400 ms.
    generator.displayQueue.write (wave.data(), (int) wave.size());

    juce::Component window;
    window.addAndMakeVisible (panel);
    window.setSize (panel.getWidth(), panel.getHeight());
    runWhileShown (window, 400);

    const auto shot = window.createComponentSnapshot (window.getLocalBounds());
    saveArtifact (shot, "AutomationControl");
    EXPECT_EQ (shot.getBounds(), juce::Rectangle<int> (0, 0, 620, 320));
}

TEST_F (AutomationControlTest, EveryBarIsNamedAndShowsItsValueWhileDragged)
{
    panel.setPlugin (processor.get());
    automate (GroupedProcessor::cutoff);
    ASSERT_TRUE (UserInput::showInWindow (panel, { 100, 100, 620, 320 }));

    // Collects the texts anew on each call, because a drag changes what is drawn.
    const auto textsShown = [this]
    {
        juce::StringArray shown;

        for (const auto& t : drawnTextsOf (panel))
            shown.add (t.text);

        return shown;
    };

    // The lower bound keeps the check from passing on a panel that draws hardly any text.
    EXPECT_GT (expectEveryDrawnTextReadable (panel, "the automation panel"), 5);

    for (auto* name : { "Skew", "Phase" })
        EXPECT_TRUE (textsShown().contains (name)) << name << " among " << textsShown().joinIntoString (" | ").toStdString();

    struct Drag { VL_Slider& slider; const char* unit; };
    const Drag drags[] = { { panel.getSkewSlider(), "%" }, { panel.getPhaseSlider(), "deg" } };

    for (const auto& d : drags)
    {
        SCOPED_TRACE (d.slider.getName());
        const auto centre = d.slider.getLocalBounds().getCentre();
        // The last argument leaves the button held, so the texts below are read in the middle of
        // the drag; release ends it at the same point.
        UserInput::drag (d.slider, centre, centre.translated (0, -20), false);

        const auto shown = textsShown();
        // A digit marks the value among the drawn texts. The list is kept in a variable because
        // both iterators must come from the same array.
        const auto value = std::find_if (shown.begin(), shown.end(), [] (const juce::String& t) { return t.containsAnyOf ("0123456789"); });
        EXPECT_NE (value, shown.end()) << "a value while dragged, among " << shown.joinIntoString (" | ").toStdString();
        EXPECT_GT (expectEveryDrawnTextReadable (panel, "the automation panel while dragging"), 5);
        UserInput::saveScreenshot (panel, "automation-panel-dragging-" + d.slider.getName());

        // Without this the first slider would still be held when the drag on the second begins.
        UserInput::release (d.slider, centre.translated (0, -20));
    }
}
