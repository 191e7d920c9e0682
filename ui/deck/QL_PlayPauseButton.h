#pragma once

#include "ui/widgets/VL_Button.h"

/**
    A deck's play/pause pad: a VL_Button on the deck's "Play" parameter drawn as a rounded pad
    with a play triangle while playing and two pause bars while stopped. Edges connected to a
    neighbour (setConnectedEdges) are drawn square.
*/
class QL_PlayPauseButton  : public VL_Button
{
public:
    using VL_Button::VL_Button;

    void paint (juce::Graphics& g) override;

    /** The icon's box for a pad of that size: a centred square of side 10 to 30. */
    static juce::Rectangle<int> iconBox (int width, int height);

    /** Appends one closed rectangle, clockwise from the left edge, whose corners are arcs of the
        given radius where asked and square elsewhere.
    */
    static void addCornerRoundedRectangle (juce::Path& path, float x, float y, float width, float height, float radius,
                                           bool curveTopLeft, bool curveTopRight, bool curveBottomLeft, bool curveBottomRight);

private:
    bool isPlaying() const;
    juce::Path padOutline() const;
    void paintIcon (juce::Graphics& g, juce::Colour c1);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QL_PlayPauseButton)
};
