/*
 * Draws a column of fixed-height rows and turns a click into a row index. Painting and clicking
 * share one geometry, row n covering the pixels from n * rowHeight up to the next row, so both
 * must change together. A click only stores the index and broadcasts; the new selection becomes
 * visible with the next repaint.
 */
#include "ui/widgets/BasicSelector.h"

#include "base/style/StyleSheet.h"

namespace
{
    // Unselected texts are dimmed to this share of the text colour.
    constexpr float unselectedTextShare = 5.0f / 7.0f;

    // Where an item's text sits inside its row.
    constexpr int textInset = 5, textWidth = 50;

    // Scales the three colour channels and keeps alpha, so white becomes a grey of about 0.71 that
    // is just as opaque.
    juce::Colour dimmed (juce::Colour c)
    {
        return juce::Colour::fromFloatRGBA (c.getFloatRed() * unselectedTextShare,
                                            c.getFloatGreen() * unselectedTextShare,
                                            c.getFloatBlue() * unselectedTextShare,
                                            c.getFloatAlpha());
    }
}

void BasicSelector::addItem (const juce::String& item)
{
    items.add (item);
}

void BasicSelector::mouseDown (const juce::MouseEvent& e)
{
    // Integer division maps y = 34 to 50 to row 2.
    selectedIndex = e.getPosition().y / rowHeight;
    sendChangeMessage();
}

void BasicSelector::paint (juce::Graphics& g)
{
    for (int row = 0; row < items.size(); ++row)
        paintRow (g, row);
}

void BasicSelector::paintRow (juce::Graphics& g, int row)
{
    const auto text = findColour (StyleSheet::schemeTextId);
    const auto raised = findColour (StyleSheet::schemeRaisedId);
    const auto w = (float) getWidth();
    const auto top = (float) (rowHeight * row);
    const auto bottom = (float) (rowHeight * (row + 1));

    // The right edge below the last row.
    g.setColour (text);
    g.drawLine (w, (float) (rowHeight * items.size()), w, (float) getHeight());

    juce::Colour itemColour;

    if (row == selectedIndex)
    {
        // These lines still use the text colour set above. No right edge is drawn, which leaves
        // the row open on that side.
        g.drawLine (0.0f, top, 0.0f, bottom);
        g.drawLine (0.0f, top, w, top);
        g.drawLine (0.0f, bottom, w, bottom);
        itemColour = findColour (StyleSheet::schemeAccentId);
    }
    else
    {
        g.setColour (raised);
        // The horizontal lines stop two pixels short to leave room for the right edge, which is
        // drawn in the text colour.
        g.drawLine (0.0f, top, 0.0f, bottom);
        g.drawLine (0.0f, top, w - 2.0f, top);
        g.drawLine (0.0f, bottom - 1.0f, w - 2.0f, bottom - 1.0f);
        g.setColour (text);
        g.drawLine (w, top, w, bottom);
        itemColour = dimmed (text);
    }

    g.setColour (itemColour);
    g.drawText (items[row], juce::Rectangle<int> (textInset, (int) top + 1, textWidth, rowHeight - 2),
                juce::Justification::left, false);
}
