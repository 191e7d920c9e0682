#include "platform/WebPageLauncher.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <string>
 #include <vector>

 #include <sys/wait.h>
 #include <unistd.h>

namespace
{
    /** Starts the program with its arguments through an intermediate child that ends at once,
        so the program is handed to the system to reap and no child is left behind in this
        process; false when the program could not be started.
    */
    bool startDetached (const juce::StringArray& arguments)
    {
        // Built before forking: only exec and exit run in the children.
        std::vector<std::string> strings;

        for (const auto& a : arguments)
            strings.push_back (a.toStdString());

        std::vector<char*> argv;

        for (auto& a : strings)
            argv.push_back (a.data());

        argv.push_back (nullptr);

        const auto intermediate = fork();

        if (intermediate < 0)
            return false;

        if (intermediate == 0)
        {
            const auto program = fork();

            if (program == 0)
            {
                execvp (argv[0], argv.data());
                _exit (127);
            }

            _exit (program > 0 ? 0 : 1);
        }

        int status = 0;

        while (waitpid (intermediate, &status, 0) < 0)
            if (errno != EINTR)
                return false;

        return WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }
}
#endif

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
    return startDetached ({ "xdg-open", url.toString (true) });
   #else
    return url.launchInDefaultBrowser();
   #endif
}
