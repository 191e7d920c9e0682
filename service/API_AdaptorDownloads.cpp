#include "service/API_Adaptor.h"

#include "service/DownloadLocations.h"
#include "service/MediaDownloadTask.h"

namespace
{
    bool isWebAddress (const juce::URL& url)
    {
        const auto scheme = url.getScheme().toLowerCase();
        return scheme == "http" || scheme == "https";
    }
}

void API_Adaptor::downloadToFile (const juce::URL& source, const juce::File& target)
{
    // Only web addresses are fetched: a "file:" link would copy a local file into our folders.
    if (target == juce::File() || ! isWebAddress (source) || target.existsAsFile()
        || isDownloading (target.getFullPathName()))
        return;

    if (! target.getParentDirectory().createDirectory())
        return;

    const juce::ScopedLock sl (downloadLock);

    auto slot = std::find_if (downloadTasks.begin(), downloadTasks.end(),
                              [] (const auto& task) { return task == nullptr || task->hasEnded(); });

    if (slot == downloadTasks.end())
    {
        if ((int) downloadTasks.size() >= maximumDownloads)
            return;

        slot = downloadTasks.insert (downloadTasks.end(), nullptr);
    }

    *slot = std::make_unique<MediaDownloadTask> (source, target, *this);
    (*slot)->start();
}

bool API_Adaptor::isDownloading (const juce::String& targetPath) const
{
    const juce::ScopedLock sl (downloadLock);

    return std::any_of (downloadTasks.begin(), downloadTasks.end(), [&] (const auto& task)
    {
        return task != nullptr && ! task->hasEnded()
               && (targetPath.isEmpty() || task->getTargetLocation().getFullPathName().equalsIgnoreCase (targetPath));
    });
}

juce::File API_Adaptor::localFileForUrl (const juce::URL& url)
{
    return DownloadLocations::localFileForUrl (url);
}

void API_Adaptor::finished (juce::URL::DownloadTask* task, bool)
{
    // Listeners learn of the end by the answer under the file's address and check the file.
    const auto target = task->getTargetLocation();
    storeResponse (juce::URL (target), target.getFullPathName());
    downloadProgress = 0;
    sendChangeMessage();
}

void API_Adaptor::progress (juce::URL::DownloadTask*, juce::int64 bytesDownloaded, juce::int64 totalLength)
{
    if (totalLength == 0)
        downloadProgress = 100;
    else if (totalLength > 0)
        downloadProgress = (int) (bytesDownloaded * 100 / totalLength);
}
