/*
 * Checks how a processor merges information about its current preset and that preset's asset, and
 * when it asks the service for more. Information arrives either as a tree handed straight to
 * applyPresetInfo or applyAssetInfo, or as an answer from the loopback server that is merged on
 * the message thread. Tests of the second kind therefore pump messages before they look at the
 * result, unless the request itself waits. Trees such as current and asset refer to the
 * processor's own data, so setting a property on them sets up the processor, and earlier states
 * are kept as text.
 */
#include "StoreFixture.h"

#include "support/CountedChanges.h"

namespace
{
    using PresetInfoTest = StoreFixture;

    constexpr const char* downloadPath = "/presets/download_preset/";
    constexpr const char* presetPath = "/presets/get_preset/";
    constexpr const char* audioInfoPath = "/audioclip/get_audio_info/";

    juce::ValueTree infoFor (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        juce::ValueTree info ("preset");

        for (const auto& [name, value] : properties)
            info.setProperty (name, value, nullptr);

        return info;
    }

    // Used to freeze a state for later comparison, because copies of a ValueTree share one set of
    // data and would always look equal.
    juce::String textOf (const juce::ValueTree& tree)
    {
        return tree.toXmlString();
    }
}

TEST_F (PresetInfoTest, AnswersMergeByTheStoreRules)
{
    struct Case
    {
        const char* what;
        juce::ValueTree info;
        std::function<void (const juce::ValueTree&)> check;
    };

    // Builds a check that holds its own copy of the text, so it stays valid inside the table of
    // cases.
    const auto unchanged = [] (const juce::String& before)
    {
        return [before] (const juce::ValueTree& after) { EXPECT_EQ (textOf (after), before); };
    };

    auto current = makeCurrent ("Warm");
    current.setProperty ("id", 5, nullptr);
    current.setProperty ("owned", true, nullptr);
    current.setProperty ("pack_name", "Deep", nullptr);
    current.setProperty ("download_link", "https://example.com/warm.wav", nullptr);
    // Has to come after the last setProperty, or the cases that expect no change would compare
    // with a half-built preset.
    const auto before = textOf (current);

    // The cases run in this order on one preset that is not reset between them. The three that
    // must change nothing come first, while the text in before still describes it. In the case
    // with another pack, the pack name is taken but the number stays 5; the next test shows the
    // same pack with a new number.
    const Case cases[] {
        { "another processor's answer", infoFor ({ { "product_name", "Delay" }, { "name", "Warm" }, { "tags", "x" } }), unchanged (before) },
        { "no product", infoFor ({ { "name", "Warm" }, { "tags", "x" } }), unchanged (before) },
        { "empty name", infoFor ({ { "product_name", "Reverb" }, { "name", "" }, { "tags", "x" } }), unchanged (before) },
        { "owned false", infoFor ({ { "product_name", "Reverb" }, { "name", "Warm" }, { "owned", false } }),
          [] (const auto& after) { EXPECT_TRUE ((bool) after["owned"]); } },
        { "preset file link", infoFor ({ { "product_name", "Reverb" }, { "name", "Warm" }, { "download_link", "https://example.com/Warm.fx" } }),
          [] (const auto& after) { EXPECT_EQ (after["download_link"].toString(), "https://example.com/warm.wav"); } },
        { "other id, other pack", infoFor ({ { "product_name", "Reverb" }, { "name", "Warm" }, { "pack_name", "Other" }, { "id", 9 } }),
          [] (const auto& after) { EXPECT_EQ ((int) after["id"], 5); EXPECT_EQ (after["pack_name"].toString(), "Other"); } },
        { "state and names", infoFor ({ { "product_name", "Reverb" }, { "name", "Warm" }, { "preset_name", "" }, { "state", "00 11" }, { "tags", "pad" } }),
          [] (const auto& after) { EXPECT_FALSE (after.hasProperty ("state")); EXPECT_FALSE (after.hasProperty ("preset_name")); EXPECT_EQ (after["tags"].toString(), "pad"); } },
    };

    for (const auto& c : cases)
    {
        processor->applyPresetInfo (c.info);
        // The expectations sit in lambdas, so the trace is what names the failing case in the
        // output.
        SCOPED_TRACE (c.what);
        // Reads the processor's member rather than current, because a merge may put a different
        // tree in its place.
        c.check (processor->presetInfo);
    }

    // Only the owner's own call lowers ownership, and the library's views hear of it.
    CountedChanges library (settledLibrary());
    // The merge with owned set to false left the preset owned, so the first call is a real change.
    // The second repeats it, and the listeners must still count one change in all.
    processor->setOwned (false);
    processor->setOwned (false);
    pumpMessages (30);
    EXPECT_FALSE ((bool) processor->presetInfo["owned"]);
    EXPECT_EQ (library.count, 1);
}

TEST_F (PresetInfoTest, ANewNumberForTheSamePresetStartsAfresh)
{
    auto current = makeCurrent ("Warm");
    current.setProperty ("id", 5, nullptr);
    current.setProperty ("pack_name", "Deep", nullptr);
    current.setProperty ("tags", "old", nullptr);
    // Gives the old preset an asset as well. The last check expects a preset without children, so
    // nothing of that asset may carry over.
    processor->getAssetNode().setProperty ("id", 3, nullptr);

    // Product, name and pack all match while the number goes from 5 to 8. The preset is then
    // treated as a new one: it takes the number and drops the old tags.
    processor->applyPresetInfo (infoFor ({ { "product_name", "Reverb" }, { "name", "Warm" }, { "pack_name", "Deep" }, { "id", 8 } }));

    EXPECT_EQ ((int) processor->presetInfo["id"], 8);
    EXPECT_FALSE (processor->presetInfo.hasProperty ("tags"));
    EXPECT_EQ (processor->presetInfo.getNumChildren(), 0);
}

TEST_F (PresetInfoTest, OnlyANewerVersionIsTakenAndAskedForOnce)
{
    // The process remembers the last name it asked an update for: a name of this run's own
    // keeps the test apart from every other test and from its own repetitions.
    static int runs = 0;
    // The first run uses "Warm1", a repetition in the same process "Warm2", and so on.
    const auto name = "Warm" + juce::String (++runs);

    server.setAnswer (downloadPath, presetText (name, 0.3f, "8.20"));
    const auto local = pluginFolder().getChildFile ("User/" + name + ".fx");
    local.getParentDirectory().createDirectory();
    // The local file has presetText's default version 8.09, so a copy exists that the 8.20 on the
    // server can supersede.
    ASSERT_TRUE (local.replaceWithText (presetText (name, 0.6f)));

    auto current = makeCurrent (name);
    current.setProperty ("product_version", 8.09, nullptr);

    // 8.05 is below the current 8.09, so the whole answer is dropped, tags included.
    processor->applyPresetInfo (infoFor ({ { "product_name", "Reverb" }, { "name", name }, { "product_version", 8.05 }, { "tags", "older" } }));
    EXPECT_FALSE (processor->presetInfo.hasProperty ("tags"));

    // 8.20 is above 8.09, so the tags are merged and the newer preset file is requested from the
    // service.
    processor->applyPresetInfo (infoFor ({ { "product_name", "Reverb" }, { "name", name }, { "product_version", 8.20 }, { "tags", "newer" } }));
    EXPECT_EQ (processor->presetInfo["tags"].toString(), "newer");
    ASSERT_TRUE (server.waitForRequests (downloadPath, 1));
    EXPECT_EQ (server.requestsFor (downloadPath)[0].field ("preset_name"), name);
    EXPECT_EQ (server.requestsFor (downloadPath)[0].field ("product_name"), "Reverb");
    EXPECT_TRUE (local.existsAsFile());
    // Lets the download finish before the fixture is torn down, so it does not run on into the
    // destructor.
    EXPECT_TRUE (downloadsSettle());
}

TEST_F (PresetInfoTest, UpdatesAreNotAskedTwiceInARow)
{
    // With a 404 no preset file arrives, so a skipped second request can't be explained by a file
    // that is already there.
    LoopbackServer::Answer missing;
    missing.status = 404;
    missing.body = "gone";
    server.setAnswer (downloadPath, missing);

    struct Case { juce::StringArray names; size_t sent; };
    // Only the last requested name is remembered. "Alpha" twice in a row sends 1 request, while
    // "Gamma" between the two "Beta" makes all 3 go out. The sequence ends on "Beta" and starts
    // with "Alpha", so it also holds when repeated in one process.
    const Case cases[] { { { "Alpha", "Alpha" }, 1 }, { { "Beta", "Gamma", "Beta" }, 3 } };
    size_t total = 0;

    for (const auto& c : cases)
    {
        for (const auto& name : c.names)
        {
            processor->requestPresetUpdate (name);
            // Each download has to end before the next request, or a repeat could be held back by
            // the running download instead of the remembered name.
            ASSERT_TRUE (downloadsSettle());
        }

        // The server keeps the requests of earlier cases, so the expected count adds up: 1 after
        // the first case, 1 + 3 = 4 after the second.
        total += c.sent;
        pumpMessages (100);
        EXPECT_EQ (server.requestsFor (downloadPath).size(), total) << c.names.joinIntoString (", ");
    }
}

TEST_F (PresetInfoTest, InformationIsAskedForByTheRootOnly)
{
    // An empty answer would make the processor ask again by name.
    server.setAnswer (presetPath, R"({"error_message":"Unknown"})");
    auto current = makeCurrent ("Warm");

    processor->requestPresetInfo();
    // Nothing may be sent before isRootProcessor is set, so this waits a bounded 300 ms for a
    // request that must not come.
    EXPECT_FALSE (server.waitForRequests (presetPath, 1, 300));

    processor->isRootProcessor = true;
    processor->requestPresetInfo();
    ASSERT_TRUE (server.waitForRequests (presetPath, 1));
    // The exact field list shows that a preset without a number is asked for by name and product,
    // and that a signed-out user adds no field.
    EXPECT_EQ (server.requestsFor (presetPath)[0].fieldNames, juce::StringArray ({ "preset_name", "product_name" }));
    EXPECT_EQ (server.requestsFor (presetPath)[0].field ("product_name"), "Reverb");

    userDataTree.setProperty ("email", "dj@example.com", nullptr);
    current.setProperty ("id", 44, nullptr);
    processor->requestPresetInfo();
    ASSERT_TRUE (server.waitForRequests (presetPath, 2));
    // Once the preset has a number, the number replaces both name fields, and the signed-in user's
    // address goes along.
    EXPECT_EQ (server.requestsFor (presetPath)[1].fieldNames, juce::StringArray ({ "preset_id", "user_email" }));
    EXPECT_EQ (server.requestsFor (presetPath)[1].field ("preset_id"), "44");

    // A preset without any name is not asked for.
    current.removeProperty ("id", nullptr);
    current.removeProperty ("name", nullptr);
    processor->requestPresetInfo();
    // There is no event to wait for when nothing is sent, so a fixed time passes before the count
    // is compared with the 2 requests made above.
    pumpMessages (300);
    EXPECT_EQ (server.requestsFor (presetPath).size(), 2u);
}

TEST_F (PresetInfoTest, OwnershipFollowsTheSignedInUser)
{
    makeCurrent ("Warm");
    processor->getAssetNode().setProperty ("producer_id", 42, nullptr);

    // No user is signed in yet, so there is no number that could match the producer's 42.
    EXPECT_FALSE (processor->isOwned());
    userDataTree.setProperty ("id", 42, nullptr);
    EXPECT_TRUE (processor->isOwned());
    // Ownership is worked out from the current user at each call: it was true for 42 and is false
    // again for 41, with nothing left behind in the preset.
    userDataTree.setProperty ("id", 41, nullptr);
    EXPECT_FALSE (processor->isOwned());
}

TEST_F (PresetInfoTest, AssetLinkTakesTheFirstPresentOne)
{
    makeCurrent ("Warm");
    auto asset = processor->getAssetNode();

    EXPECT_TRUE (processor->getAssetUrl().isEmpty());
    EXPECT_TRUE (processor->getAssetLocalPath().isEmpty());
    // -1 stands for an asset without a number.
    EXPECT_EQ (processor->getAssetId(), -1);

    asset.setProperty ("preview_link", "https://example.com/media/kick_p.mp3", nullptr);
    EXPECT_EQ (processor->getAssetUrl().toString (true), "https://example.com/media/kick_p.mp3");
    // The path part of the link is repeated below the downloads folder, so media/kick_p.mp3 keeps
    // its media folder locally.
    EXPECT_EQ (processor->getAssetLocalPath(), downloadsFolder.getChildFile ("media/kick_p.mp3").getFullPathName());

    asset.setProperty ("audio_link", "https://example.com/media/kick.mp3", nullptr);
    EXPECT_EQ (processor->getAssetUrl().toString (true), "https://example.com/media/kick.mp3");

    // Presence decides, not content: an empty download_link still wins over the filled audio_link
    // and preview_link, and the result is an empty address and an empty local path.
    asset.setProperty ("download_link", "", nullptr);
    EXPECT_TRUE (processor->getAssetUrl().toString (true).isEmpty());
    EXPECT_TRUE (processor->getAssetLocalPath().isEmpty());
}

TEST_F (PresetInfoTest, MediaHostLinksAskForFreshInformationEachTime)
{
    const auto link = serveAudio ("dezuv-orivad/kick.wav");
    // The answer carries the same link again, so the merge restores the starting state and the
    // second round can repeat the first.
    server.setAnswer (audioInfoPath, R"({"id":3,"download_link":")" + link + R"("})");

    auto asset = currentAssetWithId (3);
    asset.setProperty ("download_link", link, nullptr);

    for (size_t call = 1; call <= 2; ++call)
    {
        // Reading the address has side effects: it returns the stored link, strips the asset down
        // to its id and asks the service for fresh information.
        EXPECT_EQ (processor->getAssetUrl().toString (true), link);
        // Has to be checked before messages are pumped, because pumping lets the answer merge and
        // the link return.
        EXPECT_EQ (asset.getNumProperties(), 1) << "until the answer is merged only the number stays";
        // Requests are counted over the whole test, so round 1 waits for 1 and round 2 for 2;
        // back() is then the newest.
        ASSERT_TRUE (server.waitForRequests (audioInfoPath, call));
        EXPECT_EQ (server.requestsFor (audioInfoPath).back().field ("id"), "3");

        // The answer comes back through the client's change message and is merged.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return asset.hasProperty ("download_link"); }));
    }

    // Merging the answer also starts the download of the file itself, which for this link lands
    // below an extra API folder.
    const auto local = downloadsFolder.getChildFile ("API/dezuv-orivad/kick.wav");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return local.existsAsFile(); }));
    EXPECT_TRUE (downloadsSettle());
}

TEST_F (PresetInfoTest, SampleBankPresetsAskForTheirClipByName)
{
    server.setAnswer (audioInfoPath, R"({"id":21,"title":"Drums"})");
    auto current = makeCurrent ("Kit");
    // The asset has no number here, so the request is built from the bank: "Drums" gives the file
    // name "Drums_sample.flac" and the pack "Drums".
    current.setProperty ("SampleBankName", "Drums", nullptr);

    // Asked for in the background: the answer is applied on the message thread when it comes.
    processor->requestAssetInfo (false);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processor->getAssetId() == 21; }));

    const auto sent = server.requestsFor (audioInfoPath);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].field ("filename"), "Drums_sample.flac");
    EXPECT_EQ (sent[0].field ("pack"), "Drums");

    // Without a bank and a number there is nothing to ask for.
    makeCurrent ("Plain");
    // With true the call waits for its answer, so a request would already be counted when it
    // returns and no pumping is needed.
    processor->requestAssetInfo (true);
    EXPECT_EQ (server.requestsFor (audioInfoPath).size(), 1u);
}

TEST_F (PresetInfoTest, AssetInformationMergesOnlyForThisAsset)
{
    const auto link = serveAudio ("media/snare.wav");
    auto asset = currentAssetWithId (7);
    asset.setProperty ("owned", true, nullptr);

    // Both links climb out of the media folder, one with plain dots and slashes and one with the
    // slashes percent-encoded, so a check of the raw text alone would miss the second.
    const juce::String refusedLinks[] { server.getBaseAddress() + "media/../../x.wav", server.getBaseAddress() + "media%2F..%2Fx.wav" };

    const auto before = textOf (asset);
    // None of these four carries the number 7: it is absent, -1, 8, or a text that a JUCE var
    // converts to 0. The asset must stay identical.
    processor->applyAssetInfo (infoFor ({ { "title", "no id" } }));
    processor->applyAssetInfo (infoFor ({ { "id", -1 }, { "title", "minus one" } }));
    processor->applyAssetInfo (infoFor ({ { "id", 8 }, { "title", "another asset" } }));
    processor->applyAssetInfo (infoFor ({ { "id", "seven" }, { "title", "text number" } }));
    EXPECT_EQ (textOf (asset), before);

    // The number matches here, so the link is the only reason to refuse. The loop over all
    // requests at the end confirms that neither was fetched.
    for (const auto& refused : refusedLinks)
        processor->applyAssetInfo (infoFor ({ { "id", 7 }, { "download_link", refused } }));

    // A matching answer merges its title and link, but as with presets an owned value of false
    // does not take ownership away.
    processor->applyAssetInfo (infoFor ({ { "id", 7 }, { "owned", false }, { "title", "Snare" }, { "download_link", link } }));
    EXPECT_TRUE ((bool) asset["owned"]);
    EXPECT_EQ (asset["title"].toString(), "Snare");

    const auto local = downloadsFolder.getChildFile ("media/snare.wav");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return local.existsAsFile(); }));
    EXPECT_TRUE (downloadsSettle());

    // The file is there now: merging again fetches nothing.
    processor->applyAssetInfo (infoFor ({ { "id", 7 }, { "title", "Snare 2" } }));
    // Gives a repeated download time to reach the server before the count is checked.
    pumpMessages (200);
    EXPECT_EQ (server.requestsFor ("/media/snare.wav").size(), 1u);

    // Looks at every request and only for the file name, since a fetch could have gone out with
    // its path rewritten.
    for (const auto& request : server.allRequests())
        EXPECT_FALSE (request.path.contains ("x.wav")) << "a refused link was fetched: " << request.path;
}

TEST_F (PresetInfoTest, AWaitedAssetRequestMergesOnlyItsOwnAnswer)
{
    struct Case { const char* answer; const char* title; };
    // An empty title means that "old" is gone and nothing replaced it: the request clears the
    // title first, and an answer for number 6 or an unreadable one adds nothing. The number 5
    // survives in all three cases.
    const Case cases[] { { R"({"id":5,"title":"Kick"})", "Kick" }, { R"({"id":6,"title":"Snare"})", "" }, { "not json", "" } };

    for (const auto& c : cases)
    {
        server.setAnswer (audioInfoPath, c.answer);
        // Each round works on the same "Warm" node, so the values changed by the round before are
        // set again.
        auto asset = currentAssetWithId (5);
        asset.setProperty ("title", "old", nullptr);
        asset.setProperty ("download_link", "", nullptr);

        // Returns after the answer has been dealt with, which is why the checks follow without
        // pumping.
        processor->requestAssetInfo (true);

        EXPECT_EQ (server.requestsFor (audioInfoPath).back().field ("id"), "5") << c.answer;
        EXPECT_EQ (asset["title"].toString(), c.title) << c.answer;
        EXPECT_EQ (processor->getAssetId(), 5) << c.answer;
    }
}
