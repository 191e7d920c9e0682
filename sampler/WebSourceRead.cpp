#include "sampler/WebSourceRead.h"

namespace
{
    bool isSuccess (int statusCode) noexcept
    {
        return statusCode >= 200 && statusCode < 300;
    }
}

WebSourceRead::WebSourceRead (const juce::URL& addressToRead, size_t bytesToRead, int connectionTimeoutMs, Done whenRead)
    : address (addressToRead), budget (bytesToRead), timeoutMs (connectionTimeoutMs), done (std::move (whenRead)),
      stream (addressToRead, false)
{
    stream.withConnectionTimeout (timeoutMs);
}

std::shared_ptr<WebSourceRead> WebSourceRead::start (const juce::URL& address, size_t budget, int timeoutMs, Done done)
{
    auto read = std::make_shared<WebSourceRead> (address, budget, timeoutMs, std::move (done));

    if (! juce::Thread::launch ([read] { read->run(); }))
        read->deliver ({});

    return read;
}

void WebSourceRead::cancel()
{
    // The stream's own cancel may be called from any thread, and ends a connection or read
    // under way as well as any one still to come.
    cancelled = true;
    stream.cancel();
}

void WebSourceRead::run()
{
    juce::Thread::setCurrentThreadName (threadName);
    deliver (readStart());
}

juce::MemoryBlock WebSourceRead::readStart()
{
    juce::MemoryBlock bytes (budget);

    // The stream is read only as far as the budget: an endless one is not kept open for more.
    const auto numRead = budget > 0 ? stream.read (bytes.getData(), (int) budget) : 0;

    if (numRead <= 0 || ! isSuccess (stream.getStatusCode()))
        return {};

    bytes.setSize ((size_t) numRead);
    return bytes;
}

void WebSourceRead::deliver (juce::MemoryBlock bytes)
{
    juce::MessageManager::callAsync ([self = shared_from_this(), bytes = std::move (bytes)]
    {
        if (! self->cancelled.load())
            self->done (bytes);
    });
}
