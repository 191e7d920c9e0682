/*
 * Makes the close, minimise and maximise buttons of a window's title bar and paints them. create()
 * builds each icon as a path to be filled, laid out on a unit square, with one shape for the
 * normal state and one for the toggled state. paintButton() picks between them and scales the
 * shape to the button, so path coordinates are proportions, not pixels.
 */
#include "base/style/TitleBarButton.h"

namespace
{
    // The strokes of the shapes, as a share of the icon's side.
    constexpr float strokeShare = 0.16f;

    // A pressed or disabled button's icon is this opaque.
    constexpr float dimmedAlpha = 0.6f;

    const juce::Colour closeColour { 0xff9a131d }, minimiseColour { 0xffaa8811 }, maximiseColour { 0xff0a830a };

    // Each line becomes a closed outline 0.16 wide, because paintButton() fills paths and a bare
    // line has no area.
    juce::Path strokes (std::initializer_list<juce::Line<float>> lines)
    {
        juce::Path shape;

        for (const auto& line : lines)
            shape.addLineSegment (line, strokeShare);

        return shape;
    }

    /** Two overlapping frames: the window as it was before it filled the screen. */
    juce::Path restoreShape()
    {
        juce::Path frames;
        frames.addRectangle (0.0f, 0.3f, 0.7f, 0.7f);
        // The back frame stays open: its line starts and ends on the front frame's edges, leaving
        // out the corner hidden behind it.
        frames.startNewSubPath (0.3f, 0.3f);
        frames.lineTo (0.3f, 0.0f);
        frames.lineTo (1.0f, 0.0f);
        frames.lineTo (1.0f, 0.7f);
        frames.lineTo (0.7f, 0.7f);

        juce::Path outline;
        juce::PathStrokeType (strokeShare).createStrokedPath (outline, frames);
        return outline;
    }
}

TitleBarButton::TitleBarButton (const juce::String& name, juce::Colour c, juce::Path normalShape, juce::Path toggledShape)
    : juce::Button (name),
      colour (c),
      normal (std::move (normalShape)),
      toggled (std::move (toggledShape))
{
}

TitleBarButton* TitleBarButton::create (int buttonType)
{
    switch (buttonType)
    {
        case juce::DocumentWindow::closeButton:
        {
            const auto cross = strokes ({ { 0.0f, 0.0f, 1.0f, 1.0f }, { 1.0f, 0.0f, 0.0f, 1.0f } });
            return new TitleBarButton ("close", closeColour, cross, cross);
        }

        case juce::DocumentWindow::minimiseButton:
        {
            // A bar at the bottom of a square: the square keeps it at the icon's width.
            auto bar = strokes ({ { 0.0f, 0.9f, 1.0f, 0.9f } });
            // This rectangle has no area but stretches the path's bounds up to y 0; without it the
            // fit would centre the bar vertically.
            bar.addRectangle (0.0f, 0.0f, 0.0f, 0.0f);
            return new TitleBarButton ("minimise", minimiseColour, bar, bar);
        }

        case juce::DocumentWindow::maximiseButton:
            return new TitleBarButton ("maximise", maximiseColour,
                                       strokes ({ { 0.5f, 0.0f, 0.5f, 1.0f }, { 0.0f, 0.5f, 1.0f, 0.5f } }), restoreShape());

        default:
            return nullptr;
    }
}

juce::Rectangle<float> TitleBarButton::iconArea() const
{
    const auto side = (float) getHeight() * iconShare;
    return getLocalBounds().toFloat().withSizeKeepingCentre (side, side);
}

void TitleBarButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto shown = ! isEnabled() || isDown ? colour.withAlpha (dimmedAlpha) : colour;
    auto iconColour = shown;

    if (isHighlighted)
    {
        g.fillAll (shown);
        // Under the mouse the button is filled with its own colour and the icon takes the window's
        // background, so it looks cut out. The true lets the lookup climb to the parent
        // components.
        iconColour = findColour (juce::ResizableWindow::backgroundColourId, true);
    }

    const auto& shape = getToggleState() ? toggled : normal;
    g.setColour (iconColour);
    g.fillPath (shape, shape.getTransformToScaleToFit (iconArea(), true));
}
