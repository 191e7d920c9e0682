/*
 * Holds its own copies of vector icons and an index into them, and paints the chosen one. A click
 * builds a fresh menu and returns at once; the choice arrives later through menuCallback, which
 * goes through setSelectedIndex, so menu choices and calls from owners repaint and notify in the
 * same way.
 */
#include "ui/widgets/VL_IconComboBox.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "ui/widgets/CustomMenuItem.h"

namespace
{
    constexpr float iconStrokeThickness = 2.0f;
    constexpr float iconBrightness = 0.8f;

    // Below these sizes the box draws nothing, and below iconWidth no icon.
    constexpr int smallestSize = 10;
    constexpr int smallestIconWidth = 15;

    constexpr int smallestRowHeight = 12;
    constexpr int largestRowHeight = 24;

    // Fixes only the brightness; hue, saturation and alpha pass through.
    juce::Colour atIconBrightness (juce::Colour c)
    {
        return juce::Colour (c.getHue(), c.getSaturation(), iconBrightness, c.getFloatAlpha());
    }
}

VL_IconComboBox::VL_IconComboBox (const juce::String& name)
{
    setName (name);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

VL_IconComboBox::~VL_IconComboBox() = default;

void VL_IconComboBox::addIcon (const juce::DrawablePath& icon)
{
    // The copy belongs to the array, so the restyling below leaves the caller's drawable
    // untouched.
    auto* copy = icons.add (new juce::DrawablePath (icon));
    copy->setStrokeThickness (iconStrokeThickness);
    copy->setStrokeFill (atIconBrightness (findColour (StyleSheet::schemeSeedTintId)));
    copy->setFill (juce::Colours::transparentBlack);
}

void VL_IconComboBox::clearIcons()
{
    icons.clear();
    repaint();
}

void VL_IconComboBox::setSelectedIndex (int index)
{
    // This also stops a listener that sets the same index again from causing an endless round of
    // messages.
    if (index == selectedIndex)
        return;

    selectedIndex = index;
    repaint();
    sendChangeMessage();
}

juce::PopupMenu VL_IconComboBox::buildMenu() const
{
    juce::PopupMenu menu;

    // Ids start at 1 because a dismissed menu reports 0: icon 0 gets id 1, and menuCallback
    // subtracts the 1 again.
    for (int i = 0; i < icons.size(); ++i)
        menu.addCustomItem (i + 1, std::make_unique<CustomMenuItem> (*icons[i], juce::String(), false), nullptr, "title");

    return menu;
}

void VL_IconComboBox::menuCallback (int result, VL_IconComboBox* box)
{
    // forComponent tracks the box weakly, so box is null here if it was deleted while the menu was
    // open.
    if (box != nullptr && result != 0)
        box->setSelectedIndex (result - 1);
}

void VL_IconComboBox::mouseDown (const juce::MouseEvent&)
{
    buildMenu().showMenuAsync (juce::PopupMenu::Options()
                                   .withTargetComponent (this)
                                   .withMinimumWidth (getWidth())
                                   .withMaximumNumColumns (1)
                                   .withStandardItemHeight (juce::jlimit (smallestRowHeight, largestRowHeight, getHeight())),
                               juce::ModalCallbackFunction::forComponent (menuCallback, this));
}

void VL_IconComboBox::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (w < smallestSize || h < smallestSize)
        return;

    const auto inner = juce::Rectangle<int> (2, 2, w - 4, h - 4).toFloat();
    const auto deep = findColour (StyleSheet::schemeDeepBackgroundId);

    g.setColour (deep);
    g.fillRoundedRectangle (inner, 0.0f);

    // The range check covers the initial -1 as well as an index left behind by clearIcons; only
    // the plain background shows then.
    if (icons.isEmpty() || w < smallestIconWidth || ! juce::isPositiveAndBelow (selectedIndex, icons.size()))
        return;

    // A box of 60 by 30 gives the icon 40 by 18. Widths from 15 to 19 would make the width
    // negative, hence the lower limit of 0.
    icons[selectedIndex]->drawWithin (g, juce::Rectangle<int> (10, 6, juce::jmax (0, w - 20), juce::jmax (0, h - 12)).toFloat(),
                                      juce::RectanglePlacement::stretchToFit, 1.0f);

    // The icon fades into the background towards the edges.
    g.setGradientFill (juce::ColourGradient (juce::Colour(), (float) (w / 2), (float) (h / 2), deep, (float) w, (float) (h / 2), true));
    g.fillRoundedRectangle (inner, 0.0f);

    drawInsetFrame (g, *this);
    drawCornerSheen (g, *this);
}

void VL_IconComboBox::resized()
{
    const auto w = getWidth();

    // setBounds calls resized again, but the truncated height no longer exceeds half the width, so
    // the second call stops: 101 by 60 becomes 101 by 50, and 50 is below 50.5.
    if ((double) getHeight() > (double) w * 0.5)
        setBounds (getX(), getY(), w, (int) ((double) w * 0.5));
}

void VL_IconComboBox::colourChanged()
{
    const auto text = findColour (StyleSheet::schemeTextId);

    for (auto* icon : icons)
        icon->setStrokeFill (atIconBrightness (text));
}
