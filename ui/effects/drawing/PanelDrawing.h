#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Drawing the effect panels and their graphs share, beside the style's own helpers
    (base/style/DrawingHelpers.h: the corner sheen, the directional bevel, the inset frame and
    the panel box, which the graphs call as they stand).

    Colours are read with findColour on the component drawn on, so a panel's shifted colours
    win over the style sheet's.
*/

/** A rounded caption box filling area, with text in capitals centred in it. */
void drawLabelBox (juce::Graphics& g, juce::Component& c, const juce::String& text, juce::Rectangle<float> area);

/** The background of a curve graph over the whole of c, the path stretched (each axis on its
    own) to fit c inset by 8 pixels and stroked with a radial gradient, then the corner sheen.
    A component narrower than 20 pixels draws nothing; a path without width or height (or
    with a coordinate that is not finite) leaves only the background and the sheen.
*/
void drawCurveGraph (juce::Graphics& g, juce::Component& c, juce::Path path);

/** The dot of an X-Y pad at proportions (nx, ny) of c, ny counted up from the bottom edge,
    clipped to c inset by 1 pixel. Proportions outside 0..1 are taken as the nearer end, ones
    that are not finite as 0; a component narrower or lower than 10 pixels draws nothing.
*/
void drawHandle (juce::Graphics& g, juce::Component& c, float nx, float ny);

/** A panel's section caption over area: a radial glow from the middle of its top edge, the text
    in capitals, italic, and a faint line along its bottom edge.
*/
void drawSectionHeader (juce::Graphics& g, juce::Component& c, const juce::String& text, juce::Rectangle<int> area);

/** The zoom plus: two white strokes, (5, 2)-(5, 8) and (2, 5)-(8, 5) of a 10-pixel square,
    stretched so that the plus fills area.
*/
void drawZoomPlus (juce::Graphics& g, juce::Rectangle<float> area);
