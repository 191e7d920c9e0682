/*
 * Tests the rack row of slot 0 through what it shows: its size, buttons, parameter sliders or
 * embedded panel, and how these follow the plug-in the slot hosts. A test loads a plug-in into the
 * slot, then either pumps messages so that the row catches up by itself or calls update()
 * directly. panelMaker decides whether an internal effect has a panel of its own, so tests set it
 * before the row has to show that effect. The last fixture adds a real desktop window, which the
 * keyboard tests need for focus.
 */
#include "RackFixture.h"

#include "ui/host/EffectRowUI.h"
#include "ui/online/PresetBrowserLayout.h"
#include "ui/presets/PresetSavePanel.h"
#include "ui/widgets/CollapsingRowUI.h"
#include "ui/windows/Screen.h"
#include "ui/windows/SettingsWindow.h"

#include <optional>

namespace
{
    /** A panel of an internal effect's own, with a text field. */
    struct OwnPanel  : public juce::Component
    {
        // The size matters to the tests: a row that embeds this panel is expected at 420 by 220,
        // which is 20 more each way.
        OwnPanel()
        {
            addAndMakeVisible (field);
            field.setBounds (10, 10, 100, 20);
            setSize (400, 200);
        }

        // Gives the key tests something inside the panel that can take the keyboard focus from the
        // row.
        juce::TextEditor field;
    };

    /** An own panel that notes, when it goes, whether the plug-in it was made for is still the
        one its slot hosts.
    */
    struct WatchingPanel  : public OwnPanel
    {
        // The slot must already host the plug-in when the panel is made, as its pointer is noted
        // here for the comparison at the end. Both references have to outlive the panel, because
        // the destructor uses them.
        WatchingPanel (PluginReferencer& watchedSlot, std::optional<bool>& wentFirstFlag)
            : slot (watchedSlot), shown (watchedSlot.getNode()->getPlugin()), wentFirst (wentFirstFlag) {}

        // Compares pointers only. The result is true if the panel goes while its plug-in is still
        // hosted, and false if the slot has already let it go or taken another.
        ~WatchingPanel() override       { wentFirst = slot.getNode()->getPlugin() == shown; }

        PluginReferencer& slot;
        const juce::AudioProcessor* shown;
        // Stays empty until the panel is destroyed, so a panel that never went can be told from
        // one that went too late.
        std::optional<bool>& wentFirst;
    };

    juce::KeyPress key (int code, juce::ModifierKeys mods = {})     { return juce::KeyPress (code, mods, 0); }

    /** An internal effect with as many parameters as asked and no panel of its own. */
    struct ManyParameters  : public InternalEffect
    {
        // The index in the names, many0, many1 and so on, keeps the parameters distinct.
        explicit ManyParameters (int count)  : InternalEffect ("Many", 997)
        {
            for (int i = 0; i < count; ++i)
                addParameter (std::make_unique<MidiParam> ("many" + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f)));
        }

        void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    };

}

// The row is a member of this class, so it is destroyed before anything the base fixture holds. It
// is kept by pointer so that a test can also delete it midway.
class Rows  : public RackFixture
{
protected:
    /** A row on slot 0, expanded to the size given. */
    EffectRowUI& rowOf (int width, int height)
    {
        // The new row is built before the assignment deletes the previous one, and a reference
        // returned by an earlier call dangles from then on.
        row = std::make_unique<EffectRowUI> (chain.getSlot (0));
        row->setSize (width, height);
        return *row;
    }

    std::unique_ptr<EffectRowUI> row;
};

TEST_F (Rows, ANewRowIsACollapsedStripThatAClickExpandsAndTheLeftEdgeCollapses)
{
    // This test needs a strip around the row, so it adds its own row there in place of using
    // rowOf().
    CollapsingRowUI strip;
    auto& added = strip.addControl (std::make_unique<EffectRowUI> (chain.getSlot (0)));
    auto& row = dynamic_cast<EffectRowUI&> (added);

    EXPECT_EQ (row.getLocalBounds(), juce::Rectangle<int> (0, 0, 20, 150));
    EXPECT_FALSE (row.getLoadButton().isVisible());
    EXPECT_FALSE (row.getViewButton().isVisible());
    EXPECT_EQ (row.getTooltip(), "Effect Control\nAdd an effect here");
    EXPECT_EQ (row.getEnableButton()->getBounds(), juce::Rectangle<int> (2, 2, 16, 16));
    // Centred in the 20 pixel strip: 5 + 10 + 5.
    EXPECT_EQ (row.getMeter().getBounds(), juce::Rectangle<int> (5, 100, 10, 40));

    // A press that moved 15 pixels or more is no click.
    row.mouseUp (mouseEventOn (row, { 10.0f, 40.0f }, { 10.0f, 56.0f }));
    // The press above moved 16 pixels. The wait leaves time for an animation that should not have
    // started to show in the width.
    pumpMessages (150);
    EXPECT_EQ (row.getWidth(), 20);

    // Moves 2 pixels across and 5 down, well under the 15 that rule out a click.
    row.mouseUp (mouseEventOn (row, { 10.0f, 40.0f }, { 12.0f, 45.0f }));
    EXPECT_TRUE (row.isAnimating());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! row.isAnimating(); }, 300));
    EXPECT_EQ (row.getWidth(), 250);
    EXPECT_TRUE (row.getLoadButton().isVisible());
    // Centred across the expanded row: 110 + 30 / 2 = 125, half of 250.
    EXPECT_EQ (row.getLoadButton().getBounds(), juce::Rectangle<int> (110, 58, 30, 30));

    // The right of an expanded row is no collapsing place; its left strip is.
    row.mouseUp (mouseEventOn (row, { 100.0f, 40.0f }, { 100.0f, 40.0f }));
    pumpMessages (150);
    EXPECT_EQ (row.getWidth(), 250);

    row.mouseUp (mouseEventOn (row, { 10.0f, 40.0f }, { 10.0f, 40.0f }));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! row.isAnimating(); }, 300));
    EXPECT_EQ (row.getWidth(), 20);
}

TEST_F (Rows, TheButtonsCarryTheirTooltipsAndTheEnableButtonIsGold)
{
    auto& r = rowOf (250, 150);
    EXPECT_EQ (r.getLoadButton().getTooltip(), "Load\nLoad a sample, or manage the library");
    EXPECT_EQ (r.getViewButton().getTooltip(), "View Plugin\nView the UI");
    EXPECT_EQ (r.getAutomationButton().getTooltip(), "Automation Control");
    EXPECT_EQ (r.getSaveButton().getTooltip(), "save preset");
    EXPECT_EQ (r.getBrowseButton().getTooltip(), "browse presets");
    EXPECT_EQ (r.getEnableButton()->getName(), "enable");
    EXPECT_EQ (r.getEnableButton()->findColour (juce::TextButton::buttonColourId), juce::Colour (0xffdaa520));
    // The same gold as the normal colour, at about three quarters opacity (0xbf of 0xff).
    EXPECT_EQ (r.getEnableButton()->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xbfdaa520));
    // The meter keeps its distance of 15 pixels from the right edge: 250 - 15 = 235 here, and 20 -
    // 15 = 5 in the collapsed row.
    EXPECT_EQ (r.getMeter().getBounds(), juce::Rectangle<int> (235, 100, 10, 40));
    EXPECT_EQ (r.getMeter().getSlider()->getMidiParam(), chain.getSlot (0)->getNode()->volumeParam.get());
    saveArtifact (snapshotOf (r), "effect-row-empty");

    auto copy = r.createCopy();
    auto* copiedRow = dynamic_cast<EffectRowUI*> (copy.get());
    ASSERT_NE (copiedRow, nullptr);
    // The addresses are compared: the copy must work on the very same slot, not on one like it.
    EXPECT_EQ (&copiedRow->getSlot(), &r.getSlot());
}

TEST_F (Rows, AnInstrumentsRowRunsFromThePanelColourToADarkerOne)
{
    // The painting function takes a component and reads its colours, so a plain one with two known
    // colours will do, without a row or a plug-in.
    juce::Component c;
    c.setSize (300, 150);
    c.setColour (StyleSheet::schemePanelId, juce::Colour (0xff6080a0));
    c.setColour (StyleSheet::schemeOutlineId, juce::Colours::white);

    juce::Image image (juce::Image::ARGB, 300, 150, true);
    juce::Graphics g (image);
    PluginRow::paintGradientPanel (g, c);

    // Both samples lie five pixels in from their edge, clear of the outline, at half height where
    // the rounded corners do not reach.
    const auto left = image.getPixelAt (5, 75), right = image.getPixelAt (294, 75);
    EXPECT_NEAR (left.getBrightness(), juce::Colour (0xff6080a0).getBrightness(), 0.02f);
    // The panel colour's brightness is 0xa0 / 0xff, about 0.63, so the right end should be near
    // 0.47.
    EXPECT_NEAR (right.getBrightness(), 0.75f * left.getBrightness(), 0.03f);
    // Rounded corners, and the outline colour along the edge.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 64);
    EXPECT_GT (image.getPixelAt (150, 0).getBrightness(), left.getBrightness() + 0.1f);
}

TEST_F (Rows, AnExternalPluginGetsAtMostTwoRowsOfSlidersOnItsParameters)
{
    auto& slot = *chain.getSlot (0);
    ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::twelveName)));
    auto& r = rowOf (300, 150);
    r.update();

    std::vector<juce::Rectangle<int>> shown;
    const auto& parameters = slot.getNode()->getPlugin()->getParameters();

    for (int i = 0; i < r.getParamSliders().size(); ++i)
    {
        auto* slider = r.getParamSliders()[i];
        ASSERT_TRUE (slider->isVisible()) << i;
        shown.push_back (slider->getBounds());
        EXPECT_EQ (slider->getName(), parameters[i]->getName (10)) << i;
        EXPECT_EQ (slider->getMidiParam(), slot.getNode()->getParameter (i)) << i;
    }

    // Two rows of five, in the order of the parameters, so the last two of the twelve get no
    // slider. The cells are 50 apart except the fifth, which starts at 230 and ends at 275 in the
    // 300 pixel row.
    std::vector<juce::Rectangle<int>> expected;

    for (const auto y : { 35, 95 })
        for (const auto x : { 25, 75, 125, 175, 230 })
            expected.emplace_back (x, y, 45, 35);

    EXPECT_EQ (parameters.size(), 12);
    EXPECT_EQ (shown, expected);
    EXPECT_TRUE (r.getLoadButton().getToggleState());
    // With a plug-in loaded the button leaves the middle for the top right corner: 283 + 15 = 298,
    // two pixels from the edge, with the view button directly to its left.
    EXPECT_EQ (r.getLoadButton().getBounds(), juce::Rectangle<int> (283, 2, 15, 15));
    EXPECT_EQ (r.getViewButton().getBounds(), juce::Rectangle<int> (268, 2, 15, 15));
    EXPECT_FALSE (r.getAutomationButton().isVisible());
    EXPECT_EQ (r.getName(), TestPluginFolder::twelveName);
    EXPECT_EQ (r.getComponentID(), "Effect0");
    saveArtifact (snapshotOf (r), "effect-row-external");

    // Rows too low or too narrow for a cell show no slider and divide by nothing.
    for (const auto& size : { juce::Point<int> (300, 51), juce::Point<int> (300, 40), juce::Point<int> (55, 150) })
    {
        r.setSize (size.x, size.y);

        // Sliders may still exist here; what counts is that none is visible.
        for (auto* slider : r.getParamSliders())
            EXPECT_FALSE (slider->isVisible()) << size.toString();
    }
}

TEST_F (Rows, AnInternalPluginsOwnPanelSizesTheRowAndTheAutomationWidensIt)
{
    // Set before the load, because the row gets its panel from this once the effect is there.
    panelMaker = [] { return new OwnPanel(); };
    auto& slot = *chain.getSlot (0);
    // Starts at the collapsed width, so the growth checked below is the embedded panel's doing.
    auto& r = rowOf (20, 150);
    ASSERT_TRUE (load (slot, internalType ("Gain")));
    pumpMessages (20);

    ASSERT_NE (dynamic_cast<OwnPanel*> (r.getEmbeddedPanel()), nullptr);
    EXPECT_TRUE (EffectRowUI::getRowsWithPanels().contains (&r));
    EXPECT_EQ (r.getLocalBounds(), juce::Rectangle<int> (0, 0, 420, 220));
    EXPECT_EQ (r.getExpandedWidth(), 420);
    EXPECT_EQ (r.getEmbeddedPanel()->getBounds(), juce::Rectangle<int> (20, 22, 380, 190));
    // The smallest size is seven tenths of the panel's own 400 by 200.
    EXPECT_EQ (r.getConstrainer().getMinimumWidth(), 280);
    EXPECT_EQ (r.getConstrainer().getMinimumHeight(), 140);
    EXPECT_EQ (r.getConstrainer().getMaximumWidth(), 800);
    EXPECT_EQ (r.getConstrainer().getMaximumHeight(), 800);
    EXPECT_TRUE (r.getPresets().isVisible());
    // The box and its two buttons stand edge to edge: 160 + 100 = 260, and 260 + 17 = 277.
    EXPECT_EQ (r.getPresets().getBounds(), juce::Rectangle<int> (160, 3, 100, 17));
    EXPECT_EQ (r.getSaveButton().getBounds(), juce::Rectangle<int> (260, 3, 17, 17));
    EXPECT_EQ (r.getBrowseButton().getBounds(), juce::Rectangle<int> (277, 3, 17, 17));
    EXPECT_TRUE (r.getAutomationButton().isVisible());
    saveArtifact (snapshotOf (r), "effect-row-internal");

    // triggerClick() only posts the click, so it takes effect when the messages are pumped.
    r.getAutomationButton().triggerClick();
    pumpMessages (20);
    // 420 plus the 250 of the automation panel.
    EXPECT_EQ (r.getWidth(), 670);
    // The panel keeps its own proportions within the height it is given.
    EXPECT_EQ (r.getAutomation().getBounds().withHeight (0), juce::Rectangle<int> (403, 20, 250, 0));
    // The height was left out of the comparison above and is only bounded here, by the 190 of the
    // embedded panel.
    EXPECT_LE (r.getAutomation().getHeight(), 190);
    saveArtifact (snapshotOf (r), "effect-row-automation");

    r.getAutomationButton().triggerClick();
    pumpMessages (20);
    EXPECT_EQ (r.getWidth(), 420);
    EXPECT_EQ (r.getAutomation().getWidth(), 0);
}

TEST_F (Rows, TheGraphicEqualisersBoxFillsItsPlaceInTheRow)
{
    // Brings in the effects' real panels, as this test is about how one of them is drawn.
    installEffectPanels();
    auto& slot = *chain.getSlot (0);
    auto& r = rowOf (20, 150);
    ASSERT_TRUE (load (slot, internalType ("Graphic Equalizer")));
    pumpMessages (20);

    auto* panel = r.getEmbeddedPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getPosition(), juce::Point<int> (20, 22));

    // The box starts at the panel's own edge: in the border left of the bars, between the rim
    // and the spectrum, the row's picture shows the box's dark fill, not the row behind it.
    const auto shot = snapshotOf (r);
    saveArtifact (shot, "graphic-eq-in-rack-row");
    // The two samples lie three pixels either side of the panel's left edge at x = 20, that is at
    // 23 and 17, halfway down.
    const auto y = panel->getBounds().getCentreY();
    const auto inside = shot.getPixelAt (panel->getX() + 3, y);
    const auto behind = shot.getPixelAt (panel->getX() - 3, y);
    // The margin of 0.1 asks for a clear step in brightness, so a slight shade difference does not
    // pass as the box's fill.
    EXPECT_LT (inside.getBrightness() + 0.1f, behind.getBrightness()) << inside.toString() << " " << behind.toString();
}

TEST_F (Rows, AnInternalPluginWithoutAPanelGetsTheSliderGrid)
{
    // The same Gain as in the panel test, but with no panelMaker set, which is what leads to the
    // slider grid.
    auto& slot = *chain.getSlot (0);
    ASSERT_TRUE (load (slot, internalType ("Gain")));
    auto& r = rowOf (300, 150);
    r.update();

    EXPECT_EQ (r.getEmbeddedPanel(), nullptr);
    EXPECT_FALSE (EffectRowUI::getRowsWithPanels().contains (&r));
    // An assertion, because the lines after it index the first slider.
    ASSERT_FALSE (r.getParamSliders().isEmpty());
    EXPECT_TRUE (r.getParamSliders()[0]->isVisible());
    EXPECT_EQ (r.getParamSliders()[0]->getMidiParam(), slot.getNode()->getParameter (0));
}

TEST_F (Rows, UnloadingOrReplacingThePluginEmptiesItsRowsButAReplacementKeepsTheNewChoice)
{
    panelMaker = [] { return new OwnPanel(); };
    auto& slot = *chain.getSlot (0);
    ASSERT_TRUE (load (slot, internalType ("Gain")));
    auto& r = rowOf (420, 220);
    r.update();
    ASSERT_NE (r.getEmbeddedPanel(), nullptr);

    // Another internal effect in the same slot: the row shows it, the slot keeps it.
    std::optional<bool> panelWentFirst;
    // Replaced before the load, so that Reverb gets the watching panel while Gain's plain one
    // goes.
    panelMaker = [&] { return new WatchingPanel (slot, panelWentFirst); };
    ASSERT_TRUE (load (slot, internalType ("Reverb")));
    pumpMessages (50);
    // Letting Gain go must not clear the choice that has just replaced it.
    EXPECT_EQ (slot.getWanted().name, "Reverb");
    ASSERT_NE (dynamic_cast<WatchingPanel*> (r.getEmbeddedPanel()), nullptr);
    EXPECT_EQ (r.getName(), "Reverb");

    // An external plug-in in its place: the internal one's panel goes before the plug-in does.
    ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::gainName)));
    // Looked at right after the load, without further pumping: the panel has to be gone by then,
    // and to have gone first.
    EXPECT_EQ (panelWentFirst, std::optional<bool> (true));
    EXPECT_EQ (r.getEmbeddedPanel(), nullptr);
    EXPECT_FALSE (EffectRowUI::getRowsWithPanels().contains (&r));
    EXPECT_EQ (slot.getWanted().name, TestPluginFolder::gainName);
    ASSERT_TRUE (load (slot, internalType ("Reverb")));
    r.update();
    ASSERT_NE (r.getEmbeddedPanel(), nullptr);

    // The node letting its plug-in go empties the row and the slot's choice.
    slot.getNode()->unloadPlugin();
    // No messages are pumped since the unload, so the row must have emptied itself within that
    // call.
    EXPECT_EQ (r.getEmbeddedPanel(), nullptr);
    EXPECT_FALSE (EffectRowUI::getRowsWithPanels().contains (&r));
    EXPECT_FALSE (r.getLoadButton().getToggleState());
    EXPECT_TRUE (slot.getWanted().name.isEmpty());
    pumpMessages (50);
    EXPECT_FALSE (r.getPresets().isVisible());
    // After the messages have run, no second unload may be left waiting that could hit the next
    // plug-in.
    EXPECT_FALSE (slot.isUnloadPending());

    // A row that goes leaves no trace in the list.
    ASSERT_TRUE (load (slot, internalType ("Gain")));
    r.update();
    ASSERT_TRUE (EffectRowUI::getRowsWithPanels().contains (&r));
    // Also destroys the last watching panel while the flag it writes to still exists.
    row.reset();
    EXPECT_TRUE (EffectRowUI::getRowsWithPanels().isEmpty());
}

TEST_F (Rows, APluginThatFailsToLoadLeavesTheRowEmpty)
{
    auto& slot = *chain.getSlot (0);
    // Cleared before the load that is meant to fail, so that the node has no error display to
    // call.
    slot.getNode()->showLoadError = nullptr;
    // The description is taken while the plug-in is still intact. The slot thus gets a proper
    // choice, and it is the loading that fails.
    const auto broken = typeOf (TestPluginFolder::brokenName);
    folder.breakBrokenPlugin();

    auto& r = rowOf (250, 150);
    // The row already exists here, so it sees the failed load happen.
    slot.setWanted (broken, true);
    pumpMessages (100);
    EXPECT_EQ (slot.getNode()->getPlugin(), nullptr);
    EXPECT_FALSE (r.getPresets().isVisible());
    EXPECT_TRUE (r.getLoadButton().isVisible());
    EXPECT_FALSE (r.getViewButton().isVisible());
}

TEST_F (Rows, AGridShowsTwoRowsOfSlidersAtMostAndNoneForAPluginWithoutParameters)
{
    struct Case { int parameters, shown; };

    // A 300 by 150 row has room for two rows of five, which caps 300 parameters at 10 sliders.
    // Fewer parameters get one slider each, and none must not upset the layout.
    for (const auto& c : { Case { 300, 10 }, Case { 3, 3 }, Case { 0, 0 } })
    {
        auto& r = rowOf (300, 150);
        // Handed straight to the node, as this effect is made up for the test.
        chain.getSlot (0)->getNode()->hostInternalPlugin (std::make_unique<ManyParameters> (c.parameters));
        r.update();

        auto shown = 0;

        for (auto* slider : r.getParamSliders())
            shown += slider->isVisible() ? 1 : 0;

        EXPECT_EQ (shown, c.shown) << c.parameters;
        // The row goes before the plug-in its sliders are bound to, and the next round starts with
        // an empty node and a new row.
        row.reset();
        chain.getSlot (0)->getNode()->unloadPlugin();
    }
}

TEST_F (Rows, SaveAndBrowseOpenTheirWindowsForAnInternalPluginOnly)
{
    // The button is a pointer to a member function, so one loop can press either of them. The
    // window is recognised by the type of its content.
    struct Case { juce::DrawableButton& (EffectRowUI::*button)(); const char* title; std::function<bool (juce::Component*)> isContent; };
    const Case cases[] {
        { &EffectRowUI::getSaveButton, "Save Preset", [] (auto* c) { return dynamic_cast<PresetSavePanel*> (c) != nullptr; } },
        { &EffectRowUI::getBrowseButton, "Gain Presets", [] (auto* c) { return dynamic_cast<PresetBrowserLayout*> (c) != nullptr; } },
    };

    auto& slot = *chain.getSlot (0);
    auto& r = rowOf (250, 150);

    for (const auto& c : cases)
    {
        // The external plug-in comes first in each round. In the second round it replaces the Gain
        // left by the first, so the buttons must also stop working for a slot that had an internal
        // effect.
        ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::gainName)));
        (r.*c.button)().triggerClick();
        pumpMessages (20);
        EXPECT_EQ (findScreen(), nullptr) << c.title;

        ASSERT_TRUE (load (slot, internalType ("Gain")));
        (r.*c.button)().triggerClick();
        // The helper closes the window too, which the next line confirms, so that the next round's
        // check for no window means something.
        EXPECT_EQ (titleOfOpenedWindowThenClose (c.isContent), c.title);
        EXPECT_EQ (findScreen(), nullptr) << c.title;
    }
}

//==============================================================================
/** These tests give the row the keyboard focus on the desktop. */
class RowKeys  : public Rows
{
protected:
    // The row is a child of the window, so it is deleted first and takes itself out of its parent
    // while that still exists.
    void TearDown() override
    {
        row.reset();
        window.reset();
        Rows::TearDown();
    }

    /** Puts the row into a window that has the display's focus and gives c the keyboard focus. */
    void focus (juce::Component& c)
    {
        // The window is made at the first call only; later calls just move the focus within it. A
        // failed assertion in here ends this helper, not the test that called it.
        if (window == nullptr)
        {
            window = std::make_unique<juce::Component>();
            window->setBounds (100, 100, 500, 300);
            window->addAndMakeVisible (*row);
            window->addToDesktop (0);
            window->setVisible (true);
            window->toFront (true);
            // The window system grants focus in its own time, and a component can only hold the
            // keyboard focus once its window has it.
            ASSERT_TRUE (pumpMessagesUntil ([this] { return window->getPeer()->isFocused(); }, 2000));
        }

        c.grabKeyboardFocus();
        // The false leaves children out: the component itself must have the focus, which is what
        // separates the row from the text field inside it.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return c.hasKeyboardFocus (false); }, 2000));
    }

    std::unique_ptr<juce::Component> window;
};

TEST_F (RowKeys, DeleteOrBackspaceOnTheFocusedRowUnloadsAndNothingElseDoes)
{
    panelMaker = [] { return new OwnPanel(); };
    auto& slot = *chain.getSlot (0);
    ASSERT_TRUE (load (slot, internalType ("Gain")));
    auto& r = rowOf (420, 220);
    r.update();
    auto* panel = dynamic_cast<OwnPanel*> (r.getEmbeddedPanel());
    ASSERT_NE (panel, nullptr);

    // From the embedded panel's text field the key belongs to the field.
    focus (panel->field);
    // The key goes straight to the row with the same arguments each time, so where the focus lies
    // is the only thing that can make it refuse.
    EXPECT_FALSE (r.keyPressed (key (juce::KeyPress::deleteKey), &r));
    EXPECT_EQ (slot.getWanted().name, "Gain");

    focus (r);

    // The row has the focus now, so each refusal is down to the modifier.
    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
        EXPECT_FALSE (r.keyPressed (key (juce::KeyPress::deleteKey, mods), &r)) << mods;

    EXPECT_FALSE (r.keyPressed (key ('x'), &r));
    EXPECT_EQ (slot.getWanted().name, "Gain");

    EXPECT_TRUE (r.keyPressed (key (juce::KeyPress::backspaceKey), &r));
    // The unload is only requested by the key. The preset box is hidden at once, but the plug-in
    // leaves the node later, when messages run, hence the wait below.
    EXPECT_TRUE (slot.isUnloadPending());
    EXPECT_FALSE (r.getPresets().isVisible());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return slot.getNode()->getPlugin() == nullptr; }));
}
