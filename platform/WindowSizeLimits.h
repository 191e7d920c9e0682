#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tells the window system the smallest and largest size of a desktop window, so that its own
    resizing (a window manager's drag or key) stops where the window's corner stops, and, for a
    window whose content keeps one shape, that shape.

    The framework states the limits only for windows with the system's title bar, and at every
    move or resize of its own it replaces the window's size hints with its position alone; a
    window that draws its own title bar calls this after each of its moves and resizes. On X11
    the limits go into the window's WM_NORMAL_HINTS; elsewhere nothing happens. Message thread.
*/
struct WindowSizeLimits
{
    /** A content area that keeps its width-to-height ratio, within a range, inside a frame of
        fixed size.
    */
    struct Shape
    {
        double minimumAspectRatio = 0.0, maximumAspectRatio = 0.0;    // 0: any shape
        juce::BorderSize<int> frame;
    };

    /** States the limits (in the component's own units) for the peer's window. With a ratio,
        the window manager is told to size the window so that the area inside the frame keeps
        it: the base size is the frame, the smallest and largest aspect the shape's range.
    */
    static void apply (juce::ComponentPeer& peer, const juce::ComponentBoundsConstrainer& limits, Shape shape);
};
