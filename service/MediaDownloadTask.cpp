#include "service/MediaDownloadTask.h"

namespace
{
    // Long enough for a slow file host to answer; the framework also ends a transfer that stays
    // below 100 bytes per second for this long.
    constexpr int downloadTimeoutMs = 10000;

    constexpr int transferChunkBytes = 32768;
}

MediaDownloadTask::MediaDownloadTask (const juce::URL& sourceToUse, const juce::File& target,
                                      juce::URL::DownloadTaskListener& listenerToUse)
    : juce::Thread ("Media download"),
      source (sourceToUse),
      listener (listenerToUse)
{
    targetLocation = target;
}

MediaDownloadTask::~MediaDownloadTask()
{
    signalThreadShouldExit();
    canceller.cancel();
    stopThread (-1);
}

void MediaDownloadTask::start()
{
    startThread();
}

juce::File MediaDownloadTask::temporaryFileFor (const juce::File& target)
{
    return target.getSiblingFile (target.getFileName() + ".download");
}

void MediaDownloadTask::run()
{
    juce::WebInputStream stream (source, false);
    stream.withConnectionTimeout (downloadTimeoutMs);

    bool transferred = false;

    if (canceller.attach (stream))
    {
        if (stream.connect (nullptr))
        {
            httpCode = stream.getStatusCode();
            contentLength = stream.getTotalLength();
            const auto temporary = temporaryFileFor (targetLocation);
            temporary.deleteFile();

            if (auto out = temporary.createOutputStream())
                transferred = transfer (stream, *out);
        }

        canceller.detach();
    }

    const auto success = complete (transferred);

    if (! threadShouldExit())
        listener.finished (this, success);
}

bool MediaDownloadTask::transfer (juce::WebInputStream& stream, juce::OutputStream& out)
{
    juce::HeapBlock<char> chunk (transferChunkBytes);

    while (! stream.isExhausted())
    {
        if (threadShouldExit())
            return false;

        listener.progress (this, downloaded, contentLength);

        const auto bytesRead = stream.read (chunk.get(), transferChunkBytes);

        if (bytesRead < 0 || threadShouldExit())
            return false;

        if (bytesRead == 0)
            break;

        if (! out.write (chunk.get(), (size_t) bytesRead))
            return false;

        downloaded += bytesRead;
    }

    out.flush();

    return ! stream.isError() && (contentLength < 0 || downloaded == contentLength);
}

bool MediaDownloadTask::complete (bool transferred)
{
    const auto temporary = temporaryFileFor (targetLocation);
    const auto statusOk = httpCode >= 200 && httpCode < 300;
    const auto success = transferred && statusOk && ! threadShouldExit() && temporary.moveFileTo (targetLocation);

    if (! success)
        temporary.deleteFile();

    error = ! success;
    finished = true;
    ended = true;
    return success;
}
