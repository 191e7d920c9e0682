#include "platform/MessageThreadQuery.h"

#include <juce_events/juce_events.h>

bool isMessageThread() noexcept
{
    // The manager this thread last found it was not the message thread of.
    thread_local const juce::MessageManager* notTheMessageThreadOf = nullptr;

    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();

    if (manager == nullptr)
        return false;

    if (manager == notTheMessageThreadOf)
        return false;

    if (manager->isThisTheMessageThread())
        return true;

    notTheMessageThreadOf = manager;
    return false;
}
