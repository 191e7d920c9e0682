#include "service/ServiceConnection.h"

#include "base/text/Utf8Check.h"

std::optional<juce::String> ServiceConnection::post (const juce::URL& request, int connectionTimeoutMs,
                                                     const FileUploads& uploads)
{
    if (request.toString (false).isEmpty())
        return std::nullopt;

    juce::MemoryOutputStream bytes;
    CancellableTransfer transfer;
    const auto result = transfer.perform ({ request, true, uploads, {}, connectionTimeoutMs },
                                          [&bytes] (const CancellableTransfer::Head&, const char* data, size_t size)
                                          {
                                              return bytes.write (data, size);
                                          });

    if (result.outcome == CancellableTransfer::Outcome::cancelled)
        return std::nullopt;

    if (result.outcome == CancellableTransfer::Outcome::failed)
        return juce::String();

    // Bytes that are no UTF-8 text make no answer: the framework's strings would misread them.
    return Utf8Check::toString (bytes.getData(), bytes.getDataSize()).value_or (juce::String());
}
