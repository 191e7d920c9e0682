/*
 * Reads a window's size hints from the X server over a short-lived connection; without X11 the
 * answer is always empty.
 */
#include "support/WindowManagerHints.h"

#include <cstdint>

#if defined (__linux__)
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>

std::optional<WindowManagerHints::Size> WindowManagerHints::minimumSize (void* nativeWindow)
{
    // A connection of its own: the property is the server's, whoever set it.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return std::nullopt;

    XSizeHints hints {};
    long supplied = 0;
    std::optional<Size> size;

    // Hints may exist without a minimum, say with only a maximum size set; the flag tells that
    // from a real 0 x 0.
    if (XGetWMNormalHints (display, (Window) reinterpret_cast<uintptr_t> (nativeWindow), &hints, &supplied) != 0
         && (hints.flags & PMinSize) != 0)
        size = Size { hints.min_width, hints.min_height };

    XCloseDisplay (display);
    return size;
}
#else
std::optional<WindowManagerHints::Size> WindowManagerHints::minimumSize (void*) { return std::nullopt; }
#endif
