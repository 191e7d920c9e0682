/*
 * Hands each notice to the installed handler, or to the log, on the message thread; calls from
 * other threads are re-posted there, so the handler is used without a lock.
 */
#include "params/model/NoticeSink.h"
#include "platform/MessageThreadQuery.h"

NoticeSink::Handler& NoticeSink::currentHandler()
{
    static Handler handler;
    return handler;
}

void NoticeSink::show (const juce::String& text)
{
    if (! isMessageThread())
    {
        juce::MessageManager::callAsync ([text] { show (text); });
        return;
    }

    if (auto& handler = currentHandler())
        handler (text);
    else
        juce::Logger::writeToLog (text);
}

void NoticeSink::setHandler (Handler newHandler)
{
    JUCE_ASSERT_MESSAGE_THREAD
    currentHandler() = std::move (newHandler);
}
