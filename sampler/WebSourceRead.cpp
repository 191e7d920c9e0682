#include "sampler/WebSourceRead.h"

namespace
{
    bool isSuccess (int statusCode) noexcept
    {
        return statusCode >= 200 && statusCode < 300;
    }
}

WebSourceRead::WebSourceRead (const juce::URL& addressToRead, size_t bytesToRead, int connectionTimeoutMs, Done whenRead)
    : juce::Thread (threadName),
      address (addressToRead), budget (bytesToRead), timeoutMs (connectionTimeoutMs),
      answer (std::make_shared<Answer>())
{
    answer->done = std::move (whenRead);
}

std::unique_ptr<WebSourceRead> WebSourceRead::start (const juce::URL& address, size_t budget, int timeoutMs, Done done)
{
    std::unique_ptr<WebSourceRead> read (new WebSourceRead (address, budget, timeoutMs, std::move (done)));

    if (! read->startThread())
        read->deliver ({});

    return read;
}

WebSourceRead::~WebSourceRead()
{
    answer->givenUp = true;

    // The transfer wakes from its wait at once, so the thread is gone within moments.
    transfer.cancel();
    stopThread (-1);
}

void WebSourceRead::run()
{
    auto bytes = readStart();

    if (! threadShouldExit() && ! transfer.isCancelled())
        deliver (std::move (bytes));
}

juce::MemoryBlock WebSourceRead::readStart()
{
    // Without a budget nothing is read, so no connection is made.
    if (budget == 0)
        return {};

    juce::MemoryOutputStream bytes;
    bytes.preallocate (budget);

    // The source is read only as far as the budget: an endless one is not kept open for more,
    // and the body of a failure is not read at all.
    const auto keep = [this, &bytes] (const CancellableTransfer::Head& head, const char* data, size_t size)
    {
        if (! isSuccess (head.status))
            return false;

        bytes.write (data, juce::jmin (size, budget - bytes.getDataSize()));
        return bytes.getDataSize() < budget;
    };

    CancellableTransfer::Request request;
    request.url = address;
    request.connectionTimeoutMs = timeoutMs;
    const auto result = transfer.perform (request, keep);

    // As far as it came, a source that broke off is still its start.
    if (result.outcome == CancellableTransfer::Outcome::cancelled || ! isSuccess (result.head.status))
        return {};

    return bytes.getMemoryBlock();
}

void WebSourceRead::deliver (juce::MemoryBlock bytes)
{
    juce::MessageManager::callAsync ([answerToGive = answer, bytes = std::move (bytes)]
    {
        if (! answerToGive->givenUp.load())
            answerToGive->done (bytes);
    });
}
