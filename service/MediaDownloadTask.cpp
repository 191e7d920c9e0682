#include "service/MediaDownloadTask.h"

#include "service/CancellableTransfer.h"

namespace
{
    // Long enough for a slow file host to answer; a transfer that stays below 100 bytes per
    // second for this long also ends.
    constexpr int downloadTimeoutMs = 10000;
}

MediaDownloadTask::MediaDownloadTask (const juce::URL& sourceToUse, const juce::File& target,
                                      juce::URL::DownloadTaskListener& listenerToUse)
    : juce::Thread (threadName),
      source (sourceToUse),
      listener (listenerToUse)
{
    targetLocation = target;
}

MediaDownloadTask::~MediaDownloadTask()
{
    // The stop request cancels the connection, so the thread leaves at once.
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
    // The temporary file is begun only once the server answers, so that a task given up while
    // it waits never touches the file of a later download to the same target.
    auto begun = false;
    const auto transferred = transfer (begun);
    const auto success = complete (transferred, begun);

    if (! threadShouldExit())
        listener.finished (this, success);
}

bool MediaDownloadTask::transfer (bool& begun)
{
    const auto temporary = temporaryFileFor (targetLocation);
    std::unique_ptr<juce::FileOutputStream> out;

    const auto begin = [&]
    {
        begun = true;
        temporary.deleteFile();
        out = temporary.createOutputStream();
        return out != nullptr;
    };

    CancellableTransfer connection;
    const auto result = connection.perform ({ source, false, {}, {}, downloadTimeoutMs },
                                            [&] (const CancellableTransfer::Head& head, const char* data, size_t size)
    {
        if (out == nullptr && ! begin())
            return false;

        if (! out->write (data, size))
            return false;

        contentLength = head.length;
        downloaded += (juce::int64) size;
        listener.progress (this, downloaded, contentLength);
        return true;
    });

    httpCode = result.head.status;
    contentLength = result.head.length;

    // An answer without a body is an empty file.
    if (result.outcome != CancellableTransfer::Outcome::complete || (out == nullptr && ! begin()))
        return false;

    out->flush();
    const auto written = ! out->getStatus().failed();
    out.reset();
    return written && (contentLength < 0 || downloaded == contentLength);
}

bool MediaDownloadTask::complete (bool transferred, bool begun)
{
    const auto temporary = temporaryFileFor (targetLocation);
    const auto statusOk = httpCode >= 200 && httpCode < 300;
    const auto success = transferred && statusOk && ! threadShouldExit() && temporary.moveFileTo (targetLocation);

    if (! success && begun)
        temporary.deleteFile();

    error = ! success;
    finished = true;
    ended = true;
    return success;
}
