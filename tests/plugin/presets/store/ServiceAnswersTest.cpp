/*
 * Places answers in the processor's client by hand, runs handleServiceAnswers() and checks where
 * each one ends up: pack tree, preset list, current preset, user data, notices or the hooks that
 * StoreProcessor records. Storing them directly lets a test fix their order and content without
 * the network; the loopback server is needed only where handling or loading sends a request. The
 * walk takes the newest answer first and removes what it has handled. Several tests depend on that
 * order.
 */
#include "StoreFixture.h"

#include "support/CountedChanges.h"

namespace
{
    using ServiceAnswersTest = StoreFixture;

    constexpr const char* downloadPath = "/presets/download_preset/";
}

TEST_F (ServiceAnswersTest, StaleAnswersAreDroppedBeforeTheWalk)
{
    // One answer per address is kept: twelve addresses, twelve answers.
    storeAnswer ("presets/get_pack/", R"({"name":"Deep","id":4})");

    for (int i = 1; i < 12; ++i)
        storeAnswer ("other/" + juce::String (i) + "/", R"({"error_message":"old"})");

    // Confirms that no answer replaced another: 1 pack plus 11 numbered addresses. With fewer, the
    // later zero would prove less.
    ASSERT_EQ (processor->serviceClient.getNumResponses(), 12);
    // Moves the session clock from 100000 to 106000 after storing, which makes all the answers too
    // old. They must vanish without filing the pack or showing the error texts.
    clock += 6000;
    processor->handleServiceAnswers();

    EXPECT_EQ (processor->serviceClient.getNumResponses(), 0);
    EXPECT_EQ (processor->packTree.getNumChildren(), 0);
    EXPECT_TRUE (processor->answers.isEmpty());
    EXPECT_TRUE (takeNotices().isEmpty());
}

TEST_F (ServiceAnswersTest, AnswersReachTheirReceiversAndAreRemoved)
{
    // Two presets with different numbers, so the answer for 12 can be seen to reach "Other" and
    // leave the current preset 5 alone.
    makeCurrent ("Warm").setProperty ("id", 5, nullptr);
    processor->getPresetNode ("Other").setProperty ("id", 12, nullptr);

    storeAnswer ("presets/get_pack/", R"({"name":"Deep","id":4,"preset":{"name":"Warm"}})");
    // The number decides the receiver, not the name: the answer says "Renamed", which no preset is
    // called yet, and number 12 takes that name.
    storeAnswer ("presets/get_preset/", R"({"preset":{"id":12,"name":"Renamed","tags":"dark","product_name":"Reverb"}})");
    storeAnswer ("presets/purchase/", R"({"error_message":"Already Owned"})");
    storeAnswer ("somewhere/else/", R"({"name":"ignored"})");

    processor->handleServiceAnswers();

    const auto pack = processor->packTree.getChildWithName ("Deep");
    EXPECT_EQ ((int) pack["id"], 4);
    EXPECT_EQ (pack.getChild (0)["name"].toString(), "Warm");

    const auto other = processor->presetList.getChildWithProperty ("id", 12);
    EXPECT_EQ (other["tags"].toString(), "dark");
    EXPECT_EQ (other["name"].toString(), "Renamed");
    EXPECT_EQ (processor->presetInfo["name"].toString(), "Warm");
    EXPECT_FALSE (processor->presetInfo.hasProperty ("tags"));
    EXPECT_EQ ((int) processor->presetInfo["id"], 5);

    EXPECT_EQ (takeNotices(), juce::StringArray ({ "Already Owned" }));
    // An error at the purchase address shows its text and unlocks nothing, even though the text
    // says the preset is owned.
    EXPECT_FALSE ((bool) processor->presetInfo.getProperty ("owned", false));
    juce::StringArray handled;
    // The preset answer was stored after the pack answer yet comes first, as the walk runs from
    // newest to oldest. The purchase error and the unknown address are removed without reaching
    // the hook.
    handled.add (at ("presets/get_preset/").toString (false));
    handled.add (at ("presets/get_pack/").toString (false));
    EXPECT_EQ (processor->answers, handled);
    EXPECT_EQ (processor->serviceClient.getNumResponses(), 0);
}

TEST_F (ServiceAnswersTest, AnEmptyAnswerByNumberAsksByNameAndEndsTheWalk)
{
    server.setAnswer ("/presets/get_preset/", "{}");
    // Information is requested by the root processor only; without this the follow-up request
    // would not be sent.
    processor->isRootProcessor = true;
    makeCurrent ("Warm").setProperty ("id", 5, nullptr);

    // Stored first, so the walk would reach it second. The empty preset answer ends the walk
    // before that, and the pack stays unfiled.
    storeAnswer ("presets/get_pack/", R"({"name":"Deep","id":4})");
    storeAnswer ("presets/get_preset/", "{}");
    processor->handleServiceAnswers();

    // The number has to go, because a preset that still had one would be asked for by number
    // again.
    EXPECT_FALSE (processor->presetInfo.hasProperty ("id"));
    ASSERT_TRUE (server.waitForRequests ("/presets/get_preset/", 1));
    EXPECT_EQ (server.requestsFor ("/presets/get_preset/")[0].field ("preset_name"), "Warm");
    EXPECT_FALSE (processor->packTree.getChildWithName ("Deep").isValid());
}

TEST_F (ServiceAnswersTest, PurchaseAnswersUnlockOnlyWithACredit)
{
    makeCurrent ("Warm");
    CountedChanges library (settledLibrary());

    // No text, text that isn't JSON, and a balance that isn't a number: none of them proves a
    // purchase, so neither the preset nor the user data may change.
    for (const auto* empty : { "", "<html>error</html>", R"({"balance":"lots"})" })
    {
        storeAnswer ("presets/purchase/", empty);
        processor->handleServiceAnswers();
        EXPECT_FALSE ((bool) processor->presetInfo.getProperty ("owned", false)) << empty;
        EXPECT_FALSE (userDataTree.hasProperty ("balance")) << empty;
    }

    // A numeric balance counts as the confirmation. It unlocks the current preset and is stored
    // for the user, and the library's listeners hear of it once.
    storeAnswer ("presets/purchase/", R"({"balance":7.5})");
    processor->handleServiceAnswers();
    pumpMessages (30);
    EXPECT_TRUE ((bool) processor->presetInfo["owned"]);
    EXPECT_EQ ((double) userDataTree["balance"], 7.5);
    EXPECT_EQ (library.count, 1);
}

TEST_F (ServiceAnswersTest, UploadAnswersConfirmOnlyWhatArrived)
{
    auto current = makeCurrent ("Warm");
    // Matches the product in the answer, as information for another product would not be merged.
    current.setProperty ("product_name", "Reverb", nullptr);

    storeAnswer ("presets/upload_preset/", R"({"preset":{"name":"Warm","product_name":"Reverb","id":31}})");
    processor->handleServiceAnswers();
    EXPECT_EQ (takeNotices(), juce::StringArray ({ "Preset Saved" }));
    EXPECT_EQ ((int) processor->presetInfo["id"], 31);

    // An empty body confirms nothing, so the user is told that saving failed. The earlier notice
    // was already taken, which keeps this comparison exact.
    storeAnswer ("presets/update/", "");
    processor->handleServiceAnswers();
    EXPECT_EQ (takeNotices(), juce::StringArray ({ "Preset Not Saved!" }));
}

TEST_F (ServiceAnswersTest, PackAnswersFileOnlyUsableNames)
{
    // The name is the key under which a pack is filed, so an absent, empty, blank or non-text name
    // leaves the tree untouched.
    for (const auto* bad : { R"({"id":3})", R"({"name":"","id":3})", R"({"name":"  ","id":3})", R"({"name":[],"id":3})" })
    {
        storeAnswer ("presets/get_pack/", bad);
        processor->handleServiceAnswers();
    }

    EXPECT_EQ (processor->packTree.getNumChildren(), 0);

    // A bad number does not stop the filing, since the name is usable. An absent one is stored as
    // -1.
    storeAnswer ("presets/get_pack/", R"({"name":"Deep","id":"not a number"})");
    processor->handleServiceAnswers();
    storeAnswer ("presets/get_pack/", R"({"name":"Gone"})");
    processor->handleServiceAnswers();

    EXPECT_EQ ((int) processor->packTree.getChildWithName ("Gone")["id"], -1);
    EXPECT_TRUE (processor->packTree.getChildWithName ("Deep").isValid());
}

TEST_F (ServiceAnswersTest, LongErrorMessagesAreShortened)
{
    const auto longText = juce::String::repeatedString ("x", 100000);
    storeAnswer ("anything/", R"({"error_message":")" + longText + R"("})");
    processor->handleServiceAnswers();

    const auto shown = takeNotices();
    ASSERT_EQ (shown.size(), 1);
    // The 100000 characters must shrink to fewer than 300 while keeping the start of the text. The
    // address is an arbitrary one, so error texts are shown wherever they come from.
    EXPECT_LT (shown[0].length(), 300);
    EXPECT_TRUE (shown[0].startsWith ("xxxx"));
    EXPECT_EQ (processor->serviceClient.getNumResponses(), 0);
}

TEST_F (ServiceAnswersTest, FinishedDownloadsGoToTheirHook)
{
    const auto audio = downloadsFolder.getChildFile ("media/kick.wav");
    audio.getParentDirectory().createDirectory();
    ASSERT_TRUE (audio.replaceWithText ("RIFF"));

    // A finished download is stored with a file address as its request and the full path as its
    // text. That routes it to the download hook, and an audio file adds no preset to the list.
    processor->serviceClient.storeResponse (juce::URL (audio), audio.getFullPathName());
    processor->handleServiceAnswers();

    EXPECT_EQ (processor->downloads, juce::StringArray ({ audio.getFullPathName() }));
    EXPECT_EQ (processor->presetList.getNumChildren(), 0);
    EXPECT_EQ (processor->serviceClient.getNumResponses(), 0);
}

TEST_F (ServiceAnswersTest, AMissingPresetIsDownloadedRegisteredAndLoaded)
{
    LoopbackServer::Answer file;
    file.body = presetText ("Warm", 0.8f);
    file.contentType = "text/plain";
    server.setAnswer (downloadPath, file);

    processor->loadPreset ("Warm");
    ASSERT_TRUE (server.waitForRequests (downloadPath, 1));
    EXPECT_EQ (server.requestsFor (downloadPath)[0].field ("preset_name"), "Warm");

    // All three conditions are needed: the name alone could match before the state has been
    // applied. The size is compared with a tolerance because it has passed through the saved
    // state.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return processor->getCurrentPresetName() == "Warm"
                                                  && ! processor->isBusyLoading()
                                                  && std::abs (processor->size->getUnitValue() - 0.8f) < 1.0e-4f; }));
    EXPECT_TRUE (processor->findPresetFile ("Warm").existsAsFile());
    EXPECT_TRUE (processor->presetList.getChildWithProperty ("name", "Warm").isValid());
    // Loading the fetched file must not request the same preset a second time.
    EXPECT_EQ (server.requestsFor (downloadPath).size(), 1u);
}
