/*
 * Keeps one rack row in step with what its slot hosts. update() clears the row when there is no
 * plug-in and then runs resized(), which places the controls and, for an internal plug-in, makes
 * and embeds the plug-in's panel on the first layout that needs it. Rows with such a panel stand
 * in one static list, which resetRowsShowing() walks to free the panels of a given processor. The
 * automation panel's width doubles as its state, 0 when closed, and the layout subtracts it from
 * the room for the embedded panel.
 */
#include "ui/host/EffectRowUI.h"

#include "base/style/StyleSheet.h"
#include "host/chain/EffectsHost.h"
#include "ui/host/PluginMenu.h"
#include "ui/host/PluginWindow.h"
#include "ui/host/RackIcons.h"
#include "ui/online/PresetBrowserLayout.h"
#include "ui/presets/PresetSavePanel.h"
#include "ui/widgets/VL_Button.h"
#include "ui/windows/SettingsWindow.h"

namespace
{
    constexpr int allEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                           | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;
    constexpr int leftAndRight = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
    constexpr int topAndBottom = juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;

    // Up to this width a row is a strip: no buttons, no panel.
    constexpr int stripWidth = 50;

    // From this width on the preset controls fit above the panel.
    constexpr int presetControlsWidth = 140;

    constexpr int cornerButtonSize = 15, largeLoadButtonSize = 30;
    constexpr int presetBoxWidth = 100, presetControlHeight = 17;

    // An embedded panel may shrink to this share of its own size.
    constexpr float smallestPanelShare = 0.7f;

    // The grid's sliders keep to half the row's height: columns of e - 25, rows of e - 15.
    constexpr int smallestGridCell = 25;
    constexpr int parameterNameLength = 10;

    const juce::Colour enableColour (0xffdaa520), enableOnColour (0xbfdaa520);

    // Holds raw pointers, so a row has to leave the list before it dies; the destructor sees to
    // that. Until then a row is listed while it has an embedded panel: embedPanelOf() adds it and
    // removeEmbeddedPanel() takes it out.
    juce::Array<EffectRowUI*>& rowsWithPanels()
    {
        static juce::Array<EffectRowUI*> rows;
        return rows;
    }

    InternalPlugin* internalPluginOf (PluginReferencer& slot)
    {
        return dynamic_cast<InternalPlugin*> (slot.getNode()->getPlugin());
    }
}

const juce::Array<EffectRowUI*>& EffectRowUI::getRowsWithPanels() noexcept
{
    return rowsWithPanels();
}

EffectRowUI::EffectRowUI (PluginReferencer* slotToShow)
    : PluginRow ("Effect", slotToShow),
      presets (slotToShow)
{
    auto& node = *getSlot().getNode();

    // Made before anything that can lay out the row, because resized() uses the meter without a
    // null check.
    meter = std::make_unique<AudioLevelIndicator> (node, "name", true);

    // The row hears its own keys (Delete unloads).
    setVisible (true);
    addKeyListener (this);

    setName ("Effect");
    setComponentID ("Effect" + juce::String (node.getIndexInHost()));

    setUpButton (loadButton, RackIcons::add, "Load\nLoad a sample, or manage the library", allEdges, RackIcons::loaded);
    loadButton.setButtonText ("load");
    loadButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    loadButton.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);

    setUpButton (viewButton, RackIcons::view, "View Plugin\nView the UI", allEdges);
    viewButton.setButtonText ("viewUI");
    viewButton.setAlwaysOnTop (true);

    setUpButton (automationButton, RackIcons::automation, "Automation Control", leftAndRight);
    // The button flips its state before buttonClicked() is called, so toggleAutomation() reads the
    // new state, not the old one.
    automationButton.setClickingTogglesState (true);

    setExpandedWidth (automationWidth);

    addAndMakeVisible (*meter);
    meter->setSliderShown (false);
    meter->setBounds (getWidth() - 15, getHeight() - 50, 10, 40);
    meter->setWantsKeyboardFocus (false);

    addAndMakeVisible (presets);
    setUpButton (saveButton, RackIcons::save, "save preset", leftAndRight);
    setUpButton (browseButton, RackIcons::browse, "browse presets", topAndBottom);

    addAndMakeVisible (automation);
    automation.setSize (0, 0);
    automation.setName ("automation");

    if (auto* plugin = internalPluginOf (getSlot()))
        bindAutomation (plugin);

    auto enable = std::make_unique<VL_Button> (&node.enabledParam);
    enable->setColour (juce::TextButton::buttonColourId, enableColour);
    enable->setColour (juce::TextButton::buttonOnColourId, enableOnColour);
    enable->setAlwaysOnTop (true);
    enable->setName ("enable");
    setEnableButton (std::move (enable));

    update();
}

void EffectRowUI::setUpButton (juce::DrawableButton& button, int icon, const juce::String& tooltip, int edges, int onIcon)
{
    addAndMakeVisible (button);
    button.addListener (this);
    RackIcons::apply (button, icon, onIcon);
    button.setTooltip (tooltip);
    button.setConnectedEdges (edges);
    // The buttons refuse focus because keyPressed() removes the plug-in only while the row itself
    // has it.
    button.setWantsKeyboardFocus (false);
}

EffectRowUI::~EffectRowUI()
{
    rowsWithPanels().removeAllInstancesOf (this);
    removeKeyListener (this);
}

std::unique_ptr<DynamicControl> EffectRowUI::createCopy()
{
    // The copy shares the slot but makes its own panel and sliders, so one plug-in can be embedded
    // by several rows at once.
    return std::make_unique<EffectRowUI> (&getSlot());
}

//==============================================================================
void EffectRowUI::update()
{
    if (! showsPlugin())
        showEmpty();

    // Without a plug-in resized() does not touch these three, so they are hidden here; with one,
    // layOutPresetControls() decides again by width.
    presets.setVisible (showsPlugin());
    saveButton.setVisible (showsPlugin());
    browseButton.setVisible (showsPlugin());
    // A notification would count as a click and run buttonClicked(), which for this button unloads
    // the plug-in or opens the menu.
    loadButton.setToggleState (showsPlugin(), juce::dontSendNotification);
    resized();
}

void EffectRowUI::showEmpty()
{
    removeEmbeddedPanel();
    bindAutomation (nullptr);
    automation.setSize (0, 0);
    automationButton.setToggleState (false, juce::dontSendNotification);
    setName ("Effect");
}

void EffectRowUI::removeEmbeddedPanel()
{
    if (embeddedPanel == nullptr)
        return;

    removeChildComponent (embeddedPanel.get());
    embeddedPanel.reset();
    rowsWithPanels().removeAllInstancesOf (this);
}

void EffectRowUI::unloadRow()
{
    if (getSlot().getNode()->getPlugin() != nullptr)
        getSlot().clearSelection();

    loadButton.setToggleState (false, juce::dontSendNotification);
    update();
}

// Suppose the plug-in with id 7 is loaded. If 7 is also the wanted one, the row loses its panel
// and the slot is cleared; if 9 has been chosen meanwhile, the row loses its panel but the slot
// keeps 9 as its choice.
void EffectRowUI::resetRowsShowing (juce::AudioProcessor& processor)
{
    auto& rows = rowsWithPanels();

    // Runs backwards because removeEmbeddedPanel() shortens the list. Rows not yet visited stay
    // below i even if several go at once: if C's turn in A, B, C removes both A and C, B moves to
    // index 0, the size check skips i = 1, and i = 0 finds B.
    for (int i = rows.size(); --i >= 0;)
    {
        if (i >= rows.size())
            continue;

        auto* row = rows.getUnchecked (i);
        auto& rowSlot = row->getSlot();

        if (rowSlot.getNode()->getPlugin() != &processor)
            continue;

        // The automation panel lets go of the plug-in with the panel; the next plug-in binds it anew.
        row->removeEmbeddedPanel();
        row->bindAutomation (nullptr);
        row->loadButton.setToggleState (false, juce::dontSendNotification);

        // A plug-in replaced by the one the user chose next keeps that choice; the slot's change
        // message shows the new one. Only a plug-in still wanted is taken out of the slot here.
        if (rowSlot.getWanted().uniqueId == rowSlot.getNode()->getPluginDescription().uniqueId)
        {
            rowSlot.clearSelection();
            row->update();
        }
    }
}

void EffectRowUI::bindAutomation (InternalPlugin* plugin)
{
    automation.setPlugin (plugin);
}

//==============================================================================
bool EffectRowUI::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // JUCE offers a key to the focused component and then to its parents, so a Delete pressed
    // inside the embedded panel can arrive here with the row as origin. hasKeyboardFocus (false)
    // does not count focus held by children and so keeps such a key from unloading the plug-in.
    if (origin != this || ! hasKeyboardFocus (false) || ! isRemoveKey (key))
        return false;

    unloadRow();
    return true;
}

juce::String EffectRowUI::getTooltip()
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (embeddedPanel.get()))
        return client->getTooltip();

    return "Effect Control\nAdd an effect here";
}

void EffectRowUI::buttonClicked (juce::Button* button)
{
    auto* plugin = getSlot().getNode()->getPlugin();

    if (button == &loadButton)
    {
        if (plugin != nullptr)
            unloadRow();
        else
            PluginMenu::showBelow (loadButton, getSlot(), *shared);
    }
    else if (button == &viewButton)
    {
        if (plugin != nullptr)
            PluginWindow::showWindowFor (*plugin);
    }
    else if (button == &automationButton)
    {
        toggleAutomation();
    }
    else if (button == &saveButton)
    {
        openSavePanel();
    }
    else if (button == &browseButton)
    {
        // Only an internal plug-in has presets of its own to browse.
        if (auto* plugin = internalPluginOf (getSlot()))
            PresetBrowserLayout::open (*plugin);
    }
}

// The automation panel is sized before the row, because setSize() runs resized(), which reads its
// width. Both change by the same 250, so the embedded panel keeps its width: closed, a row of 420
// gives it 420 - 0 - 40 = 380; open, 670 - 250 - 40 = 380.
void EffectRowUI::toggleAutomation()
{
    const auto open = automationButton.getToggleState();
    const auto change = open ? automationWidth : -automationWidth;

    automation.setSize (open ? automationWidth : 0, automation.getHeight());
    setSize (getWidth() + change, getHeight());
    resized();
}

void EffectRowUI::openSavePanel()
{
    if (auto* plugin = internalPluginOf (getSlot()))
        SettingsWindow::showOverScreen ("Save Preset", new PresetSavePanel (plugin), plugin);

    resized();
}

//==============================================================================
void EffectRowUI::resized()
{
    const auto w = getWidth();

    if (! showsPlugin())
    {
        hideParamSliders();

        if (w > stripWidth)
            repaint();
    }
    else
    {
        auto& node = *getSlot().getNode();
        setComponentID ("Effect" + juce::String (node.getIndexInHost()));
        setName (node.getPlugin()->getName());

        layOutPresetControls();

        if (auto* plugin = internalPluginOf (getSlot()))
            layOutInternal (*plugin);
        else if (w > stripWidth)
            layOutSliderGrid();
        else
            hideParamSliders();
    }

    layOutCornerButtons();
    DynamicControl::resized();
    // The size is read again rather than taken from w, as embedPanelOf() may have resized the row
    // in the meantime.
    meter->setBounds (getWidth() - 15, getHeight() - 50, 10, 40);
}

void EffectRowUI::layOutPresetControls()
{
    const auto w = getWidth(), h = getHeight();
    const auto a = automation.getWidth();

    // An open automation panel keeps its width while hidden here, so it is open again when the row
    // is widened.
    if (w <= stripWidth)
    {
        automation.setVisible (false);
        presets.setVisible (false);
        saveButton.setVisible (false);
        browseButton.setVisible (false);
        return;
    }

    const auto roomForPresets = w > presetControlsWidth;
    presets.setVisible (roomForPresets);
    saveButton.setVisible (roomForPresets);
    browseButton.setVisible (roomForPresets);

    if (roomForPresets)
    {
        presets.setBounds (w / 2 - presetBoxWidth / 2, 3, presetBoxWidth, presetControlHeight);
        saveButton.setBounds (presets.getRight(), 3, presetControlHeight, presetControlHeight);
        browseButton.setBounds (saveButton.getRight(), 3, presetControlHeight, presetControlHeight);
    }

    automation.setBounds (w - a - 17, 20, a, h - 30);
    automation.setVisible (true);
}

void EffectRowUI::layOutInternal (InternalPlugin& plugin)
{
    // embedPanelOf() resizes the row, which can run resized() and this method again from inside.
    // embeddedPanel is set by then, so the inner call just places it and the nesting ends there.
    if (embeddedPanel == nullptr)
        embedPanelOf (plugin);

    if (embeddedPanel == nullptr)
    {
        // A plug-in without a panel of its own is shown like an external one.
        if (getWidth() > stripWidth)
            layOutSliderGrid();

        return;
    }

    addAndMakeVisible (*embeddedPanel);
    embeddedPanel->setTopLeftPosition (20, 22);

    // The limit at 0 matters while automation is open: in a row of 270 the width would be 270 -
    // 250 - 40 = -20.
    if (getWidth() > collapsedWidth)
        embeddedPanel->setSize (juce::jmax (0, getWidth() - automation.getWidth() - 40), juce::jmax (0, getHeight() - 30));

    hideParamSliders();
}

void EffectRowUI::embedPanelOf (InternalPlugin& plugin)
{
    embeddedPanel.reset (plugin.createPanel());

    if (embeddedPanel == nullptr)
        return;

    rowsWithPanels().addIfNotAlreadyThere (this);

    // A plug-in loaded into a row that already exists is automated from here on as well.
    bindAutomation (&plugin);
    embeddedPanel->setFocusContainerType (FocusContainerType::focusContainer);
    embeddedPanel->setWantsKeyboardFocus (true);
    copyAllExplicitColoursTo (*embeddedPanel);

    // Read before setSize() below, whose layout changes the panel's size. A panel of 400 by 300
    // gives limits from 280 by 210 to 800 by 800 and, with automation closed, a row of 420 by 320.
    // For one of 100 by 400, twice the width is 200, below the smallest height of 280, so jmax()
    // raises the upper limit to 280.
    const auto pw = embeddedPanel->getWidth(), ph = embeddedPanel->getHeight();
    const auto minimumWidth = juce::jmax (0, (int) (smallestPanelShare * (float) pw));
    const auto minimumHeight = juce::jmax (0, (int) (smallestPanelShare * (float) ph));

    // Both limits follow the panel's width: a panel may grow to twice as high as it is wide.
    setSizeLimits (minimumWidth, minimumHeight, juce::jmax (minimumWidth, 2 * pw), juce::jmax (minimumHeight, 2 * pw));

    const auto width = pw + automation.getWidth() + 20;
    setExpandedWidth (width);
    setSize (width, ph + 20);
}

// Traced for a row of 420 by 200 with 9 parameters: e is 100 and a column 75 wide, so 390 / 75 and
// 9 / 2 + 1 both give 5 columns, and all 9 sliders fit. Index 7 falls in column 2 of row 1 and
// lands at x 175, y 120, 70 wide and 60 high.
void EffectRowUI::layOutSliderGrid()
{
    automation.setSize (0, 0);

    auto& node = *getSlot().getNode();
    const auto e = getHeight() / 2;
    const auto n = juce::jmin (node.getNumHostedParameters(), node.getNumParameters());

    // Rows lower than this leave no room for a slider (the cell would be empty or negative).
    if (n == 0 || e <= smallestGridCell)
    {
        hideParamSliders();
        return;
    }

    const auto columns = juce::jmin (n / 2 + 1, (getWidth() - 30) / (e - smallestGridCell));

    // Too narrow for a single column, for example 70 / 75 in a row of 100 by 200; going on would
    // divide by zero in i % columns.
    if (columns <= 0)
    {
        hideParamSliders();
        return;
    }

    const auto shown = juce::jmin (2 * columns, n);

    for (int i = 0; i < shown; ++i)
    {
        if (paramSliders.size() < i + 1)
            addAndMakeVisible (paramSliders.add (new VL_Slider (node.getParameter (i))));

        auto* slider = paramSliders.getUnchecked (i);
        slider->setVisible (true);
        // Read at each layout, because a slider kept from an earlier one may now stand for another
        // plug-in's parameter.
        slider->setName (node.getParameter (i)->getName (parameterNameLength));
        slider->updateNameLabel();

        const auto column = i % columns, row = i / columns;
        slider->setBounds (column * (e - 25) + 5 * (column / 4) + 25, row * (e - 15) + 35, e - 30, e - 40);
    }

    hideParamSliders (shown);
}

// The sliders are hidden rather than deleted, so a later grid can use them again. Starting from
// the number shown leaves the visible ones alone and clears what a larger grid left behind.
void EffectRowUI::hideParamSliders (int from)
{
    for (int i = from; i < paramSliders.size(); ++i)
        paramSliders.getUnchecked (i)->setVisible (false);
}

void EffectRowUI::layOutCornerButtons()
{
    const auto w = getWidth(), h = getHeight();

    if (w <= stripWidth)
    {
        viewButton.setVisible (false);
        loadButton.setVisible (false);
        automationButton.setVisible (false);
        return;
    }

    loadButton.setVisible (true);

    if (showsPlugin())
    {
        loadButton.setToggleState (true, juce::dontSendNotification);
        // Placed from right to left, each button starting from the one before: in a row of 420
        // load is at 403, view at 388 and automation at 373.
        loadButton.setBounds (w - 17, 2, cornerButtonSize, cornerButtonSize);
        viewButton.setVisible (true);
        viewButton.setBounds (loadButton.getX() - cornerButtonSize, 2, cornerButtonSize, cornerButtonSize);
        automationButton.setVisible (getSlot().getNode()->isNative());
        automationButton.setBounds (viewButton.getX() - cornerButtonSize, 2, cornerButtonSize, cornerButtonSize);
        return;
    }

    loadButton.setBounds (w / 2 - 15, h / 2 - 17, largeLoadButtonSize, largeLoadButtonSize);
    viewButton.setVisible (false);
    automationButton.setVisible (false);
}
