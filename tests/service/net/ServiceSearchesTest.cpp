/*
 * Checks which form fields the searches send and how the client keeps its place in the results.
 * SearchTest shares one client within a test, and sent() runs a search and hands back the newest
 * request for its path. runSearch picks the request by kind and pack id and leaves its settings in
 * searchSettings, from which nextSearchPage carries on, so it has to come first.
 */
#include "ServiceTestFixture.h"

namespace
{
    constexpr const char* packSearch = "/pack/search/";
    constexpr const char* audioSearch = "/audioclip/search_audio/";

    class SearchTest  : public ServiceTest
    {
    protected:
        /** Runs the search and returns the one request the server received for the path. */
        LoopbackServer::Request sent (const std::function<void()>& search, const juce::String& path)
        {
            // Counting first lets one test search the same path repeatedly: with one request on
            // record it waits for the second.
            const auto before = server.requestsFor (path).size();
            search();
            EXPECT_TRUE (server.waitForRequests (path, before + 1));
            const auto all = server.requestsFor (path);
            // An ASSERT cannot be used in a function that returns a value, so a missing request
            // yields an empty one instead of calling back() on nothing.
            return all.empty() ? LoopbackServer::Request() : all.back();
        }

        API_Adaptor client;
    };
}

TEST_F (SearchTest, SamplePackFiltersAreSentOnlyWhenSet)
{
    SearchSettings s;
    s.text = "deep";
    // No page field goes out with these settings; page 2 of 2 further down brings it in.
    s.pageCount = 0;
    s.bpmLow = 90.0f;
    s.artistId = 7;
    s.artistName = "Someone";

    const auto r = sent ([&] { client.searchSamplePacks (s); }, packSearch);

    EXPECT_EQ (r.method, "POST");
    EXPECT_EQ (r.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ (r.fieldNames, juce::StringArray ({ "search", "searchPlatform", "bpm_low", "artist" }));
    EXPECT_EQ (r.field ("search"), "deep");
    EXPECT_EQ (r.field ("searchPlatform"), "VL Quorlane");
    EXPECT_EQ (r.field ("bpm_low"), "90");
    // Id and name share the artist field and the id wins; with the id at -1 below, the name is
    // sent.
    EXPECT_EQ (r.countOf ("artist"), 1);
    EXPECT_EQ (r.field ("artist"), "7");

    s.artistId = -1;
    s.pageCount = 2;
    s.page = 2;
    s.type = "loops";
    s.genre = "house";
    userDataTree.setProperty ("email", "dj@example.com", nullptr);
    const auto named = sent ([&] { client.searchSamplePacks (s); }, packSearch);
    EXPECT_EQ (named.fieldNames, juce::StringArray ({ "search", "searchPlatform", "page", "bpm_low", "artist", "type", "genre", "email" }));
    EXPECT_EQ (named.field ("artist"), "Someone");
    EXPECT_EQ (named.field ("page"), "2");
    EXPECT_EQ (named.field ("email"), "dj@example.com");
}

TEST_F (SearchTest, NextPageAsksForTheFollowingPageOnly)
{
    SearchSettings s;
    s.kind = SearchSettings::samplePacks;
    s.text = "kick";
    s.page = 2;
    s.pageCount = 3;
    client.runSearch (s);
    ASSERT_TRUE (server.waitForRequests (packSearch, 1));

    const auto next = sent ([&] { client.nextSearchPage(); }, packSearch);
    EXPECT_EQ (next.field ("page"), "3");
    EXPECT_EQ (next.field ("search"), "kick");
    EXPECT_EQ (client.searchSettings.page, 3);

    // Page 3 of 3 is the last, so this call must send nothing and the count stays at 2.
    client.nextSearchPage();
    pumpMessages (300);
    EXPECT_EQ (server.requestsFor (packSearch).size(), 2u);
}

TEST_F (SearchTest, AudioSearchTempoLimitsAndFormat)
{
    SearchSettings s;
    // The low limit takes effect from 80: 79.9 is left out and 80.0 is sent as 80, without
    // decimals.
    s.bpmLow = 79.9f;
    s.bpmHigh = 85.0f;
    auto r = sent ([&] { client.searchAudio (s); }, audioSearch);
    EXPECT_FALSE (r.hasField ("bpm_low"));
    EXPECT_EQ (r.field ("bpm_high"), "85");

    s.bpmLow = 80.0f;
    s.bpmHigh = 120.5f;
    r = sent ([&] { client.searchAudio (s); }, audioSearch);
    EXPECT_EQ (r.field ("bpm_low"), "80");
    EXPECT_EQ (r.field ("bpm_high"), "120.5");
}

TEST_F (SearchTest, AudioSearchInAPackSendsOnlyThePackFields)
{
    SearchSettings s;
    s.packId = 7;
    s.page = 4;
    s.text = "ignored";
    s.bpmLow = 100.0f;
    s.genre = "house";

    const auto r = sent ([&] { client.runSearch (s); }, audioSearch);

    EXPECT_EQ (r.fieldNames, juce::StringArray ({ "pack", "search", "searchPlatform", "page" }));
    EXPECT_EQ (r.field ("pack"), "7");
    EXPECT_EQ (r.field ("search"), "");
    EXPECT_EQ (r.field ("searchPlatform"), "VL Quorlane");
    EXPECT_EQ (r.field ("page"), "4");
    // Page 4 was sent, yet the client's own settings now stand at page 0 of 1.
    EXPECT_EQ (client.searchSettings.page, 0);
    EXPECT_EQ (client.searchSettings.pageCount, 1);
}

TEST_F (SearchTest, PresetSearchesAndPackLists)
{
    SearchSettings s;
    s.kind = SearchSettings::presets;
    s.productName = "Echo";
    s.page = 2;
    s.ownedOnly = true;
    auto r = sent ([&] { client.runSearch (s); }, "/presets/get_presets/");
    EXPECT_EQ (r.fieldNames, juce::StringArray ({ "product_name", "user_email", "page", "owned_only" }));
    EXPECT_EQ (r.field ("user_email"), "");
    EXPECT_EQ (r.field ("owned_only"), "1");

    // The same settings go on with another kind: user_email and owned_only drop out, while product
    // and page stay.
    s.kind = SearchSettings::presetPacks;
    s.text = "warm";
    r = sent ([&] { client.runSearch (s); }, "/presets/search_packs/");
    EXPECT_EQ (r.fieldNames, juce::StringArray ({ "search", "product_name", "page" }));

    r = sent ([&] { client.requestPackPresets (12); }, "/presets/get_presets/");
    EXPECT_EQ (r.fieldNames, juce::StringArray ({ "pack_id", "search", "page" }));
    EXPECT_EQ (r.field ("page"), "1");
    // The call itself switches the kind, which the search before had left at presetPacks.
    EXPECT_EQ (client.searchSettings.kind, (int) SearchSettings::presets);

    r = sent ([&] { EXPECT_TRUE (client.requestPackList ("VL Quorlane").text.isEmpty()); }, "/presets/list_packs/");
    // The VL prefix is cut from the product name, and a name without it passes unchanged.
    EXPECT_EQ (r.field ("product"), "Quorlane");
    r = sent ([&] { client.requestPackList ("Echo"); }, "/presets/list_packs/");
    EXPECT_EQ (r.field ("product"), "Echo");
}

TEST_F (SearchTest, PackAndVersionRequests)
{
    EXPECT_EQ (sent ([&] { client.getPackInfo (3); }, "/pack/get_pack_info/").field ("id"), "3");
    EXPECT_EQ (sent ([&] { client.getPackInfo ("Deep"); }, "/pack/get_pack_info/").field ("name"), "Deep");
    EXPECT_EQ (sent ([&] { client.getPack (4); }, "/presets/get_pack/").field ("pack_id"), "4");

    const auto byName = sent ([&] { client.getPack ("Echo", "Warm"); }, "/presets/get_pack/");
    EXPECT_EQ (byName.fieldNames, juce::StringArray ({ "product_name", "pack_name" }));

    // OS is the bare platform name here, without the (64) ending of the usage report, and this
    // expectation holds on Linux.
    EXPECT_EQ (sent ([&] { client.getCurrentVersions(); }, "/updates/get_all_current_versions/").field ("OS"), "Linux");
}
