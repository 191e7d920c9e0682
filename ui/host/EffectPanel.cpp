/*
 * Shows one plug-in slot and passes the user's clicks and drops on to it. A change message from
 * the slot leads through changeListenerCallback() to refresh(), which sets the enabled states and
 * lays the panel out again; setSlot() ends in the same refresh(). The height picks one of two
 * layouts, and both go through showQuickSliders(), which makes sliders when they are first needed
 * and hides the surplus.
 */
#include "ui/host/EffectPanel.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "plugin/frame/InternalPlugin.h"
#include "ui/host/PluginWindow.h"
#include "ui/host/RackIcons.h"
#include "ui/online/PresetBrowserLayout.h"

namespace
{
    // From this height on the panel shows its buttons and a column of sliders.
    constexpr int tallPanelHeight = 100;

    constexpr int selectorHeight = 15;
    constexpr int gap = 4;

    // A quick slider is three quarters of the panel wide, within these sides.
    constexpr float smallestSliderSide = 20.0f, largestSliderSide = 45.0f;

    constexpr float emptyDimming = 0.5f, switchedOffDimming = 0.75f;
    constexpr float dragOutlineCorner = 6.0f, dragOutlineThickness = 2.0f;

    constexpr int leftAndRight = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
}

const juce::Identifier EffectPanel::dragActiveProperty { "dragActive" };

// A slot that is given must already have a node, because the enable button is bound to that node's
// enabledParam in the initialiser list. With no slot the button gets a null parameter and
// resized() leaves the children unplaced.
EffectPanel::EffectPanel (PluginReferencer* slotToShow)
    : slot (slotToShow),
      enableButton (slotToShow != nullptr ? &slotToShow->getNode()->enabledParam : nullptr)
{
    setName ("Effects");
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    // Passing true also brings in the clicks on child components, so mouseDown() repaints the
    // panel for those as well.
    addMouseListener (this, true);
    setRepaintsOnMouseActivity (true);

    // The selector has to exist before setSize() below: the size change runs resized(), which
    // places it without a null check.
    selector = std::make_unique<EffectSelector> (slotToShow);
    addAndMakeVisible (*selector);
    addAndMakeVisible (enableButton);

    viewButton.setButtonText ("viewPlugin");
    viewButton.addListener (this);
    viewButton.setConnectedEdges (leftAndRight);
    RackIcons::apply (viewButton, RackIcons::view);
    viewButton.setAlwaysOnTop (true);
    viewButton.setWantsKeyboardFocus (false);
    viewButton.setTooltip ("View plugin controls and UI");
    viewButton.setColour (StyleSheet::schemeRaisedId, juce::Colours::transparentBlack);
    addAndMakeVisible (viewButton);

    browseButton.addListener (this);
    RackIcons::apply (browseButton, RackIcons::browse);
    browseButton.setTooltip ("browse presets");
    browseButton.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    browseButton.setColour (StyleSheet::schemeRaisedId, juce::Colours::transparentBlack);
    addAndMakeVisible (browseButton);

    if (slot != nullptr)
        slot->addChangeListener (this);

    setSize (50, 200);
    refresh();
}

EffectPanel::~EffectPanel()
{
    if (slot != nullptr)
        slot->removeChangeListener (this);
}

void EffectPanel::setSlot (PluginReferencer* newSlot)
{
    if (newSlot == nullptr)
        return;

    // The old slot must be left before the member is overwritten; afterwards it could no longer be
    // reached to deregister from it.
    if (slot != nullptr)
        slot->removeChangeListener (this);

    slot = newSlot;
    slot->addChangeListener (this);
    selector->setSlot (newSlot);
    refresh();
}

void EffectPanel::refreshSlider (VL_Slider& slider)
{
    slider.paramOwner = slot != nullptr ? slot->getNode() : nullptr;

    if (! isLoaded())
    {
        slider.setName ("-");
        slider.updateNameLabel();
    }
}

bool EffectPanel::isLoaded() const
{
    return slot != nullptr && slot->getNode() != nullptr && slot->getNode()->getPlugin() != nullptr;
}

void EffectPanel::refresh()
{
    const auto loaded = isLoaded();

    // Sliders that resized() makes further down are not in this loop; showQuickSliders() refreshes
    // those itself.
    for (auto* slider : quickSliders)
        refreshSlider (*slider);

    enableButton.setEnabled (loaded);
    viewButton.setEnabled (loaded);
    browseButton.setEnabled (loaded);

    resized();
    repaint();
}

void EffectPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == slot.get())
        refresh();
}

void EffectPanel::buttonClicked (juce::Button* button)
{
    // Past this line slot, node and plug-in are non-null, so the code below dereferences them
    // unchecked.
    if (! isLoaded())
        return;

    auto* plugin = slot->getNode()->getPlugin();

    if (button == &viewButton)
        PluginWindow::showWindowFor (*plugin);
    else if (auto* internal = dynamic_cast<InternalPlugin*> (plugin); button == &browseButton && internal != nullptr)
        PresetBrowserLayout::open (*internal);   // only an internal plug-in has presets of its own
}

//==============================================================================
void EffectPanel::resized()
{
    if (slot == nullptr)
        return;

    if (getHeight() >= tallPanelHeight)
        layOutTall();
    else
        layOutShort();
}

// Worked for 50 by 200: the selector ends at 19, the buttons are 14 wide and 11 high and end at
// 32, so top is 36 and room 164. A slider wants 37.5, and 160 / 41.5 gives 3 of them. Sharing out
// the room makes them 50 high at steps of 54.67: they start at 36, 90 and 145, and the last ends
// at 195.
void EffectPanel::layOutTall()
{
    const auto w = getWidth(), h = getHeight();
    selector->setBounds (2, 4, w - 4, selectorHeight);

    const auto y = selector->getBottom() + 2;
    const auto c = (float) (w - 8) / 3.0f;
    const auto buttonHeight = selector->getWidth() / 4;

    enableButton.setVisible (true);
    browseButton.setVisible (true);
    viewButton.setVisible (true);
    enableButton.setBounds (4, y, (int) c, buttonHeight);
    browseButton.setBounds ((int) (c + 4.0f), y, (int) c, buttonHeight);
    viewButton.setBounds ((int) (2.0f * c + 4.0f), y, (int) c, buttonHeight);

    const auto top = enableButton.getBottom() + gap;
    const auto room = h - top;
    const auto side = juce::jlimit (smallestSliderSide, largestSliderSide, 0.75f * (float) w);
    const auto count = juce::jlimit (0, maximumQuickSliders, (int) ((float) (room - gap) / (side + (float) gap)));

    // Also keeps the division below from dividing by zero. A wide, low panel gets here: at 200 by
    // 100 the buttons are 49 high, top is 74 and room 26, and 22 / 49 gives 0.
    if (count == 0)
    {
        showQuickSliders (0, top, 0.0f, 0);
        return;
    }

    const auto height = (float) (room - gap * count) / (float) count;
    showQuickSliders (count, top, height + (float) gap, (int) height);
}

void EffectPanel::layOutShort()
{
    const auto w = getWidth();
    selector->setBounds (2, 0, w - 4, selectorHeight);
    enableButton.setVisible (false);
    browseButton.setVisible (false);
    viewButton.setVisible (false);

    // Makes sure the first slider exists and hides the others; its bounds are then replaced by a
    // square as wide as the panel, without the side margins of 8.
    showQuickSliders (1, selector->getBottom(), 0.0f, w);
    quickSliders.getFirst()->setBounds (0, selector->getBottom(), w, w);
}

// Needs a slot whenever a slider has to be made. Sliders are appended in order and kept when
// hidden, so the one at index i was made from slot parameter i, and a larger count adds just the
// missing ones: with 3 present and count 4, index 3.
void EffectPanel::showQuickSliders (int count, int top, float step, int height)
{
    for (int i = 0; i < count; ++i)
    {
        if (quickSliders.size() < i + 1)
        {
            auto* slider = quickSliders.add (new VL_Slider (slot->getParameter (i)));
            addAndMakeVisible (slider);
            slider->updateNameLabel();
            refreshSlider (*slider);
        }

        auto* slider = quickSliders.getUnchecked (i);
        slider->setVisible (true);
        slider->setBounds (8, top + (int) ((float) i * step), getWidth() - 16, height);
    }

    for (int i = count; i < quickSliders.size(); ++i)
        quickSliders.getUnchecked (i)->setVisible (false);
}

//==============================================================================
float EffectPanel::getBackgroundDimming() const
{
    if (! isLoaded())
        return emptyDimming;

    return slot->getNode()->enabledParam.getUnitValue() == 0.0f ? switchedOffDimming : 1.0f;
}

void EffectPanel::paint (juce::Graphics& g)
{
    updateShiftedColours();

    if (getHeight() > tallPanelHeight)
        drawPanelBox (g, getLocalBounds().toFloat(), withBrightnessTimes (findColour (StyleSheet::schemePanelId), getBackgroundDimming()));

    // A property that was never set reads as false, so no outline is drawn before the first drag.
    if ((bool) getProperties()[dragActiveProperty])
    {
        g.setColour (findColour (StyleSheet::schemeAccentId));
        // Reduced by 1, half the stroke's thickness of 2, so the whole stroke stays inside the
        // bounds.
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), dragOutlineCorner, dragOutlineThickness);
    }
}

//==============================================================================
bool EffectPanel::isInterestedInDragSource (const SourceDetails& details)
{
    // Null means no known plug-in has this identifier; the drag then gets no enter, exit or drop
    // callbacks here.
    return shared->knownPluginList.getTypeForIdentifierString (details.description.toString()) != nullptr;
}

void EffectPanel::setDragActive (bool active)
{
    getProperties().set (dragActiveProperty, active);
    repaint();
}

void EffectPanel::itemDragEnter (const SourceDetails&)  { setDragActive (true); }
void EffectPanel::itemDragExit (const SourceDetails&)   { setDragActive (false); }

void EffectPanel::itemDropped (const SourceDetails& details)
{
    const auto identifier = details.description.toString();

    if (slot != nullptr)
    {
        // The list's types are copied under its lock.
        for (const auto& type : shared->knownPluginList.getTypes())
        {
            if (type.matchesIdentifierString (identifier))
            {
                slot->setWanted (type, false);
                break;
            }
        }
    }

    // JUCE sends no itemDragExit() after a drop, so the outline is cleared here, whether or not a
    // type matched.
    setDragActive (false);
}
