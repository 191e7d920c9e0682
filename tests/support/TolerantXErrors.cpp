/*
 * Swaps Xlib's process-wide error handler for one that writes to stderr and returns.
 */
#include "support/TolerantXErrors.h"

#if defined (__linux__)
 #include <X11/Xlib.h>
 #include <cstdio>

namespace
{
    int printXError (Display* display, XErrorEvent* event)
    {
        char text[128] = {};
        XGetErrorText (display, event->error_code, text, sizeof (text));
        std::fprintf (stderr, "X error ignored: %s (request %d)\n", text, (int) event->request_code);
        // Xlib ignores the value; returning at all is what lets the process go on.
        return 0;
    }
}

void installTolerantXErrorHandler()
{
    XSetErrorHandler (printXError);
}
#else
void installTolerantXErrorHandler() {}
#endif
