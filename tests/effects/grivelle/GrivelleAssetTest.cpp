/*
 * Exercises how the effect's impulse response travels: up to the service, into and out of saved
 * states, and back from a local asset file or the service. The fixture points the service session
 * at a loopback server, so each test sets the answer for a path, acts on the effect and then
 * inspects the requests that arrived. Restoring a state finishes on the message thread, so results
 * are awaited by pumping messages. The user record and the base address outlive a single test,
 * which is why the fixture sets them up and clears them again.
 */
#include "GrivelleFixture.h"

#include "base/shell/ProgramConstants.h"
#include "effects/base/InnerProcessorState.h"
#include "service/CancellableTransfer.h"
#include "service/ServiceSession.h"
#include "service/net/LoopbackServer.h"
#include "plugin/presets/PresetFiles.h"
#include "support/MessageLoopWatchdog.h"

namespace
{
    constexpr const char* uploadPath = "/audioclip/upload_audio/";
    constexpr const char* audioInfoPath = "/audioclip/get_audio_info/";

    // The user record is shared by the whole process, so what one test leaves there would reach
    // the next.
    void clearUser()
    {
        userDataTree.removeAllChildren (nullptr);
        userDataTree.removeAllProperties (nullptr);
    }

    /** A file of that many bytes that takes no room on disk. */
    juce::File fileOfSize (const juce::File& file, juce::int64 bytes)
    {
        // FileOutputStream keeps what an existing file holds, so a longer old file would keep its
        // length if it were not removed first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // Writing a single byte at position bytes - 1 sets the length: for 300000000 the last byte
        // sits at 299999999.
        out.setPosition (bytes - 1);
        out.writeByte (0);
        return file;
    }
}

/** A Grivelle against the loopback service, with a signed-in user. */
class GrivelleAssetTest  : public GrivelleFixture
{
protected:
    // The address must be set before makeEffect, because a new effect may ask the store for its
    // default preset at once.
    GrivelleAssetTest()
    {
        ServiceSession::setBaseAddress (server.getBaseAddress());
        clearUser();
        makeEffect();

        // A new processor points the user record at the shared data's.
        userDataTree.setProperty ("id", 5, nullptr);
    }

    // `effect` is inherited, so left alone it would outlive `server`, a member of this class.
    // Dropping it here ends it while the server still runs and the address is still set.
    ~GrivelleAssetTest() override
    {
        effect.reset();
        ServiceSession::setBaseAddress ({});
        clearUser();
    }

    // Pumping first gives a request started in the background time to arrive. The result covers
    // only requests up to the end of that wait.
    bool nothingSentTo (const juce::String& path, int waitMs = 200)
    {
        pumpMessages (waitMs);
        return server.requestsFor (path).empty();
    }

    /** The asset's download link on the loopback server, and where its download is kept. */
    juce::File assetWithDownloadAt (const juce::String& path)
    {
        // A ValueTree is a handle to shared data, so these properties land in the effect's own
        // asset node, and getAssetLocalPath can then work from them.
        auto asset = effect->getAssetNode();
        asset.setProperty ("id", 7, nullptr);
        asset.setProperty ("download_link", server.getBaseAddress() + path, nullptr);
        return juce::File (effect->getAssetLocalPath());
    }

    LoopbackServer server;
};

TEST_F (GrivelleAssetTest, UploadSendsTheImpulseOnlyWhenToldTo)
{
    server.setAnswer (uploadPath, R"({"id":77,"title":"Hall"})");
    const auto file = decayingNoiseFile (480);
    ASSERT_TRUE (effect->loadImpulseFile (file.getFullPathName()));

    EXPECT_FALSE (effect->uploadAsset (false));
    EXPECT_TRUE (nothingSentTo (uploadPath));

    EXPECT_TRUE (effect->uploadAsset (true));
    const auto sent = server.requestsFor (uploadPath);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].field ("pack"), "Grivelle");
    EXPECT_EQ (sent[0].field ("title"), "Hall");
    // The id that the fixture's constructor put in the user record.
    EXPECT_EQ (sent[0].field ("user_id"), "5");
    ASSERT_NE (sent[0].part ("audio_file"), nullptr);
    EXPECT_EQ (sent[0].part ("audio_file")->contentType, "audio/wav");
    // Equal sizes show that the file went out whole.
    EXPECT_EQ ((juce::int64) sent[0].part ("audio_file")->data.getSize(), file.getSize());
    EXPECT_EQ (effect->getAssetId(), 77);
    EXPECT_EQ (effect->getAssetNode()["title"].toString(), "Hall");

    // Refusals and failures leave the description as it is.
    for (const auto* refusal : { R"({"error_message":"Not allowed"})", "", "<html>busy</html>" })
    {
        // The three answers are an error object, an empty body and text that is not JSON. Each has
        // to count as a failure, and the id 77 from the successful upload has to survive it.
        server.setAnswer (uploadPath, refusal);
        EXPECT_FALSE (effect->uploadAsset (true)) << refusal;
        EXPECT_EQ (effect->getAssetId(), 77) << refusal;
    }
}

TEST_F (GrivelleAssetTest, UploadSendsNothingForFilesItCannotSend)
{
    server.setAnswer (uploadPath, R"({"id":77})");

    // No impulse yet.
    EXPECT_FALSE (effect->uploadAsset (true));

    // loadImpulseFile accepts this file, so it is the upload that has to turn it down, by its
    // size.
    const auto huge = fileOfSize (decayingNoiseFile (480).getSiblingFile ("Huge.wav"), 300000000);
    ASSERT_TRUE (effect->loadImpulseFile (huge.getFullPathName()));
    EXPECT_FALSE (effect->uploadAsset (true));

    // A file that went away after it was chosen.
    const auto gone = decayingNoiseFile (480, "Gone.wav");
    ASSERT_TRUE (effect->loadImpulseFile (gone.getFullPathName()));
    gone.deleteFile();
    EXPECT_FALSE (effect->uploadAsset (true));

    // One wait covers all three attempts, and the id of -1 shows that no answer was merged either.
    EXPECT_TRUE (nothingSentTo (uploadPath));
    EXPECT_EQ (effect->getAssetId(), -1);
    huge.deleteFile();
}

TEST_F (GrivelleAssetTest, SavedStateNamesTheImpulseAndPutsTheEqualiserFirst)
{
    const auto file = decayingNoiseFile (480);
    effect->getEffectParameter (Index::hiIndex).setUnitValue (3.0f);

    juce::ValueTree tree ("Grivelle");
    // The asset child is there first, so saving has to insert the equaliser ahead of it instead of
    // appending it.
    tree.appendChild (juce::ValueTree ("asset"), nullptr);
    effect->saveExtraState (tree);
    EXPECT_FALSE (tree.hasProperty ("convFile"));

    effect->loadImpulseFile (file.getFullPathName());
    // The tree already went through one save. This second one has to add the path and still leave
    // the equaliser as child 0.
    effect->saveExtraState (tree);
    EXPECT_EQ (tree["convFile"].toString(), file.getFullPathName());
    EXPECT_EQ (tree.getChild (0).getType(), innerStateType (effect->equaliser));

    const auto whole = effect->createStateXml();
    ASSERT_NE (whole, nullptr);
    ASSERT_NE (whole->getFirstChildElement(), nullptr);
    EXPECT_EQ (whole->getFirstChildElement()->getTagName(), innerStateType (effect->equaliser).toString());

    // The equaliser comes back from its child.
    GrivelleProcessor other;
    other.restoreExtraState (tree);
    EXPECT_NEAR (other.getEffectParameter (Index::hiIndex).getUnitValue(), 3.0f, 1.0e-4f);
    EXPECT_TRUE (other.mixParam.getValueObject()->isWholeNumbers());
}

TEST_F (GrivelleAssetTest, LoadingTakesTheImpulseFromTheAssetFile)
{
    server.setAnswer (audioInfoPath, R"({"id":7})");
    // The asset's file is put where its download would be kept, so the effect can find it without
    // asking the service.
    const auto local = assetWithDownloadAt ("media/Hall.wav");
    ASSERT_NE (local, juce::File());
    local.getParentDirectory().createDirectory();
    ASSERT_TRUE (decayingNoiseFile (480).copyFileTo (local));

    juce::ValueTree withAsset ("Grivelle");
    withAsset.appendChild (juce::ValueTree ("asset"), nullptr);
    // This path differs from the asset's file, so the test can tell which of the two the effect
    // follows: the asset's file has to win.
    withAsset.setProperty ("convFile", "/somewhere/else.wav", nullptr);

    // The impulse is looked up on the message thread, where the preset information lives.
    const auto loads = [this] (const juce::String& expected)
    {
        // The restore returns before the impulse has been looked up, so the path is polled while
        // messages are pumped.
        return pumpMessagesUntil ([this, &expected] { return effect->currentImpulseFile() == expected; });
    };

    effect->restoreExtraState (withAsset);
    EXPECT_TRUE (loads (local.getFullPathName())) << effect->currentImpulseFile();
    EXPECT_TRUE (nothingSentTo (audioInfoPath));

    // Without its file the convolution is reset and keeps no path.
    local.deleteFile();
    // The first restore left a path in place, so the wait for an empty one passes only once the
    // effect has dropped it.
    effect->restoreExtraState (withAsset);
    EXPECT_TRUE (loads ({})) << effect->currentImpulseFile();
    local.getParentDirectory().deleteRecursively();
}

TEST_F (GrivelleAssetTest, LoadingWithoutAnAssetAsksForIt)
{
    server.setAnswer (audioInfoPath, R"({"id":7,"title":"Hall"})");
    assetWithDownloadAt ("media/Hall.wav");

    // This tree has no "asset" child, unlike the one in the test before. That is what makes the
    // effect ask the service, using the id 7 that its asset node already holds.
    effect->restoreExtraState (juce::ValueTree ("Grivelle"));
    ASSERT_TRUE (server.waitForRequests (audioInfoPath, 1));
    EXPECT_EQ (server.requestsFor (audioInfoPath)[0].field ("id"), "7");
}

// A sample bank's impulse is asked for by its file name in the background: the message thread,
// which loads the impulse, never waits for the store, and the answer is merged when it comes.
TEST_F (GrivelleAssetTest, LoadingASampleBanksImpulseAsksInTheBackground)
{
    LoopbackServer::Answer held;
    held.body = R"({"id":7,"title":"Hall"})";
    // The server receives the request but keeps its answer back until releaseHeldAnswers, which
    // gives the test a stretch in which the answer is certainly still due.
    held.behaviour = LoopbackServer::Behaviour::hold;
    server.setAnswer (audioInfoPath, held);
    effect->getPresetInfo().setProperty ("SampleBankName", "Hall", nullptr);
    // The count runs on across tests, so it is compared with its earlier value and not with zero.
    const auto onMessageThreadBefore = CancellableTransfer::countRunOnMessageThread();

    // The watchdog starts before the restore, so a stall inside the restore itself counts too.
    const MessageLoopWatchdog watchdog;
    effect->restoreExtraState (juce::ValueTree ("Grivelle"));
    ASSERT_TRUE (server.waitForRequests (audioInfoPath, 1));
    // The file name is built from the bank's name: "Hall" becomes "Hall_sample.flac".
    EXPECT_EQ (server.requestsFor (audioInfoPath)[0].field ("filename"), "Hall_sample.flac");
    pumpMessages (300);
    // The message loop has run for 300 ms with the answer held, and nothing may have been merged
    // yet.
    EXPECT_EQ (effect->getAssetId(), -1);

    server.releaseHeldAnswers();
    EXPECT_TRUE (pumpMessagesUntil ([this] { return effect->getAssetId() == 7; }));
    std::cout << "Asking for a sample bank's impulse held the message loop for at most "
              << (int) watchdog.getLongestGapMs() << " ms\n";
    // A message thread that waited for the held answer would show up here as a long gap.
    EXPECT_LT (watchdog.getLongestGapMs(), 500.0);
    EXPECT_EQ (CancellableTransfer::countRunOnMessageThread(), onMessageThreadBefore);
}

TEST_F (GrivelleAssetTest, ALateDefaultPresetDoesNotReplaceALoadedState)
{
    // The default preset is not on disk: the new effect asked the store for it.
    ASSERT_TRUE (server.waitForRequests ("/presets/download_preset/", 1));

    // Writes the default preset into the effect's preset folder as a finished download would leave
    // it. A processor of its own makes the state, so the effect's parameters stay untouched. Its
    // pre-delay of 120 differs from the 40 of the host's state, which tells afterwards which one
    // was loaded.
    const auto writeDefault = [this]
    {
        GrivelleProcessor maker;
        maker.getEffectParameter (Index::preDelayIndex).setUnitValue (120.0f);
        juce::MemoryBlock state;
        maker.getStateInformation (state);

        juce::XmlElement xml ("Preset");
        xml.setAttribute ("name", GrivelleProcessor::factoryPresetName);
        xml.setAttribute ("product_name", "Grivelle");
        xml.setAttribute ("product_version", juce::String (MySharedData::getVersionNumber(), 2));
        xml.setAttribute ("state", PresetFiles::toHexText (state));

        auto file = effect->getPluginPresetFolder().getChildFile ("Core")
                        .getChildFile (juce::String (GrivelleProcessor::factoryPresetName) + PresetFiles::extension);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (xml.writeTo (file));
        return file;
    };

    // States and presets load in the background, so a parameter may be read only after the effect
    // stops being busy.
    const auto settled = [this] { return pumpMessagesUntil ([this] { return ! effect->isBusyLoading(); }, loadTimeoutMs); };

    // The host restores a state before the download lands.
    GrivelleProcessor saved;
    saved.getEffectParameter (Index::preDelayIndex).setUnitValue (40.0f);
    juce::MemoryBlock state;
    saved.getStateInformation (state);
    effect->setStateInformation (state.getData(), (int) state.getSize());
    // The state has to be fully loaded before the preset arrives, as that order is the case under
    // test.
    ASSERT_TRUE (settled());

    effect->handleDownloadedPreset (writeDefault());
    ASSERT_TRUE (settled());
    EXPECT_FLOAT_EQ (parameter (Index::preDelayIndex).getUnitValue(), 40.0f);

    // Without a state in between, the arrival is the effect's preset.
    makeEffect();
    // The new effect has been given no state, so nothing stands in the way of the preset. The
    // lambda reads `effect` when called and therefore writes to the new effect's folder.
    effect->handleDownloadedPreset (writeDefault());
    ASSERT_TRUE (settled());
    EXPECT_FLOAT_EQ (parameter (Index::preDelayIndex).getUnitValue(), 120.0f);
    EXPECT_EQ (effect->getCurrentPresetName(), GrivelleProcessor::factoryPresetName);
}

TEST_F (GrivelleAssetTest, PartialAndForeignStatesLoadWithoutHarm)
{
    const auto equaliserType = innerStateType (effect->equaliser);

    // "Hi" appears with text in place of a number and again as a child node, so a reader that
    // expects a numeric property meets both wrong forms.
    juce::ValueTree junkEqualiser (equaliserType);
    junkEqualiser.setProperty ("Hi", "loud", nullptr);
    junkEqualiser.appendChild (juce::ValueTree ("Hi"), nullptr);

    juce::ValueTree foreignPath ("Grivelle");
    foreignPath.setProperty ("convFile", "../../etc/passwd", nullptr);
    foreignPath.appendChild (juce::ValueTree ("asset"), nullptr);

    juce::ValueTree withJunk ("Grivelle");
    withJunk.appendChild (junkEqualiser, nullptr);
    withJunk.appendChild (juce::ValueTree ("asset"), nullptr);

    prepare();

    // One effect takes the four trees in turn, so each is loaded on top of what the one before
    // left. A block of noise after each shows that the effect can still process.
    for (const auto& tree : { juce::ValueTree ("Grivelle"), juce::ValueTree ("Other"), foreignPath, withJunk })
    {
        effect->restoreExtraState (tree);
        EXPECT_EQ (effect->currentImpulseFile(), juce::String()) << tree.toXmlString();

        auto block = noiseBlock (blockSize, 2);
        process (block);
        EXPECT_TRUE (std::isfinite (block.getMagnitude (0, blockSize))) << tree.toXmlString();
    }

    // A state block that is no state changes nothing the host can hear.
    const char garbage[] = "VC2!<not xml";
    // The size includes the terminating zero of the text. Data that cannot be read must not leave
    // the effect busy for ever, so the test waits for isBusyLoading to turn false.
    effect->setStateInformation (garbage, (int) sizeof (garbage));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! effect->isBusyLoading(); }, loadTimeoutMs));
}
