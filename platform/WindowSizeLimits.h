#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tells the window system the smallest and largest size of a desktop window, so that its own
    resizing (a window manager's drag or key) stops where the window's corner stops.

    The framework states the limits only for windows with the system's title bar, and at every
    move or resize of its own it replaces the window's size hints with its position alone; a
    window that draws its own title bar calls this after each of its moves and resizes. On X11
    the limits go into the window's WM_NORMAL_HINTS; elsewhere nothing happens. Message thread.
*/
struct WindowSizeLimits
{
    /** States the limits (in the component's own units) for the peer's window. */
    static void apply (juce::ComponentPeer& peer, const juce::ComponentBoundsConstrainer& limits);
};
