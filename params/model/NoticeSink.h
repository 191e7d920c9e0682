#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** The one place short notices for the user go ("Mapped ...", " Waiting for Midi ").

    Notices are shown on the message thread; one posted from another thread is handed over to it.
    Until a window installs a handler, notices go to the log.
*/
class NoticeSink
{
public:
    using Handler = std::function<void (const juce::String&)>;

    /** Shows the text through the current handler. */
    static void show (const juce::String& text);

    /** Replaces the handler (message thread); an empty handler restores the log. */
    static void setHandler (Handler newHandler);

private:
    static Handler& currentHandler();
};
