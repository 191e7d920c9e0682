// The account requests of the service client, and the purchases of clips and packs.

#include "service/API_Adaptor.h"

#include "service/JsonToJuceReader.h"
#include "service/ServiceFields.h"
#include "service/ServiceSession.h"

namespace
{
    constexpr int registerTimeoutMs = 6000;
    constexpr int loginTimeoutMs = 8000;
    constexpr int addToPackTimeoutMs = 4000;
    constexpr int userInfoTimeoutMs = 6000;
    constexpr int setUserInfoTimeoutMs = 3000;
    constexpr int profileImageTimeoutMs = 10000;

    /** An account answer's JSON as a tree of that type; empty when the text is no JSON. */
    juce::ValueTree accountTree (const juce::String& text, const juce::Identifier& type)
    {
        juce::ValueTree answer (type);
        JsonToJuceReader().readJson (text, answer);
        return answer;
    }

    juce::URL userInfoAddress (const juce::String& email)
    {
        return ServiceSession::serviceUrl ("registration/get_user_info/").withParameter ("user_email", email);
    }
}

void API_Adaptor::queueAccountRequest (const juce::URL& request, int timeoutMs, const juce::Identifier& type, AccountAnswer done)
{
    // The answer carries the user's identity and the request the password: neither is kept,
    // announced or logged.
    queueHandedOver (request, timeoutMs, [type, done = std::move (done)] (const ServiceResponse& response)
    {
        done (accountTree (response.text, type));
    });
}

void API_Adaptor::registerUser (const juce::String& email, const juce::String& userName, const juce::String& password,
                                AccountAnswer done)
{
    queueAccountRequest (ServiceSession::serviceUrl ("customer/register/")
                             .withParameter ("email", email)
                             .withParameter ("password", password)
                             .withParameter ("user_name", userName),
                         registerTimeoutMs, "response", std::move (done));
}

void API_Adaptor::loginUser (const juce::String& email, const juce::String& password, AccountAnswer done)
{
    queueAccountRequest (ServiceSession::serviceUrl ("customer/login/")
                             .withParameter ("email", email)
                             .withParameter ("password", password),
                         loginTimeoutMs, "response", std::move (done));
}

void API_Adaptor::requestUserInfoByEmail (const juce::String& email, AccountAnswer done)
{
    queueAccountRequest (userInfoAddress (email), userInfoTimeoutMs, "userData", std::move (done));
}

void API_Adaptor::setUserInfo (const juce::ValueTree& profile)
{
    auto request = ServiceSession::serviceUrl ("registration/set_user_info/")
                       .withParameter ("user_email", ServiceFields::userEmail());

    for (int i = 0; i < profile.getNumProperties(); ++i)
    {
        const auto name = profile.getPropertyName (i);
        const auto value = profile[name].toString();
        request = ServiceFields::withFieldWhen (request, value.isNotEmpty(), name.toString(), value);
    }

    queueHandedOver (request, setUserInfoTimeoutMs, nullptr);
}

void API_Adaptor::uploadProfileImage (const juce::File& image)
{
    if (! image.existsAsFile() || image.getSize() > largestProfileImageBytes)
        return;

    const auto email = ServiceFields::hasUserEmail() ? ServiceFields::userEmail() : juce::String ("none");

    // The part's file name is the file's own name, whatever separators the platform uses.
    queueHandedOver (ServiceSession::serviceUrl ("registration/upload_profile_image/").withParameter ("user_email", email),
                     profileImageTimeoutMs,
                     [this] (const ServiceResponse& response) { settleProfileImage (response.text); },
                     { { "profile_image", image, "image/jpeg" } });
}

void API_Adaptor::settleProfileImage (const juce::String& text)
{
    juce::ValueTree answer ("response");

    if (! JsonToJuceReader().readJson (text, answer))
    {
        showNotice ("connection error");
        sendErrorEmail ("ERROR", "connection error trying to upload preset");
        return;
    }

    if (answer.hasProperty ("errorMessage"))
    {
        const auto message = answer["errorMessage"].toString();
        showNotice (message);
        sendErrorEmail ("ERROR", "connection error " + message);
        return;
    }

    showNotice ("Profile Updated");
}

bool API_Adaptor::purchaseClip (int clipId)
{
    return purchase ("clips/purchase", "clip_id", clipId, true);
}

void API_Adaptor::purchaseClipInBackground (int clipId, PurchaseDone done)
{
    purchaseInBackground ("clips/purchase", "clip_id", clipId, true, std::move (done));
}

bool API_Adaptor::purchasePresetPack (int packId)
{
    return purchase ("presets/purchase_pack/", "pack_id", packId, false);
}

void API_Adaptor::purchasePresetPackInBackground (int packId, PurchaseDone done)
{
    purchaseInBackground ("presets/purchase_pack/", "pack_id", packId, false, std::move (done));
}

void API_Adaptor::reportAssetPurchased (int assetId)
{
    queueOrdinary (ServiceSession::serviceUrl ("presets/CW_asset_purchased/")
                       .withParameter ("user_id", juce::String (ServiceFields::userId()))
                       .withParameter ("id", juce::String (assetId)));
}

void API_Adaptor::addPresetToPack (int presetId, int packId)
{
    queueHandedOver (ServiceSession::serviceUrl ("presets/add_preset_to_pack/")
                         .withParameter ("preset_id", juce::String (presetId))
                         .withParameter ("pack_id", juce::String (packId)),
                     addToPackTimeoutMs, nullptr);
}
