#pragma once

#include <optional>

/** What a window states to the window manager, read back from the display as the window
    manager reads it.
*/
namespace WindowManagerHints
{
    struct Size { int width = 0, height = 0; };

    /** The smallest size in the window's WM_NORMAL_HINTS; nothing when it states none. */
    std::optional<Size> minimumSize (void* nativeWindow);
}
