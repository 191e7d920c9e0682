// The store's preset operations of the service client: usability, purchase, information,
// upload and download of presets.

#include "service/API_Adaptor.h"

#include "service/ServiceFields.h"
#include "service/ServiceSession.h"

namespace
{
    // A purchase waits for the store's bookkeeping, which can take a while.
    constexpr int purchaseTimeoutMs = 20000;

    // The store's free pack, which every user may use.
    constexpr const char* freePackName = "Core";

    // An asset without a producer reads as this number, which no account (nor -1) has.
    constexpr int noProducer = -11;

    /** Properties of the preset information that an upload leaves out. */
    bool isKeptFromUpload (const juce::Identifier& name)
    {
        return name.toString().equalsIgnoreCase ("state") || name.toString().equalsIgnoreCase ("owned");
    }

    juce::URL withUserEmailWhenRegistered (const juce::URL& request)
    {
        return ServiceFields::withFieldWhen (request, ServiceFields::isRegisteredUser(), "user_email", ServiceFields::userEmail());
    }
}

//==============================================================================
bool API_Adaptor::isPresetUsable (const juce::ValueTree& info, int userId)
{
    const auto clean = ! (bool) info.getProperty ("dirty", true);
    const auto asset = info.getChildWithName ("asset");

    return (clean && (int) info.getProperty ("price", 1) == 0)
        || (clean && info["pack"].toString() == freePackName)
        || (bool) info.getProperty ("owned", false)
        || (bool) asset.getProperty ("owned", false)
        || (int) asset.getProperty ("producer_id", noProducer) == userId;
}

bool API_Adaptor::purchasePreset (int presetId)
{
    return purchase ("presets/purchase/", "preset_id", presetId, true);
}

void API_Adaptor::purchasePresetInBackground (int presetId, PurchaseDone done)
{
    purchaseInBackground ("presets/purchase/", "preset_id", presetId, true, std::move (done));
}

std::optional<juce::URL> API_Adaptor::purchaseRequest (const juce::String& path, const juce::String& itemField, int itemId)
{
    const auto user = ServiceFields::userId();

    if (user == -1)
    {
        showNotice ("Not Logged In!");
        return std::nullopt;
    }

    return ServiceSession::serviceUrl (path)
               .withParameter ("user_id", juce::String (user))
               .withParameter (itemField, juce::String (itemId));
}

bool API_Adaptor::purchase (const juce::String& path, const juce::String& itemField, int itemId, bool alreadyOwnedSucceeds)
{
    const auto request = purchaseRequest (path, itemField, itemId);

    if (! request.has_value())
        return false;

    const auto response = sendAndStore (*request, purchaseTimeoutMs);
    return settlePurchase (response.has_value() ? response->tree : juce::ValueTree(), alreadyOwnedSucceeds);
}

void API_Adaptor::purchaseInBackground (const juce::String& path, const juce::String& itemField, int itemId,
                                        bool alreadyOwnedSucceeds, PurchaseDone done)
{
    if (const auto request = purchaseRequest (path, itemField, itemId))
        queueRequest (*request, [this, alreadyOwnedSucceeds, done = std::move (done)] (const ServiceResponse& response)
        {
            const auto bought = settlePurchase (response.tree, alreadyOwnedSucceeds);

            if (done != nullptr)
                done (bought);
        });
}

bool API_Adaptor::settlePurchase (const juce::ValueTree& answer, bool alreadyOwnedSucceeds)
{
    if (const auto credit = ServiceFields::creditOf (answer["balance"]))
    {
        ServiceFields::storeCredit (*credit);
        showNotice ("Purchase Complete!");
        sendChangeMessage();
        return true;
    }

    if (answer.hasProperty ("error_message"))
    {
        const auto message = answer["error_message"].toString();

        if (alreadyOwnedSucceeds && message == "Already Owned")
            return true;

        showNotice (message);
        return false;
    }

    showNotice ("Purchase Failed!");
    return false;
}

//==============================================================================
ServiceResponse API_Adaptor::requestPresetInfoByName (const juce::String& productName, const juce::String& presetName)
{
    const auto request = ServiceSession::serviceUrl ("presets/get_preset/")
                             .withParameter ("preset_name", presetName)
                             .withParameter ("product_name", productName);

    return fetchResponse (withUserEmailWhenRegistered (request), false);
}

ServiceResponse API_Adaptor::requestPresetInfoById (int presetId)
{
    const auto request = ServiceSession::serviceUrl ("presets/get_preset/")
                             .withParameter ("preset_id", juce::String (presetId));

    return fetchResponse (withUserEmailWhenRegistered (request), false);
}

void API_Adaptor::uploadPreset (juce::ValueTree info, const juce::String& presetFilePath)
{
    // An upload without its file would put an empty preset into the store.
    if (! juce::File::isAbsolutePath (presetFilePath) || ! juce::File (presetFilePath).existsAsFile())
        return;

    info.setProperty ("product_version", ServiceFields::versionNumber(), nullptr);

    auto request = ServiceSession::serviceUrl ("presets/upload_preset/");

    for (int i = 0; i < info.getNumProperties(); ++i)
    {
        const auto name = info.getPropertyName (i);
        const auto value = info[name].toString();

        if (! isKeptFromUpload (name) && value.isNotEmpty())
            request = request.withParameter (name.toString(), value);
    }

    const auto assetId = (int) info.getChildWithName ("asset").getProperty ("id", -1);
    request = ServiceFields::withFieldWhen (request, assetId != -1, "audio_clip", juce::String (assetId));

    request = request.withParameter ("user_email", ServiceFields::userEmail());

    enqueue ({ request, QueuedRequest::ordinary, 0, {}, { { "preset_file", juce::File (presetFilePath), "txt" } } });
}

void API_Adaptor::downloadPreset (const juce::String& presetName, const juce::String& productName)
{
    const auto request = ServiceSession::serviceUrl ("presets/download_preset/")
                             .withParameter ("preset_name", presetName)
                             .withParameter ("product_name", ServiceFields::shortProductName (productName));

    downloadToFile (request, localFileForUrl (request));
}
