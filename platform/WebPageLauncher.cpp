#include "platform/WebPageLauncher.h"

bool WebPageLauncher::isOpenableAddress (const juce::URL& url)
{
    const auto scheme = url.getScheme().toLowerCase();
    const auto address = url.toString (true);

    return (scheme == "http" || scheme == "https")
        && url.getDomain().isNotEmpty()
        && ! address.containsAnyOf ("\r\n\t ");
}

bool WebPageLauncher::open (const juce::URL& url)
{
    if (! isOpenableAddress (url))
        return false;

   #if JUCE_LINUX || JUCE_BSD
    // An argument list, never a command line: the address reaches xdg-open unchanged.
    juce::ChildProcess launcher;
    return launcher.start (juce::StringArray { "xdg-open", url.toString (true) }, 0);
   #else
    return url.launchInDefaultBrowser();
   #endif
}
