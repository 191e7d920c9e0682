#pragma once

#include <juce_core/juce_core.h>

/** The crash-log writer: when the process crashes, the back-trace of the crashing thread goes to
    `userSupportFolder`/"crashLog" (UTF-8, "\r\n" line ends), where the online services pick it up.

    On POSIX systems the handler runs inside a signal handler, where nothing may lock or allocate:
    the log's path is formatted into a fixed buffer when the handler is installed (and the
    unwinder loaded then), and the handler itself only takes the frames, writes them with `open`,
    `write` and `close` into a temporary sibling that `rename` puts in place, and ends the process
    with `_exit`. The log names each frame's address and the load address of the program's own
    module, enough to find the functions with the build's symbols.

    Sanitizer builds install no handler: their runtime reports a crash (a stack overflow too)
    itself, which a handler of ours would hide.
*/
struct CrashLog
{
    /** True when this build installs the handler. */
    static bool handlesCrashes() noexcept;

    /** Makes `handleCrash` the process's crash handler, writing to `getFile` as it is now. */
    static void install();

    /** The crash handler: writes the current thread's back-trace to the installed path. On POSIX
        systems it then ends the process.
    */
    static void handleCrash (void*);

    /** Writes the trimmed text to the file with "\r\n" line ends; an empty text writes nothing and
        keeps an older log. Returns true when a log was written.
    */
    static bool write (const juce::String& backtrace, const juce::File& target);

    static juce::File getFile();
};
