#include "service/updates/AutoUpdater.h"

#include "ProductIdentity.h"
#include "base/shell/ProgramConstants.h"
#include "platform/UpdatePlatform.h"
#include "service/API_Adaptor.h"
#include "service/CancellableTransfer.h"
#include "service/JsonToJuceReader.h"
#include "service/MediaDownloadTask.h"
#include "service/ServiceSession.h"

#include <mutex>

namespace
{
    // The check's answer is a few hundred bytes; a longer one is not read to its end.
    constexpr int largestAnswerBytes = 65536;

    // The web site's "date" counts seconds; later dates (some thirty million years on) count as
    // this one, which stays exact as a double and far from overflowing in milliseconds.
    constexpr double latestPublicationSeconds = 1.0e15;

    juce::String defaultWebSiteAddress()
    {
        return "https://" + juce::String (ProductIdentity::webHost) + "/";
    }

    struct WebSite
    {
        std::mutex lock;
        juce::String address { defaultWebSiteAddress() };
    };

    // Function-local, so that checkers built during static initialisation find it ready.
    WebSite& webSite()
    {
        static WebSite site;
        return site;
    }
}

AutoUpdater::AutoUpdater()
    : juce::Thread ("AutoUpdater Thread"),
      productName (ProductIdentity::productName),
      moduleFile (UpdatePlatform::moduleFile())
{
}

AutoUpdater::~AutoUpdater()
{
    // The stop request cancels the check's connection, so the thread leaves at once.
    stopThread (stopTimeoutMs);
    downloadTask.reset();
}

//==============================================================================
juce::String AutoUpdater::getWebSiteAddress()
{
    auto& site = webSite();
    const std::scoped_lock sl (site.lock);
    return ServiceSession::isAcceptableBaseAddress (site.address) ? site.address : juce::String();
}

void AutoUpdater::setWebSiteAddress (const juce::String& newAddress)
{
    auto address = newAddress.trim();

    if (address.isNotEmpty() && ! address.endsWithChar ('/'))
        address << '/';

    auto& site = webSite();
    const std::scoped_lock sl (site.lock);
    site.address = address;
}

void AutoUpdater::useDefaultWebSiteAddress()
{
    setWebSiteAddress (defaultWebSiteAddress());
}

juce::String AutoUpdater::checkHeaders()
{
    return "User-Agent: Mozilla/5.0 (Macintosh; Intel Mac OS X 10_10_5) AppleWebKit/537.36 (KHTML, like Gecko) "
           "Chrome/45.0.2454.101 Safari/537.36\r\n"
           "Cache-Control: no-cache, no-store, must-revalidate\r\n"
           "Pragma: no-cache\r\n";
}

const juce::URL::DownloadTask* AutoUpdater::getCurrentDownload() const noexcept
{
    return downloadTask.get();
}

//==============================================================================
void AutoUpdater::run()
{
    const auto site = getWebSiteAddress();

    if (site.isEmpty())
        return;

    const auto query = site + "?action=checkUpdate&product=" + juce::URL::addEscapeChars (productName, true)
                            + "&os=" + UpdatePlatform::updateCheckOS();
    const auto answer = fetchAnswer (juce::URL (query));

    if (! answer.has_value())
        return;

    juce::ValueTree response ("response");
    JsonToJuceReader().readJson (answer->getData(), answer->getSize(), response);

    const auto update = response.getChildWithName ("update");

    if (! update.isValid())
        return;

    // Read as a double first: a converted out-of-range double is no defined integer.
    const auto date = juce::jlimit (0.0, latestPublicationSeconds, (double) update["date"]);
    const auto publishedSeconds = (juce::int64) date;
    updatesFolder.createDirectory();

    const auto path = update["path"].toString();
    const auto installedMs = moduleFile.getLastModificationTime().toMilliseconds();

    if (installedMs < publishedSeconds * 1000)
        startDownload (juce::URL (site + path.replace (" ", "%20")));
}

std::optional<juce::MemoryBlock> AutoUpdater::fetchAnswer (const juce::URL& query)
{
    juce::MemoryBlock block;
    CancellableTransfer connection;
    const auto result = connection.perform ({ query, false, {}, juce::StringArray::fromLines (checkHeaders()), 0 },
                                            [&block] (const CancellableTransfer::Head&, const char* data, size_t size)
    {
        // The rest of a longer answer is not read.
        block.append (data, juce::jmin (size, (size_t) largestAnswerBytes - block.getSize()));
        return block.getSize() < (size_t) largestAnswerBytes;
    });

    const auto readWhole = result.outcome == CancellableTransfer::Outcome::complete
                           || (result.outcome == CancellableTransfer::Outcome::failed && block.getSize() == (size_t) largestAnswerBytes);

    if (! readWhole || threadShouldExit())
        return std::nullopt;

    return block;
}

void AutoUpdater::startDownload (const juce::URL& source)
{
    // The path comes from outside: the address must stay a plain one on an acceptable host.
    if (! ServiceSession::isAcceptableBaseAddress (source.toString (true)))
        return;

    auto task = std::make_unique<MediaDownloadTask> (source, API_Adaptor::updateInstallerFile(), downloadListener);
    task->start();

    // The previous task goes, ending a transfer still under way.
    downloadTask = std::move (task);
}
