#include "platform/MessageThreadQuery.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace
{
    std::atomic<juce::Thread::ThreadID> recordedMessageThread { nullptr };
}

bool isMessageThread() noexcept
{
    const auto current = juce::Thread::getCurrentThreadId();

    if (const auto recorded = recordedMessageThread.load(); recorded != nullptr)
        return recorded == current;

    // Before the first record the manager's own id, read as the framework reads it.
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();

    if (manager == nullptr || manager->getCurrentMessageThread() != current)
        return false;

    recordedMessageThread.store (current);
    return true;
}

void noteMessageThread() noexcept
{
    recordedMessageThread.store (juce::Thread::getCurrentThreadId());
}
