/*
 * Logs problem texts and passes them to a handler, or keeps them until setHandler installs one.
 * report moves itself to the message thread before it touches the static state it shares with
 * setHandler, so that state needs no lock.
 */
#include "appdata/ProblemReport.h"

#include "platform/MessageThreadQuery.h"

#include <juce_events/juce_events.h>

struct ProblemReport::State
{
    Handler handler;
    juce::StringArray waiting;
};

ProblemReport::State& ProblemReport::state()
{
    static State s;
    return s;
}

void ProblemReport::report (const juce::String& text)
{
    if (! isMessageThread())
    {
        // The text is captured by value, since the caller's string may be gone when the message
        // loop runs this.
        juce::MessageManager::callAsync ([text] { report (text); });
        return;
    }

    juce::Logger::writeToLog (text);
    auto& s = state();

    if (s.handler != nullptr)
    {
        s.handler (text);
        return;
    }

    s.waiting.add (text);

    if (s.waiting.size() > mostWaiting)
        s.waiting.remove (0);
}

void ProblemReport::setHandler (Handler newHandler)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& s = state();
    s.handler = std::move (newHandler);

    if (s.handler == nullptr || s.waiting.isEmpty())
        return;

    const auto waiting = s.waiting.joinIntoString ("\n");
    // Emptied before the handler runs, so the texts handed over cannot be delivered twice.
    s.waiting.clear();
    s.handler (waiting);
}

juce::String ProblemReport::whyNotCreated (const juce::File& target, const juce::Result& failure)
{
    // The nearest part of the path that exists says what is in the way.
    for (auto part = target; ! part.isRoot(); part = part.getParentDirectory())
    {
        // If "/a/b/c" is wanted and "/a/b" is a file, "c" is passed over and "/a/b" is named.
        if (! part.exists())
            continue;

        if (! part.isDirectory())
            return part.getFullPathName() + " is a file where a folder should be";

        if (! part.hasWriteAccess())
            return "the folder " + part.getFullPathName() + " cannot be written";

        break;
    }

    return failure.getErrorMessage();
}
