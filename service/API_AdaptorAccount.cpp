// The account requests of the service client, and the purchases of clips and packs.

#include "service/API_Adaptor.h"

#include "service/JsonToJuceReader.h"
#include "service/ServiceConnection.h"
#include "service/ServiceFields.h"
#include "service/ServiceSession.h"

namespace
{
    constexpr int registerTimeoutMs = 6000;
    constexpr int loginTimeoutMs = 8000;
    constexpr int addToPackTimeoutMs = 4000;

    /** Sends an account request and converts its answer; the answer carries the user's
        identity, so it is neither kept nor announced, and none of its fields is logged.
    */
    juce::ValueTree accountAnswer (const juce::URL& request, int timeoutMs)
    {
        juce::ValueTree answer ("response");

        if (const auto text = ServiceConnection::post (request, timeoutMs))
            JsonToJuceReader().readJson (*text, answer);

        return answer;
    }
}

juce::ValueTree API_Adaptor::registerUser (const juce::String& email, const juce::String& userName, const juce::String& password)
{
    return accountAnswer (ServiceSession::serviceUrl ("customer/register/")
                              .withParameter ("email", email)
                              .withParameter ("password", password)
                              .withParameter ("user_name", userName),
                          registerTimeoutMs);
}

juce::ValueTree API_Adaptor::loginUser (const juce::String& email, const juce::String& password)
{
    return accountAnswer (ServiceSession::serviceUrl ("customer/login/")
                              .withParameter ("email", email)
                              .withParameter ("password", password),
                          loginTimeoutMs);
}

bool API_Adaptor::purchaseClip (int clipId)
{
    return purchase ("clips/purchase", "clip_id", clipId, true);
}

bool API_Adaptor::purchasePresetPack (int packId)
{
    return purchase ("presets/purchase_pack/", "pack_id", packId, false);
}

void API_Adaptor::reportAssetPurchased (int assetId)
{
    queueOrdinary (ServiceSession::serviceUrl ("presets/CW_asset_purchased/")
                       .withParameter ("user_id", juce::String (ServiceFields::userId()))
                       .withParameter ("id", juce::String (assetId)));
}

void API_Adaptor::addPresetToPack (int presetId, int packId)
{
    ServiceConnection::post (ServiceSession::serviceUrl ("presets/add_preset_to_pack/")
                                 .withParameter ("preset_id", juce::String (presetId))
                                 .withParameter ("pack_id", juce::String (packId)),
                             addToPackTimeoutMs);
}
