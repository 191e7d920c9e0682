#include "service/ServiceConnection.h"

#include "base/text/Utf8Check.h"

namespace
{
    // Large enough to read a usual answer in one go, small enough to notice a stop request soon.
    constexpr int readChunkBytes = 16384;
}

std::optional<juce::String> ServiceConnection::post (const juce::URL& request, int connectionTimeoutMs)
{
    if (request.toString (false).isEmpty())
        return std::nullopt;

    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inPostData)
                             .withConnectionTimeoutMs (connectionTimeoutMs);

    const auto stream = request.createInputStream (options);

    if (callerMustStop())
        return std::nullopt;

    if (stream == nullptr)
        return juce::String();

    return readAnswer (*stream);
}

bool ServiceConnection::callerMustStop()
{
    return juce::Thread::currentThreadShouldExit();
}

std::optional<juce::String> ServiceConnection::readAnswer (juce::InputStream& stream)
{
    juce::MemoryOutputStream answer;
    juce::HeapBlock<char> chunk (readChunkBytes);

    while (! stream.isExhausted())
    {
        const auto bytesRead = stream.read (chunk.get(), readChunkBytes);

        if (callerMustStop())
            return std::nullopt;

        if (bytesRead <= 0)
            break;

        answer.write (chunk.get(), (size_t) bytesRead);
    }

    // Bytes that are no UTF-8 text make no answer: the framework's strings would misread them.
    return Utf8Check::toString (answer.getData(), answer.getDataSize()).value_or (juce::String());
}
