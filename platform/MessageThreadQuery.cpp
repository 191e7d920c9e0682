#include "platform/MessageThreadQuery.h"

#include <juce_events/juce_events.h>

bool isMessageThread() noexcept
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}
