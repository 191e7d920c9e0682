// Windows put on the desktop under Xvfb, where no window manager has created the usual atoms,
// make JUCE set properties with atom 0. JUCE installs its X error handlers only for
// JUCEApplication programs; without one, Xlib's default handler ends the whole test program.
// This program therefore installs a handler that ignores X errors, as JUCE's own one does.

#include <X11/Xlib.h>

#include <dlfcn.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }

    [[maybe_unused]] const bool xErrorsTolerated = []
    {
        using SetHandler = XErrorHandler (*) (XErrorHandler);

        if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
            if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                setHandler (ignoreXError);

        return true;
    }();
}
