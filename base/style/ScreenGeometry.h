#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where a component sits on screen, as the position-dependent tints and bevels need it. */
struct ScreenGeometry
{
    /** The component's centre in screen coordinates (integer halves of its size). */
    juce::Point<int> componentCentre;

    /** The user area of the display that holds the component. */
    juce::Rectangle<int> displayArea;

    /** The centre of displayArea (integer halves of its size). */
    juce::Point<int> displayCentre() const noexcept
    {
        return displayArea.getPosition() + juce::Point<int> (displayArea.getWidth() / 2, displayArea.getHeight() / 2);
    }

    /** The user (work) area of the primary display; empty when there is no display at all. */
    static juce::Rectangle<int> primaryUserArea()
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            return display->userArea;

        return {};
    }

    static ScreenGeometry of (const juce::Component& c)
    {
        const auto topLeft = c.localPointToGlobal (juce::Point<int>());
        return { topLeft + juce::Point<int> (c.getWidth() / 2, c.getHeight() / 2), c.getParentMonitorArea() };
    }
};
