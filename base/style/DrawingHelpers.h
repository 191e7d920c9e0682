#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/*  Drawing shared by the style sheet's overrides and by the widgets' own paint methods: the
    shaded, position-tinted button body, the bevel lit from the centre of the screen, the corner
    sheen, the spinner arrows, the rounded panel box and the titled panel.

    Each reads its colours with findColour on the component it draws on, so a colour set on that
    component wins over the style sheet's. Components or areas of zero or negative size draw
    nothing.
*/

/** The body of a button: a shaded fill and outline, brighter when highlighted, enabled or on.
    The button's properties may hold "alwaysOn" (draw it as on) and "square" (a rectangular body).
*/
void drawButtonShape (juce::Graphics& g, juce::Component& button, bool isHighlighted, bool isDown, bool isOn);

/** An up and a down triangle in the right-hand square of c. */
void drawSpinnerArrows (juce::Graphics& g, juce::Component& c);

/** Where the triangles of `drawSpinnerArrows` begin, from c's left edge. */
float spinnerArrowsLeft (const juce::Component& c);

/** A dark two-pixel frame round c and the directional bevel inside it. */
void drawInsetFrame (juce::Graphics& g, juce::Component& c);

/** A faint highlight band along the top and left inner edges of c. */
void drawCornerSheen (juce::Graphics& g, juce::Component& c);

/** Four bevel edges round c, lit from the centre of the screen (from below on light schemes).
    A transparent base means the scheme's raised colour.
*/
void drawDirectionalBevel (juce::Graphics& g, juce::Component& c, bool isLightScheme, juce::Colour base);

/** Whether the default look-and-feel's scheme is a light one. */
bool isLightScheme();

/** A rounded box filled with colour, with a two-line shaded outline whose hue turns with the
    horizontal position: the area's own, moved by rimHueOffset (a box drawn in its component's
    own coordinates passes the component's x in its parent, so its rim still follows its place).
*/
void drawPanelBox (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float rimHueOffset = 0.0f);

/** c's rounded outline (corner min (w, h) / 25 within 2 .. 5.32) in colour, or in c's colour
    10020 when colour is left out.
*/
void drawOutline (juce::Graphics& g, juce::Component& c, std::optional<juce::Colour> colour = std::nullopt);

/** A soft shadow along c's inner edges in its colour 10006. */
void drawInnerShadow (juce::Graphics& g, juce::Component& c);

/** A panel box over the whole of c with a 30-pixel title strip. */
void drawTitledPanel (juce::Graphics& g, juce::Component& c, const juce::String& title);

/** s with its first character in upper case. */
juce::String capitaliseFirstLetter (const juce::String& s);

/** The smallest font a label's text shrinks to when it would not fit; text that does not fit
    even so ends in an ellipsis.
*/
inline constexpr float smallestTextHeight = 9.0f;

/** How far a text still too wide at the smallest font is narrowed where room is scarce (the
    names of knobs, the texts of boxes), a little further than the framework's 0.7, rather than
    cut short.
*/
inline constexpr float narrowestTextScale = 0.65f;

/** The smallest text height, in c's own units, that shows `smallestTextHeight` high on screen:
    in a view drawn smaller than its design (the main window made smaller than its opening
    size), its texts keep that size on screen.
*/
float smallestTextHeightFor (const juce::Component& c);

/** The font, raised where it is lower than `smallestTextHeightFor (c)`. */
juce::Font readableFont (const juce::Font& font, const juce::Component& c);

/** The font at most as high as the given height, made smaller (to smallest at least) until the
    text fits the width on one line.
*/
juce::Font fontToFit (juce::Font font, const juce::String& text, float width, float height,
                      float smallest = smallestTextHeight);

/** Draws text on one line filling area, in the font fitted to it (`fontToFit`, down to smallest)
    and narrowed down to minimumHorizontalScale (0: the framework's default) before it would end
    in an ellipsis.
*/
void drawFittedLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, const juce::Font& font,
                     juce::Justification justification, float minimumHorizontalScale,
                     float smallest = smallestTextHeight);

/** c with its brightness multiplied by factor, at most 1; hue, saturation and alpha kept. */
juce::Colour withBrightnessTimes (juce::Colour c, float factor);

/** c with red, green and blue each divided by (1 + amount); alpha kept. */
juce::Colour withChannelsDarkened (juce::Colour c, float amount);
