#pragma once

#include <juce_core/juce_core.h>

/** Opens a web page in the user's browser without handing the address to a shell.

    Only http and https addresses with a host are opened; anything else (other schemes, text that
    is no address) is refused, so that text from the service can never start a program. On Linux
    the address goes to "xdg-open" as its one argument, started detached so that this process is
    left with no child of it to reap; elsewhere to the platform's own call.
*/
class WebPageLauncher
{
public:
    /** True when the address is one this launcher opens. */
    static bool isOpenableAddress (const juce::URL& url);

    /** Opens the page; false when the address is refused or the browser could not be started. */
    static bool open (const juce::URL& url);
};
