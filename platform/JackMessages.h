#pragma once

/** Sends the JACK library's messages to the program's log instead of the standard error stream;
    where no logger is installed (the framework's fallback prints on the terminal) they are
    dropped.

    A probe for a JACK server that is not running (the framework's device scan, or the JACK
    plug-in of the system's ALSA set-up) makes the library print some ten lines at every start.
    The library's message handlers are process-wide, so they are set once, before the audio
    devices are first scanned; where the library is not installed nothing happens. Message
    thread; the handlers themselves may be called on any thread.
*/
struct JackMessages
{
    /** Installs the handlers; false where the JACK library is not installed. */
    static bool sendToLog();
};
