#pragma once

#include <functional>
#include <mutex>

/** A function that a higher layer installs for a lower one to call: the way a lower layer
    reaches code above it (a view, a window, a player from another subsystem) without
    including it. The program's start-up code installs each hook once, before anything asks
    for it; a call finds either the installed function or nothing.

    Installing and reading take a short lock, so install and ask only off the audio thread.
*/
template <typename Signature>
class InstalledHook
{
public:
    using Function = std::function<Signature>;

    /** Installs the function; an empty one uninstalls. */
    void install (Function newFunction)
    {
        const std::lock_guard<std::mutex> lock (functionLock);
        function = std::move (newFunction);
    }

    /** A copy of the installed function, empty when none is; call it outside the lock. */
    Function get() const
    {
        const std::lock_guard<std::mutex> lock (functionLock);
        return function;
    }

private:
    mutable std::mutex functionLock;
    Function function;
};
