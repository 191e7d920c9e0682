/*
 * Paints the drag picture off screen in layers, first the panel, then the label, then the outline,
 * with colours looked up in the component passed in.
 */
#include "ui/online/EntryDragImage.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    constexpr int dragImageWidth = 200, dragImageHeight = 20;

    // The label keeps this far from the box's edges.
    constexpr int labelInset = 4;
}

juce::Image createEntryDragImage (const juce::Component& colourSource, const juce::ValueTree& entry)
{
    // Cleared to transparent, so pixels the panel leaves uncovered do not show.
    juce::Image image (juce::Image::ARGB, dragImageWidth, dragImageHeight, true);
    juce::Graphics g (image);
    const juce::Rectangle<int> box (0, 0, dragImageWidth, dragImageHeight);

    drawPanelBox (g, box.toFloat(), colourSource.findColour (StyleSheet::schemePanelId));

    auto label = entry["title"].toString();

    // A missing "title" also reads as empty; with neither property the box stays blank.
    if (label.isEmpty())
        label = entry["name"].toString();

    g.setColour (colourSource.findColour (StyleSheet::schemeTextId));
    g.drawText (label, box.reduced (labelInset), juce::Justification::left, true);

    g.setColour (colourSource.findColour (StyleSheet::schemeRaisedId));
    g.drawRect (box, 1);
    return image;
}
