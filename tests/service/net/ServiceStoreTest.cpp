/*
 * Checks the store side of the client: which presets may be used, what counts as credit, and the
 * requests that buy, upload, download and register. Purchases block and return a bool, with the
 * outcome also shown in notices and in the balance kept under userDataTree; the other requests are
 * sent in the background, so their tests wait for the server or pump messages. The table
 * purchaseKinds runs the same checks over presets, clips and packs.
 */
#include "ServiceTestFixture.h"

#include "service/ServiceFields.h"

namespace
{
    constexpr const char* downloadPath = "/presets/download_preset/";

    // One row per kind of purchase, so the tests below can treat all three alike; buy hides which
    // client method is called.
    struct PurchaseKind
    {
        const char* what;
        const char* path;
        const char* itemField;
        // Whether the server's "Already Owned" counts as success: yes for presets and clips, no
        // for packs.
        bool alreadyOwnedSucceeds;
        std::function<bool (API_Adaptor&, int)> buy;
    };

    const PurchaseKind purchaseKinds[] {
        { "preset", "/presets/purchase/", "preset_id", true, [] (API_Adaptor& c, int id) { return c.purchasePreset (id); } },
        { "clip", "/clips/purchase", "clip_id", true, [] (API_Adaptor& c, int id) { return c.purchaseClip (id); } },
        { "pack", "/presets/purchase_pack/", "pack_id", false, [] (API_Adaptor& c, int id) { return c.purchasePresetPack (id); } },
    };

    // Void when no balance was stored, which the checks on failed purchases rely on: reading a
    // property of a missing child gives a void value.
    juce::var creditIn (const juce::ValueTree& user)
    {
        return user.getChildWithName ("Cratewell")["balance"];
    }
}

TEST (PresetUsability, FollowsTheStoreRules)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::ValueTree&)> build;
        // -1 means nobody is signed in; it must not match an asset without a producer_id, which
        // would otherwise look like the user's own.
        int user;
        bool usable;
    };

    // A preset is usable when dirty is present and false and it is free or in Core, when it or its
    // asset is owned, or when the user produced the asset. A missing dirty does not pass as clean:
    // the first case is free and in Core and is still refused. The pack name is compared with its
    // case, so core fails.
    const Case cases[] {
        { "nothing known, free and Core", [] (auto& t) { t.setProperty ("price", 0, nullptr); t.setProperty ("pack", "Core", nullptr); }, 5, false },
        { "clean and free", [] (auto& t) { t.setProperty ("dirty", false, nullptr); t.setProperty ("price", 0, nullptr); }, -1, true },
        { "clean, paid, Core", [] (auto& t) { t.setProperty ("dirty", false, nullptr); t.setProperty ("price", 5, nullptr); t.setProperty ("pack", "Core", nullptr); }, -1, true },
        { "clean, paid, core", [] (auto& t) { t.setProperty ("dirty", false, nullptr); t.setProperty ("price", 5, nullptr); t.setProperty ("pack", "core", nullptr); }, -1, false },
        { "dirty and free", [] (auto& t) { t.setProperty ("dirty", true, nullptr); t.setProperty ("price", 0, nullptr); }, -1, false },
        { "owned", [] (auto& t) { t.setProperty ("owned", true, nullptr); }, -1, true },
        { "asset owned", [] (auto& t) { t.getOrCreateChildWithName ("asset", nullptr).setProperty ("owned", true, nullptr); }, -1, true },
        { "own production", [] (auto& t) { t.getOrCreateChildWithName ("asset", nullptr).setProperty ("producer_id", 42, nullptr); }, 42, true },
        { "another's production", [] (auto& t) { t.getOrCreateChildWithName ("asset", nullptr).setProperty ("producer_id", 42, nullptr); }, 41, false },
        { "nobody signed in, no producer", [] (auto& t) { t.getOrCreateChildWithName ("asset", nullptr); }, -1, false },
        { "nobody signed in, no asset", [] (auto&) {}, -1, false },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree info ("meta");
        c.build (info);
        EXPECT_EQ (API_Adaptor::isPresetUsable (info, c.user), c.usable) << c.what;
    }
}

// creditOf gives an empty optional for a value that is no usable number, so no credit stays
// distinct from a credit of 0.
TEST (StoreCredit, OnlyNumbersAFloatHoldsAreCredit)
{
    EXPECT_EQ (ServiceFields::creditOf (12.5), 12.5f);
    EXPECT_EQ (ServiceFields::creditOf (7), 7.0f);
    EXPECT_EQ (ServiceFields::creditOf ("3.25"), 3.25f);

    // 1.0e300 is a valid double but lies beyond a float's largest value of about 3.4e38, and 1e400
    // is too large even for a double. Text has to be a number to its end, so "12.5 credits" fails
    // where "3.25" passes.
    for (const auto& bad : { juce::var(), juce::var ("lots"), juce::var ("12.5 credits"), juce::var (""),
                             juce::var (1.0e300), juce::var ("1e400"), juce::var (juce::Array<juce::var> { 1 }) })
        EXPECT_FALSE (ServiceFields::creditOf (bad).has_value()) << bad.toString();
}

TEST_F (ServiceTest, PurchasesOfEveryKind)
{
    struct Answer
    {
        const char* what;
        LoopbackServer::Answer answer;
        bool bought;             // the result when "Already Owned" counts as bought
        const char* notice;      // empty: none
        bool creditSet;
    };

    const auto json = [] (const char* body) { LoopbackServer::Answer a; a.body = body; return a; };
    LoopbackServer::Answer html;
    html.contentType = "text/html";
    html.body = "<html>Bad Gateway</html>";
    LoopbackServer::Answer dropped;
    dropped.behaviour = LoopbackServer::Behaviour::drop;

    // A balance that is no number fails the purchase just like an HTML page or a dropped
    // connection, while a server's own error message is shown to the user word for word.
    const Answer answers[] {
        { "credit left", json (R"({"balance":12.5})"), true, "Purchase Complete!", true },
        { "credit as text", json (R"({"balance":"lots"})"), false, "Purchase Failed!", false },
        { "already owned", json (R"({"error_message":"Already Owned"})"), true, "", false },
        { "other error", json (R"({"error_message":"Not enough credit"})"), false, "Not enough credit", false },
        { "html", html, false, "Purchase Failed!", false },
        { "dropped", dropped, false, "Purchase Failed!", false },
    };

    for (const auto& kind : purchaseKinds)
    {
        for (const auto& a : answers)
        {
            const auto context = juce::String (kind.what) + ", " + a.what;
            // Removes the balance of the round before, or the check for a void one would fail
            // after "credit left".
            userDataTree.removeAllChildren (nullptr);
            userDataTree.setProperty ("id", 31, nullptr);
            {
                const juce::ScopedLock sl (noticeLock);
                notices.clear();
            }

            server.setAnswer (kind.path, a.answer);
            API_Adaptor client;
            ChangeCounter changes;
            client.addChangeListener (&changes);
            // The server keeps its records across rounds: the third answer of a kind starts with 2
            // requests already on its path.
            const auto sentBefore = server.requestsFor (kind.path).size();

            // The already owned row holds for presets and clips; for packs the result turns to
            // false and the notice to "Already Owned".
            const auto alreadyOwned = juce::String (a.what) == "already owned";
            const auto expected = alreadyOwned ? kind.alreadyOwnedSucceeds : a.bought;
            EXPECT_EQ (kind.buy (client, 9), expected) << context;

            const auto sent = server.requestsFor (kind.path);
            ASSERT_EQ (sent.size(), sentBefore + 1) << context;
            EXPECT_EQ (sent.back().fieldNames, juce::StringArray ({ "user_id", kind.itemField })) << context;
            EXPECT_EQ (sent.back().field ("user_id"), "31") << context;
            EXPECT_EQ (sent.back().field (kind.itemField), "9") << context;

            // Lets notices and change messages that are still under way arrive before they are
            // compared.
            pumpMessages (30);
            juce::StringArray expectedNotices;

            if (alreadyOwned && ! kind.alreadyOwnedSucceeds)
                expectedNotices.add ("Already Owned");
            else if (juce::String (a.notice).isNotEmpty())
                expectedNotices.add (a.notice);

            {
                const juce::ScopedLock sl (noticeLock);
                EXPECT_EQ (notices, expectedNotices) << context;
            }

            if (a.creditSet)
            {
                EXPECT_TRUE (creditIn (userDataTree).isDouble()) << context;
                EXPECT_EQ ((float) (double) creditIn (userDataTree), 12.5f) << context;
                EXPECT_GE (changes.count.load(), 1) << context;
            }
            else
            {
                EXPECT_TRUE (creditIn (userDataTree).isVoid()) << context;
            }

            client.removeChangeListener (&changes);
        }
    }
}

// No id is set in userDataTree, so each purchase fails with a notice of its own before anything is
// sent.
TEST_F (ServiceTest, PurchasesNeedASignedInUser)
{
    API_Adaptor client;

    for (const auto& kind : purchaseKinds)
        EXPECT_FALSE (kind.buy (client, 3)) << kind.what;

    EXPECT_TRUE (nothingSentWithin (100));
    const juce::ScopedLock sl (noticeLock);
    EXPECT_EQ (notices, juce::StringArray ({ "Not Logged In!", "Not Logged In!", "Not Logged In!" }));
}

TEST_F (ServiceTest, PresetInfoRequestsNameTheUserOnlyWhenRegistered)
{
    server.setAnswer ("/presets/get_preset/", R"({"preset":{"name":"Warm"}})");
    API_Adaptor client;

    // nullptr leaves the property out altogether. The placeholder is treated like no address, so
    // three of the four rounds send no user_email.
    struct Case { const char* email; bool sent; };
    const Case cases[] { { nullptr, false }, { "", false }, { ServiceSession::placeholderEmail, false }, { "dj@example.com", true } };
    size_t expected = 0;

    for (const auto& c : cases)
    {
        userDataTree.removeProperty ("email", nullptr);

        if (c.email != nullptr)
            userDataTree.setProperty ("email", c.email, nullptr);

        EXPECT_TRUE (client.requestPresetInfoByName ("Reverb", "Warm").text.isEmpty());
        // Waiting after each call fixes the order of the records and keeps equal requests from
        // meeting in the queue: the first three rounds send the same fields, and equal ones
        // waiting at once are merged.
        ASSERT_TRUE (server.waitForRequests ("/presets/get_preset/", ++expected));
        client.requestPresetInfoById (77);
        ASSERT_TRUE (server.waitForRequests ("/presets/get_preset/", ++expected));

        const auto sent = server.requestsFor ("/presets/get_preset/");
        // The last two records belong to this round: in the first one expected is 2, giving index
        // 0 for the name and 1 for the id.
        const auto byName = sent[expected - 2], byId = sent[expected - 1];
        auto nameFields = juce::StringArray ({ "preset_name", "product_name" });
        auto idFields = juce::StringArray ({ "preset_id" });

        if (c.sent)
        {
            nameFields.add ("user_email");
            idFields.add ("user_email");
        }

        EXPECT_EQ (byName.fieldNames, nameFields) << (c.email ? c.email : "none");
        EXPECT_EQ (byName.field ("preset_name"), "Warm");
        EXPECT_EQ (byName.field ("product_name"), "Reverb");
        EXPECT_EQ (byId.fieldNames, idFields) << (c.email ? c.email : "none");
        EXPECT_EQ (byId.field ("preset_id"), "77");
    }

    // All eight answers share one path, so one is kept, and its preset object has become the
    // single child of the tree.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return client.getResponse (at ("presets/get_preset/")).tree.getNumChildren() == 1; }));
}

TEST_F (ServiceTest, UploadSendsThePresetInformationAndItsFile)
{
    server.setAnswer ("/presets/upload_preset/", R"({"preset":{"name":"Warm"}})");
    userDataTree.setProperty ("email", "dj@example.com", nullptr);

    const auto file = appData.getRoot().getChildFile ("Warm.fx");
    ASSERT_TRUE (file.replaceWithText ("<Preset name=\"Warm\"/>"));

    juce::ValueTree info ("meta");
    info.setProperty ("name", "Warm", nullptr);
    info.setProperty ("tags", "soft pad", nullptr);
    info.setProperty ("state", "00 01", nullptr);
    info.setProperty ("Owned", true, nullptr);
    info.setProperty ("comments", "", nullptr);
    info.getOrCreateChildWithName ("asset", nullptr).setProperty ("id", 7, nullptr);

    API_Adaptor client;
    client.uploadPreset (info, file.getFullPathName());
    ASSERT_TRUE (server.waitForRequests ("/presets/upload_preset/", 1));

    const auto sent = server.requestsFor ("/presets/upload_preset/")[0];
    EXPECT_EQ (sent.fieldNames, juce::StringArray ({ "name", "tags", "product_version", "audio_clip", "user_email" }));
    EXPECT_EQ (sent.field ("product_version"), "8.09");
    EXPECT_EQ (sent.field ("audio_clip"), "7");
    EXPECT_EQ (sent.field ("user_email"), "dj@example.com");
    ASSERT_EQ (sent.parts.size(), 1u);
    EXPECT_EQ (sent.parts[0].name, "preset_file");
    EXPECT_EQ (sent.parts[0].contentType, "txt");
    EXPECT_EQ (sent.parts[0].data.toString(), "<Preset name=\"Warm\"/>");
    EXPECT_EQ (info["product_version"].toString(), "8.09");

    // Without its file there is nothing to upload.
    for (const auto& path : { juce::String(), juce::String ("Warm.fx"), appData.getRoot().getChildFile ("Gone.fx").getFullPathName() })
        client.uploadPreset (info, path);

    pumpMessages (300);
    EXPECT_EQ (server.requestsFor ("/presets/upload_preset/").size(), 1u);
}

TEST_F (ServiceTest, PresetDownloadsLandInTheirPlace)
{
    LoopbackServer::Answer preset;
    preset.body = "<Preset name=\"Warm\"/>";
    preset.contentType = "text/plain";
    server.setAnswer (downloadPath, preset);

    struct Case { const char* product; juce::File target; const char* sentProduct; };
    // The VL prefix is cut for the field as well as for the folder, giving Grivelle/Warm.fx. SFZ
    // goes to the sample banks instead and gets no .fx ending.
    const Case cases[] {
        { "VL Grivelle", userPresetsFolder.getChildFile ("Grivelle/Warm.fx"), "Grivelle" },
        { "SFZ", sampleBanksFolder.getChildFile ("Warm"), "SFZ" },
    };

    API_Adaptor client;
    size_t expected = 0;

    for (const auto& c : cases)
    {
        client.downloadPreset ("Warm", c.product);
        ASSERT_TRUE (server.waitForRequests (downloadPath, ++expected)) << c.product;
        EXPECT_EQ (server.requestsFor (downloadPath).back().field ("product_name"), c.sentProduct);
        EXPECT_EQ (server.requestsFor (downloadPath).back().field ("preset_name"), "Warm");
        // The request arrives before the file is written, so the target is polled for.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return c.target.existsAsFile(); })) << c.product;
    }

    // An existing file is not fetched again, and names that leave the folders fetch nothing.
    client.downloadPreset ("Warm", "VL Grivelle");
    // Both would resolve to a place outside: ../Warm leaves the Grivelle folder, ../../Elsewhere
    // the presets folder as well.
    client.downloadPreset ("../Warm", "VL Grivelle");
    client.downloadPreset ("Warm", "../../Elsewhere");
    pumpMessages (300);
    EXPECT_EQ (server.requestsFor (downloadPath).size(), 2u);
}

TEST_F (ServiceTest, AccountRequestsReturnTheirAnswerAndKeepNothing)
{
    LoopbackServer::Answer echo;
    echo.echoFields = true;
    server.setAnswer ("/customer/register/", echo);
    server.setAnswer ("/customer/login/", echo);

    API_Adaptor client;
    ChangeCounter changes;
    client.addChangeListener (&changes);

    // Both trees start out invalid, so isValid() turns true once the callback has run.
    juce::ValueTree registered, loggedIn;
    client.registerUser ("dj@example.com", "dj", "secret", [&] (const juce::ValueTree& answer) { registered = answer; });
    client.loginUser ("dj@example.com", "secret", [&] (const juce::ValueTree& answer) { loggedIn = answer; });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return registered.isValid() && loggedIn.isValid(); }));

    EXPECT_EQ (server.requestsFor ("/customer/register/")[0].fieldNames, juce::StringArray ({ "email", "password", "user_name" }));
    EXPECT_EQ (server.requestsFor ("/customer/login/")[0].fieldNames, juce::StringArray ({ "email", "password" }));
    EXPECT_TRUE (registered.hasType ("response"));
    EXPECT_EQ (registered["user_name"].toString(), "dj");
    EXPECT_TRUE (loggedIn.hasType ("response"));
    EXPECT_EQ (loggedIn["email"].toString(), "dj@example.com");

    pumpMessages (50);
    // The echoed answer contains the password, so keeping it out of the stored responses matters
    // beyond tidiness.
    EXPECT_EQ (client.getNumResponses(), 0);
    EXPECT_EQ (changes.count.load(), 0);
    EXPECT_EQ (userDataTree.getNumProperties(), 0);

    // An answer that is not JSON still reaches the callback, as a valid tree without properties; a
    // caller has to look at the properties, not at isValid(), to tell it from a real answer.
    server.setAnswer ("/customer/login/", "not json");
    juce::ValueTree refused;
    client.loginUser ("dj@example.com", "wrong", [&] (const juce::ValueTree& answer) { refused = answer; });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return refused.isValid(); }));
    EXPECT_EQ (refused.getNumProperties(), 0);
    client.removeChangeListener (&changes);
}

TEST_F (ServiceTest, PurchaseReportsAndPackAdditions)
{
    server.setAnswer ("/presets/CW_asset_purchased/", "{}");
    server.setAnswer ("/presets/add_preset_to_pack/", R"({"ok":1})");
    API_Adaptor client;

    // Unlike a purchase, this report goes out with nobody signed in, with -1 as the user.
    client.reportAssetPurchased (12);
    ASSERT_TRUE (server.waitForRequests ("/presets/CW_asset_purchased/", 1));
    EXPECT_EQ (server.requestsFor ("/presets/CW_asset_purchased/")[0].fieldNames, juce::StringArray ({ "user_id", "id" }));
    EXPECT_EQ (server.requestsFor ("/presets/CW_asset_purchased/")[0].field ("user_id"), "-1");
    EXPECT_EQ (server.requestsFor ("/presets/CW_asset_purchased/")[0].field ("id"), "12");

    // The report's answer is expected in the store and has to land before the count is taken;
    // arriving later it would raise the count and hide whether addPresetToPack stores one.
    pumpMessagesUntil ([&] { return client.getNumResponses() == 1; });
    const auto kept = client.getNumResponses();

    client.addPresetToPack (5, 6);
    ASSERT_TRUE (server.waitForRequests ("/presets/add_preset_to_pack/", 1));
    pumpMessages (50);
    ASSERT_EQ (server.requestsFor ("/presets/add_preset_to_pack/").size(), 1u);
    EXPECT_EQ (server.requestsFor ("/presets/add_preset_to_pack/")[0].fieldNames, juce::StringArray ({ "preset_id", "pack_id" }));
    EXPECT_EQ (client.getNumResponses(), kept);
}
