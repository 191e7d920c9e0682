#pragma once

#include "plugin/frame/InternalPlugin.h"

/** A view's hold on the processor it shows, for a processor type derived from `InternalPlugin`:
    a weak reference to the processor's frame, given back as the processor's own type, null once
    the processor has gone. Read it on the message thread, before every use.
*/
template <typename Processor>
class WeakProcessor
{
public:
    WeakProcessor (Processor* processorToHold = nullptr) noexcept
        : reference (processorToHold)
    {
    }

    Processor* get() const noexcept             { return static_cast<Processor*> (reference.get()); }
    operator Processor*() const noexcept        { return get(); }
    Processor* operator->() const noexcept      { return get(); }

private:
    juce::WeakReference<InternalPlugin> reference;
};
