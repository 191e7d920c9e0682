#include "service/API_Adaptor.h"

#include "ProductIdentity.h"
#include "service/ServiceFields.h"
#include "service/ServiceSession.h"

#include <limits>

namespace
{
    // The catalogue is told which program searches by the product's full name.
    const juce::String searchPlatform { ProductIdentity::productName };

    // The audio search ignores tempo limits below these; slower clips carry no usable tempo.
    constexpr float lowestAudioBpmLow = 80.0f;
    constexpr float lowestAudioBpmHigh = 85.0f;

    juce::URL withEmailWhenGiven (const juce::URL& url, const juce::String& name)
    {
        const auto email = ServiceFields::userEmail();
        return ServiceFields::withFieldWhen (url, email.isNotEmpty(), name, email);
    }

    /** The filters the sample-pack and audio searches share, from "page" to "email". */
    juce::URL withCatalogueFilters (juce::URL url, const SearchSettings& s, float lowestBpmLow, float lowestBpmHigh)
    {
        url = ServiceFields::withFieldWhen (url, s.pageCount > 0, "page", juce::String (s.page));
        url = ServiceFields::withFieldWhen (url, s.bpmLow != 0.0f && s.bpmLow >= lowestBpmLow, "bpm_low", ServiceFields::number (s.bpmLow));
        url = ServiceFields::withFieldWhen (url, s.bpmHigh != 0.0f && s.bpmHigh >= lowestBpmHigh, "bpm_high", ServiceFields::number (s.bpmHigh));

        if (s.artistId != -1)
            url = url.withParameter ("artist", juce::String (s.artistId));
        else
            url = ServiceFields::withFieldWhen (url, s.artistName.isNotEmpty(), "artist", s.artistName);

        url = ServiceFields::withFieldWhen (url, s.type.isNotEmpty(), "type", s.type);
        url = ServiceFields::withFieldWhen (url, s.genre.isNotEmpty(), "genre", s.genre);
        return withEmailWhenGiven (url, "email");
    }
}

void API_Adaptor::runSearch (SearchSettings settings)
{
    searchSettings = settings;

    switch (settings.kind)
    {
        case SearchSettings::presetPacks:  searchPresetPacks (settings); break;
        case SearchSettings::samplePacks:  searchSamplePacks (settings); break;
        case SearchSettings::presets:      searchPresets (settings); break;
        case SearchSettings::audioClips:   searchAudio (settings); break;
        default:                           break;
    }
}

void API_Adaptor::nextSearchPage()
{
    if (searchSettings.page >= searchSettings.pageCount)
        return;

    ++searchSettings.page;
    runSearch (searchSettings);
}

void API_Adaptor::beginPackView (int packId, SearchSettings::Kind kind)
{
    stopSending();

    searchSettings.packId = packId;
    searchSettings.page = 0;
    searchSettings.pageCount = 1;
    searchSettings.kind = kind;
    searchSettings.text = {};
}

void API_Adaptor::searchAudioInPack (int packId, int page)
{
    beginPackView (packId, SearchSettings::audioClips);

    const auto url = ServiceSession::serviceUrl ("audioclip/search_audio/")
                         .withParameter ("pack", juce::String (packId))
                         .withParameter ("search", {})
                         .withParameter ("searchPlatform", searchPlatform)
                         .withParameter ("page", juce::String (page));

    queueOrdinary (withEmailWhenGiven (url, "email"));
}

void API_Adaptor::searchSamplePacks (SearchSettings settings)
{
    searchSettings = settings;
    stopSending();

    const auto url = ServiceSession::serviceUrl ("pack/search/")
                         .withParameter ("search", settings.text)
                         .withParameter ("searchPlatform", searchPlatform);

    // Any tempo limit counts here, however slow.
    constexpr auto anyTempo = std::numeric_limits<float>::lowest();
    queueOrdinary (withCatalogueFilters (url, settings, anyTempo, anyTempo));
}

void API_Adaptor::requestPackPresets (int packId)
{
    beginPackView (packId, SearchSettings::presets);

    const auto url = ServiceSession::serviceUrl ("presets/get_presets/")
                         .withParameter ("pack_id", juce::String (packId))
                         .withParameter ("search", {})
                         .withParameter ("page", "1");

    queueOrdinary (withEmailWhenGiven (url, "user_email"));
}

void API_Adaptor::searchPresetPacks (SearchSettings settings)
{
    searchSettings = settings;

    const auto url = ServiceSession::serviceUrl ("presets/search_packs/")
                         .withParameter ("search", settings.text)
                         .withParameter ("product_name", settings.productName)
                         .withParameter ("page", juce::String (settings.page));

    queueOrdinary (withEmailWhenGiven (url, "email"));
}

void API_Adaptor::searchPresets (SearchSettings settings)
{
    searchSettings = settings;

    auto url = ServiceSession::serviceUrl ("presets/get_presets/")
                   .withParameter ("product_name", settings.productName)
                   .withParameter ("user_email", ServiceFields::userEmail())
                   .withParameter ("page", juce::String (settings.page));

    url = ServiceFields::withFieldWhen (url, settings.packId != -1, "pack_id", juce::String (settings.packId));
    url = ServiceFields::withFieldWhen (url, settings.text.isNotEmpty(), "search", settings.text);
    url = ServiceFields::withFieldWhen (url, settings.ownedOnly, "owned_only", ServiceFields::setFlag);
    queueOrdinary (url);
}

void API_Adaptor::searchAudio (SearchSettings settings)
{
    searchSettings = settings;

    if (settings.packId != -1)
    {
        searchAudioInPack (settings.packId, settings.page);
        return;
    }

    const auto url = ServiceSession::serviceUrl ("audioclip/search_audio/")
                         .withParameter ("search", settings.text)
                         .withParameter ("searchPlatform", searchPlatform);

    queueOrdinary (withCatalogueFilters (url, settings, lowestAudioBpmLow, lowestAudioBpmHigh));
}

juce::URL API_Adaptor::packListAddress (const juce::String& productName)
{
    return ServiceSession::serviceUrl ("presets/list_packs/")
               .withParameter ("product", ServiceFields::shortProductName (productName));
}

ServiceResponse API_Adaptor::requestPackList (juce::String productName)
{
    return fetchResponse (packListAddress (productName), false);
}
