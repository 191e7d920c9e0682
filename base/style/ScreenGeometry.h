#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Where a component sits on screen, as the position-dependent tints and bevels need it; and the
    program's one door to the desktop's display areas.

    The framework's own look-ups (`Component::getParentMonitorArea`, the primary display of
    `Desktop::getDisplays`) take a display for granted, and follow a null one on a machine that
    has none: a render farm, a server, a host's scanner run as a subprocess. Everything in the
    program that sizes or places itself by a display asks here instead, and gets the fallback
    area where there is no display or the display reports no area.
*/
struct ScreenGeometry
{
    /** The component's centre in screen coordinates (integer halves of its size). */
    juce::Point<int> componentCentre;

    /** The user area of the display that holds the component, or the fallback area. */
    juce::Rectangle<int> displayArea;

    /** The centre of displayArea (integer halves of its size). */
    juce::Point<int> displayCentre() const noexcept;

    static ScreenGeometry of (const juce::Component& c);

    //==============================================================================
    /** The display size the interface is designed for: a display this wide shows the editor
        unscaled, a narrower one scales it down; 800 high makes the common 16:10. The fallback
        area has this size.
    */
    static constexpr int designWidth = 1280, designHeight = 800;

    /** What stands in for a display's user area where there is none: the design size at the
        origin.
    */
    static juce::Rectangle<int> fallbackArea() noexcept;

    /** The display's user (work) area, or the fallback area for no display or one of no area. */
    static juce::Rectangle<int> userAreaOf (const juce::Displays::Display* display) noexcept;

    /** True when the desktop has at least one display with a user area. */
    static bool hasDisplay();

    /** The user area of the primary display, or the fallback area. */
    static juce::Rectangle<int> primaryUserArea();

    /** The user area of the display that holds most of the component, or the fallback area. */
    static juce::Rectangle<int> monitorAreaOf (const juce::Component& c);
};
