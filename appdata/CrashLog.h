#pragma once

#include <juce_core/juce_core.h>

/** The crash-log writer: when the process crashes, the back-trace of the crashing thread goes to
    `userSupportFolder`/"crashLog" (UTF-8, "\r\n" line ends), where the online services pick it up.
*/
struct CrashLog
{
    /** Makes `handleCrash` the process's crash handler. */
    static void install();

    /** The crash handler: writes the current thread's back-trace to `getFile`. */
    static void handleCrash (void*);

    /** Writes the trimmed text to the file with "\r\n" line ends; an empty text writes nothing and
        keeps an older log. Returns true when a log was written.
    */
    static bool write (const juce::String& backtrace, const juce::File& target);

    static juce::File getFile();
};
