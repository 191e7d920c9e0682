#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Problems the user must hear of, with their reason: a settings, state or user file set aside
    as damaged, a folder the program cannot write (its changes will not be saved), an audio
    device that did not open.

    Each report goes to the log at once and to the handler a window installs. Reports made before
    there is one (the settings are read before any window exists) wait for it, and the handler
    gets them together, one a line. Message thread; a report from another thread is handed over
    to it.
*/
class ProblemReport
{
public:
    using Handler = std::function<void (const juce::String& text)>;

    /** Logs the text and shows it through the handler, or keeps it until one is installed. */
    static void report (const juce::String& text);

    /** Installs the handler and hands it what is waiting; an empty handler makes reports wait
        again. Message thread.
    */
    static void setHandler (Handler newHandler);

    /** The reports kept while no handler is installed; the oldest beyond this are dropped. */
    static constexpr int mostWaiting = 8;

    /** The reason a file or folder could not be made, named by what stands in the way on its
        path: a file where a folder should be, or a folder that cannot be written; otherwise the
        system's own message in `failure`.
    */
    static juce::String whyNotCreated (const juce::File& target, const juce::Result& failure);

private:
    struct State;
    static State& state();
};
