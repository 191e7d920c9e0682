#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A button of a window's title bar (close, minimise, maximise): its shape in its colour over
    the title bar, filling most of the bar's height so that it stays as readable as the bar's
    text, and inverted while the pointer is over it.
*/
class TitleBarButton  : public juce::Button
{
public:
    /** Shapes are drawn scaled into the icon's square, keeping their proportions. */
    TitleBarButton (const juce::String& name, juce::Colour colour, juce::Path normalShape, juce::Path toggledShape);

    /** The share of the button's height the icon takes. */
    static constexpr float iconShare = 0.7f;

    /** The square the icon is drawn in, centred in the button. */
    juce::Rectangle<float> iconArea() const;

    /** A button of the framework's kind (`juce::DocumentWindow::closeButton` and so on). */
    static TitleBarButton* create (int buttonType);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

private:
    const juce::Colour colour;
    const juce::Path normal, toggled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TitleBarButton)
};
