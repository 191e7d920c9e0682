/*
 * Lays out and draws a row of clickable slots and carries their names between the plug-in and the
 * screen. The row fills the slots when it is built; after that a click changes only the slot's own
 * name, and the row's destructor hands the names back. Painting compares a slot's name with the
 * plug-in's current preset, so no slot stores whether it is the current one, and a processor
 * notification only has to cause a repaint.
 */
#include "ui/presets/PresetQuickLaunch.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "plugin/frame/InternalPlugin.h"

namespace
{
    // Each visible slot takes about this much of the row; at least 4 and at most 10 show.
    constexpr int slotPitch = 100;
    // Under 400 pixels the row keeps four slots and lets them get narrower than the pitch.
    constexpr int fewestVisibleSlots = 4;
    constexpr int rowInset = 4;
    constexpr float rowCorner = 4.0f;

    // Slots brighten under the mouse and while they hold a name.
    constexpr float hoverBrightening = 1.5f;
    constexpr float holdingBrightening = 1.2f;
    constexpr int slotInset = 2;
    // The name's area ends at w - 29 and the mark's begins at w - 23, so a long name is cut off
    // before it reaches the mark.
    constexpr int nameLeft = 10, nameTop = 4, nameRightReserve = 39;

    constexpr float markFontHeight = 15.0f;
    constexpr int markSize = 15, markRightOffset = 23;

    const juce::String freeCaption (" - set - ");
}

// The plug-in must not be null: it is used here, and again in each slot's constructor, without a
// check.
PresetQuickLaunch::PresetQuickLaunch (InternalPlugin* p)
    : plugin (p)
{
    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto* button = buttons.add (std::make_unique<PresetButton> (plugin));
        addAndMakeVisible (button);
        button->name = plugin->getQuickLaunchName (slot);
    }
}

PresetQuickLaunch::~PresetQuickLaunch()
{
    if (plugin != nullptr)
    {
        // The names live in the slots, so they are copied out before clear() destroys those. All
        // ten are written, including slots hidden by a narrow row.
        for (int slot = 0; slot < numSlots; ++slot)
            plugin->setQuickLaunchName (slot, buttons[slot]->name);

        plugin->saveSettings();
    }

    buttons.clear();
}

void PresetQuickLaunch::paint (juce::Graphics& g)
{
    updateShiftedColours();
    const auto area = getLocalBounds().toFloat();
    g.setColour (findColour (StyleSheet::schemePanelId));
    g.fillRoundedRectangle (area, rowCorner);
    g.setColour (findColour (StyleSheet::schemeRaisedId));
    g.drawRoundedRectangle (area, rowCorner, 1.0f);
}

void PresetQuickLaunch::resized()
{
    // A width of 650 gives 6 slots, 1200 is held to 10 and 300 is raised to 4.
    const auto count = juce::jlimit (fewestVisibleSlots, numSlots, getWidth() / slotPitch);
    // The cell width stays fractional so that rounding does not add up along the row: at width
    // 1000 a cell is 99.2, and slot 9 starts at 896, not at the 895 that whole cells of 99 would
    // give.
    const auto cell = (double) (getWidth() - 2 * rowInset) / count;

    for (int slot = 0; slot < numSlots; ++slot)
    {
        auto* button = buttons[slot];
        button->setVisible (slot < count);

        if (slot < count)
            button->setBounds ((int) (slot * cell + rowInset), rowInset, (int) cell, getHeight() - 2 * rowInset);
    }
}

//==============================================================================
PresetQuickLaunch::PresetButton::PresetButton (InternalPlugin* p)
    : plugin (p)
{
    plugin->addListener (this);
    setRepaintsOnMouseActivity (true);
}

PresetQuickLaunch::PresetButton::~PresetButton()
{
    if (plugin != nullptr)
        plugin->removeListener (this);
}

bool PresetQuickLaunch::PresetButton::showsCurrentPreset() const
{
    return plugin != nullptr && plugin->getCurrentPresetName() == name;
}

void PresetQuickLaunch::PresetButton::mouseDown (const juce::MouseEvent& event)
{
    if (plugin == nullptr)
        return;

    // A free slot takes the current name wherever it is clicked, and stays free if that name is
    // empty. In a slot 107 wide that holds a name, x up to 82 loads and x from 83 empties it.
    if (name.isEmpty())
        name = plugin->getCurrentPresetName();
    else if (event.x <= getWidth() - clearAreaWidth)
        plugin->loadPreset (name);
    else
        name.clear();

    repaint();
}

void PresetQuickLaunch::PresetButton::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&)
{
    // The slot may be deleted before the message is delivered; the safe pointer is then null and
    // nothing happens.
    juce::Component::SafePointer<PresetButton> safe (this);

    juce::MessageManager::callAsync ([safe]
    {
        if (safe != nullptr)
            safe->repaint();
    });
}

void PresetQuickLaunch::PresetButton::paint (juce::Graphics& g)
{
    updateShiftedColours();
    const auto w = getWidth(), h = getHeight();

    auto face = findColour (StyleSheet::schemeRaisedId);

    // The two brightenings multiply, each capped at 1: a brightness of 0.5 becomes 0.75 under the
    // mouse, and 0.9 if the slot also holds a name.
    if (isMouseOverOrDragging (true))
        face = face.withBrightness (juce::jmin (1.0f, face.getBrightness() * hoverBrightening));

    if (name.isNotEmpty())
        face = face.withBrightness (juce::jmin (1.0f, face.getBrightness() * holdingBrightening));

    g.setColour (face);
    g.fillRoundedRectangle (juce::Rectangle<int> (slotInset, slotInset, w - 2 * slotInset, h - 2 * slotInset).toFloat(),
                            (float) (h / 4));

    g.setColour (findColour (showsCurrentPreset() ? StyleSheet::schemeAccentId : StyleSheet::schemeTextId));
    g.drawText (name.isEmpty() ? freeCaption : name, juce::Rectangle<int> (nameLeft, nameTop, w - nameRightReserve, h - 2 * nameTop),
                juce::Justification::centredLeft, true);

    drawMark (g);
    drawCornerSheen (g, *this);
}

void PresetQuickLaunch::PresetButton::drawMark (juce::Graphics& g)
{
    g.setFont (juce::Font (markFontHeight));
    g.setColour (juce::Colours::lightgrey);

    const juce::Rectangle<int> area (getWidth() - markRightOffset, (int) (getHeight() / 2 - markSize / 2.0), markSize, markSize);

    if (name.isEmpty())
    {
        g.drawText ("+", area, juce::Justification::centred, true);
        return;
    }

    auto mouseX = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().x;

    if (const auto scale = juce::Desktop::getInstance().getGlobalScaleFactor(); scale != 1.0f)
        mouseX /= scale;

    // Warns that a click here would empty the slot. It uses the same clearAreaWidth as
    // mouseDown(), so the red mark and the click area have to change together.
    if (isMouseOver (true) && mouseX > (float) (getScreenBounds().getRight() - clearAreaWidth))
        g.setColour (juce::Colours::darkred);

    g.drawText ("x", area, juce::Justification::centred, true);
}
