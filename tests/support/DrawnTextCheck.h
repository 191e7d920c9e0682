#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/**
    Paints a view as the screen would and keeps every line of text it draws, however it is drawn
    (labels, buttons, lists, texts a component paints itself), measured in screen pixels after
    every transform on the way: its font's height, where its glyphs lie and whether the clip
    region cut any of them, and whether the framework shortened it to an ellipsis.
*/
struct DrawnText
{
    juce::String text;                  // printable ASCII as read back from the glyphs; '?' for others
    float fontHeight = 0.0f;            // in screen pixels
    juce::Rectangle<float> bounds;      // of the glyphs' outlines, in the view's pixels
    bool clipped = false;               // part of a glyph lay outside the clip region
    bool shortened = false;             // ends in the framework's three-dot ellipsis
    juce::String place;                 // the component under the text
};

/** Every text the view draws when painted whole at its size. */
std::vector<DrawnText> drawnTextsOf (juce::Component& view);

/** Expects each text the view draws to be whole (neither clipped nor shortened) and at least
    smallestHeight high on screen (9 px unless told); `where` names the view in the failures.
    Returns how many were checked.
*/
int expectEveryDrawnTextReadable (juce::Component& view, const juce::String& where, float smallestHeight = 9.0f);
