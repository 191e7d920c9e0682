#pragma once

/** Makes X protocol errors non-fatal in a test program, as JUCE makes them in a standalone
    program: JUCE installs its own error handler only when it runs as an application, so in a
    test program Xlib's default handler would end the process on the first asynchronous error.
    Such errors come from races with the window manager on the shared test display (a window
    restacked or queried just as another one changes) and are printed, not fatal. Does nothing
    where there is no X11.
*/
void installTolerantXErrorHandler();
