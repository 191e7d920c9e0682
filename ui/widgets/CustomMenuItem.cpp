/*
 * Paints a menu row in layers: highlight, tick, then the icon and, if there is one, the text. The
 * row keeps its own copy of the icon, and all positions follow from the size the row has when
 * painted.
 */
#include "ui/widgets/CustomMenuItem.h"

#include "base/style/StyleSheet.h"

namespace
{
    constexpr int idealWidth = 100;
    constexpr int idealHeight = 25;

    constexpr juce::uint8 highlightAlpha = 128;

    // A ticked row's fill: the outline colour turned by this much hue.
    constexpr float tickHueTurn = 0.15f;
}

CustomMenuItem::CustomMenuItem (const juce::DrawablePath& iconToShow, const juce::String& textToShow, bool isTicked)
    : juce::PopupMenu::CustomComponent (true),
      text (textToShow),
      ticked (isTicked)
{
    icon.setPath (iconToShow.getPath());

    // The stroke type is copied and changed on its own, so the caller's icon keeps its thickness.
    auto stroke = iconToShow.getStrokeType();
    stroke.setStrokeThickness (1.0f);
    icon.setStrokeType (stroke);

    icon.setFill (iconToShow.getFill());
    icon.setStrokeFill (iconToShow.getStrokeFill());
}

CustomMenuItem::~CustomMenuItem() = default;

void CustomMenuItem::getIdealSize (int& width, int& height)
{
    width = idealWidth;
    height = idealHeight;
}

void CustomMenuItem::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const juce::Rectangle<int> inner (2, 2, w - 4, h - 4);
    const auto outline = findColour (StyleSheet::schemeOutlineId);

    if (isMouseOverOrDragging (true) || isItemHighlighted())
    {
        g.setColour (outline.withAlpha (highlightAlpha));
        g.fillRect (inner);
    }

    // Both fills are half transparent, so a row that is ticked and highlighted shows the two
    // blended.
    if (ticked)
    {
        g.setColour (outline.withRotatedHue (tickHueTurn).withAlpha (highlightAlpha));
        g.fillRect (inner);
    }

    if (text.isEmpty())
    {
        // Without a text the icon is stretched to the area, ignoring its proportions; the limits
        // at 0 keep tiny rows from giving negative sizes.
        icon.drawWithin (g, juce::Rectangle<int> (10, 3, juce::jmax (0, w - 20), juce::jmax (0, h - 6)).toFloat(),
                         juce::RectanglePlacement::stretchToFit, 1.0f);
        return;
    }

    // At the ideal height of 25 the icon square is 13 wide at (6, 6), and the text starts at x =
    // 25.
    const auto s = juce::jmax (0, h - 12);
    icon.drawWithin (g, juce::Rectangle<int> (6, 6, s, s).toFloat(), juce::RectanglePlacement::xMid, 1.0f);

    g.setColour (findColour (StyleSheet::schemeTextId));
    g.drawText (text, juce::Rectangle<int> (h, 0, w - h, h), juce::Justification::left, true);
}
