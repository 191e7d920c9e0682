#include "service/API_Adaptor.h"

#include "ProductIdentity.h"
#include "base/shell/ProgramConstants.h"
#include "service/DownloadLocations.h"
#include "service/JsonToJuceReader.h"
#include "service/ServiceConnection.h"
#include "service/ServiceFields.h"
#include "service/ServiceSession.h"
#include "platform/UpdatePlatform.h"

namespace
{
    constexpr int crashReportTimeoutMs = 4000;
    constexpr int errorEmailTimeoutMs = 5000;
    constexpr int audioInfoTimeoutMs = 3000;
    constexpr int clipDownloadInfoTimeoutMs = 10000;
    constexpr int clipRequestTimeoutMs = 20000;
    constexpr int uploadTimeoutMs = 20000;

    // Files larger than these are refused by the service anyway.
    constexpr juce::int64 largestThumbnailBytes = 20000000;
    constexpr juce::int64 largestAudioUploadBytes = 200000000;

    juce::String operatingSystemReport()
    {
        return juce::SystemStats::getOperatingSystemName() + " (64)";
    }

    juce::String userRegion()
    {
        auto country = juce::SystemStats::getUserRegion();

        if (country.isEmpty())
            country = "US";

        return country + " " + juce::SystemStats::getDisplayLanguage();
    }

    bool isFileOfAtMost (const juce::File& file, juce::int64 largestBytes)
    {
        return file.existsAsFile() && file.getSize() <= largestBytes;
    }

    juce::String linkOf (const juce::ValueTree& item)
    {
        for (auto* key : { "download_link", "preview_link" })
            if (item.hasProperty (key))
                return item[key].toString();

        return {};
    }
}

//==============================================================================
void API_Adaptor::getPackInfo (int packId)
{
    queueOrdinary (ServiceSession::serviceUrl ("pack/get_pack_info/").withParameter ("id", juce::String (packId)));
}

void API_Adaptor::getPackInfo (const juce::String& packName)
{
    queueOrdinary (ServiceSession::serviceUrl ("pack/get_pack_info/").withParameter ("name", packName));
}

void API_Adaptor::getPack (int packId)
{
    queueOrdinary (ServiceSession::serviceUrl ("presets/get_pack/").withParameter ("pack_id", juce::String (packId)));
}

void API_Adaptor::getPack (const juce::String& productName, const juce::String& packName)
{
    queueOrdinary (ServiceSession::serviceUrl ("presets/get_pack/")
                       .withParameter ("product_name", productName)
                       .withParameter ("pack_name", packName));
}

void API_Adaptor::getCurrentVersions()
{
    queueOrdinary (ServiceSession::serviceUrl ("updates/get_all_current_versions/")
                       .withParameter ("OS", UpdatePlatform::currentVersionsOS()));
}

void API_Adaptor::startUsageSession()
{
    if (ServiceSession::claimUsageSession())
        queueUsageSession();
}

void API_Adaptor::queueUsageSession()
{
    const auto host = juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName();

    queueOrdinary (ServiceSession::serviceUrl ("usage/start_session/")
                       .withParameter ("user_email", ServiceFields::userEmail())
                       .withParameter ("product_name", ServiceFields::shortProductName (ProductIdentity::productName))
                       .withParameter ("version", ServiceFields::versionNumber())
                       .withParameter ("OS", operatingSystemReport())
                       .withParameter ("host", host)
                       .withParameter ("region", userRegion()));
}

void API_Adaptor::requestUserInfoById (int userId)
{
    // Ids start at 1; 0 and below name nobody.
    if (userId <= 0)
        return;

    queueOrdinary (ServiceSession::serviceUrl ("registration/get_user_info/").withParameter ("user_id", juce::String (userId)));
}

//==============================================================================
juce::File API_Adaptor::crashLogFile()
{
    return userSupportFolder.getChildFile ("crashLog");
}

juce::File API_Adaptor::updateInstallerFile()
{
    return updatesFolder.getChildFile (UpdatePlatform::installerFileName (ProductIdentity::productName));
}

void API_Adaptor::sendCrashLog()
{
    if (! ServiceSession::claimCrashReport())
        return;

    const auto email = ServiceFields::hasUserEmail() ? ServiceFields::userEmail()
                                                     : juce::String (ServiceSession::placeholderEmail);

    const auto request = ServiceSession::serviceUrl ("crashlogs/report_crash/")
                             .withParameter ("product_name", ServiceFields::shortProductName (ProductIdentity::productName))
                             .withParameter ("version", ServiceFields::versionNumber())
                             .withParameter ("OS", operatingSystemReport())
                             .withParameter ("user_email", email);

    const auto log = crashLogFile();

    // Sent or not, the log has had its one chance; it must not pile up with later crashes.
    queueHandedOver (request, crashReportTimeoutMs, [log] (const ServiceResponse&) { log.deleteFile(); },
                     { { "crash_file", log, "text/plain" } });
}

void API_Adaptor::sendErrorEmail (const juce::String& subject, const juce::String& message)
{
    queueHandedOver (ServiceSession::serviceUrl ("send_error_email/")
                         .withParameter ("subject", subject)
                         .withParameter ("message", message),
                     errorEmailTimeoutMs, nullptr);
}

//==============================================================================
juce::URL API_Adaptor::audioInfoAddress (const juce::String& fileName, const juce::String& packName)
{
    auto url = ServiceSession::serviceUrl ("audioclip/get_audio_info/");
    url = ServiceFields::withFieldWhen (url, packName.isNotEmpty(), "pack", packName);
    url = ServiceFields::withFieldWhen (url, ServiceFields::hasUserEmail(), "email", ServiceFields::userEmail());
    return url.withParameter ("filename", fileName);
}

juce::ValueTree API_Adaptor::getAudioInfo (const juce::String& fileName, const juce::String& packName)
{
    if (fileName.isEmpty())
        return {};

    const auto response = sendAndStore (audioInfoAddress (fileName, packName), audioInfoTimeoutMs);

    if (! response.has_value())
        return ServiceResponse().tree;

    sendChangeMessage();
    return response->tree;
}

void API_Adaptor::requestAudioInfo (const juce::String& fileName, const juce::String& packName,
                                    std::function<void (const juce::ValueTree&)> onInfo)
{
    if (fileName.isEmpty())
        return;

    queueRequest (audioInfoAddress (fileName, packName),
                  [onInfo = std::move (onInfo)] (const ServiceResponse& response) { onInfo (response.tree); });
}

void API_Adaptor::requestAudioInfo (int clipId, bool wait, bool owned)
{
    if (clipId < 0)
        return;

    auto url = ServiceSession::serviceUrl ("audioclip/get_audio_info/").withParameter ("id", juce::String (clipId));
    url = ServiceFields::withFieldWhen (url, owned, "owned", ServiceFields::setFlag);
    url = ServiceFields::withFieldWhen (url, ServiceFields::userEmail().isNotEmpty(), "email", ServiceFields::userEmail());

    if (wait)
        sendAndStore (url, audioInfoTimeoutMs);
    else
        queueOrdinary (url);
}

void API_Adaptor::downloadAudioClip (int clipId, const juce::String& packName, bool owned)
{
    auto url = ServiceSession::serviceUrl ("audioclip/get_audio_info/").withParameter ("id", juce::String (clipId));
    url = ServiceFields::withFieldWhen (url, ServiceFields::hasUserEmail(), "email", ServiceFields::userEmail());
    url = ServiceFields::withFieldWhen (url, packName.isNotEmpty(), "pack", packName);
    url = ServiceFields::withFieldWhen (url, owned, "owned", ServiceFields::setFlag);

    downloadLinkedClip (url, clipDownloadInfoTimeoutMs);
}

void API_Adaptor::requestAudioClip (const juce::String& fileName, const juce::String& packName)
{
    if (fileName.isEmpty())
        return;

    auto url = ServiceSession::serviceUrl ("audioclip/get_audio_info/");
    url = ServiceFields::withFieldWhen (url, packName.isNotEmpty(), "pack", packName);
    url = url.withParameter ("file", fileName);
    url = ServiceFields::withFieldWhen (url, ServiceFields::hasUserEmail(), "email", ServiceFields::userEmail());

    downloadLinkedClip (url, clipRequestTimeoutMs);
}

void API_Adaptor::downloadLinkedClip (const juce::URL& request, int connectionTimeoutMs)
{
    const auto answer = ServiceConnection::post (request, connectionTimeoutMs);

    if (! answer.has_value())
        return;

    juce::ValueTree info ("resp");
    JsonToJuceReader().readJson (*answer, info);

    const auto link = linkOf (info);

    if (link.isNotEmpty())
        downloadMedia (juce::URL (link));
}

void API_Adaptor::downloadMedia (const juce::URL& url)
{
    if (url.toString (true).isEmpty())
        return;

    const auto target = localFileForUrl (url);

    if (target == juce::File() || ! downloadsFolder.createDirectory())
        return;

    downloadToFile (url, target);
}

void API_Adaptor::setAudioThumbnail (int clipId, const juce::File& image)
{
    if (! isFileOfAtMost (image, largestThumbnailBytes))
        return;

    queueHandedOver (ServiceSession::serviceUrl ("audioclip/set_audio_thumbnail/").withParameter ("id", juce::String (clipId)),
                     uploadTimeoutMs, nullptr, { { "thumb_file", image, "image/png" } });
}

juce::ValueTree API_Adaptor::uploadAudio (const juce::File& audio, const juce::String& packName)
{
    const auto request = audioUploadRequest (audio, packName);

    if (! request.has_value())
        return {};

    const auto response = sendAndStore (*request, uploadTimeoutMs, audioUpload (audio));
    return response.has_value() ? response->tree : juce::ValueTree();
}

void API_Adaptor::queueAudioUpload (const juce::File& audio, const juce::String& packName)
{
    if (const auto request = audioUploadRequest (audio, packName))
        queueHandedOver (*request, uploadTimeoutMs, nullptr, audioUpload (audio));
}

std::optional<juce::URL> API_Adaptor::audioUploadRequest (const juce::File& audio, const juce::String& packName)
{
    if (! isFileOfAtMost (audio, largestAudioUploadBytes))
        return std::nullopt;

    const auto userId = ServiceFields::userId();

    if (userId == -1)
        return std::nullopt;

    auto url = ServiceSession::serviceUrl ("audioclip/upload_audio/")
                   .withParameter ("user_id", juce::String (userId))
                   .withParameter ("title", audio.getFileNameWithoutExtension());
    url = ServiceFields::withFieldWhen (url, packName.isNotEmpty(), "pack", packName);
    return url;
}

FileUploads API_Adaptor::audioUpload (const juce::File& audio)
{
    return { { "audio_file", audio, "audio/wav" } };
}
