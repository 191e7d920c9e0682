/*
 * Runs a real player against files in temporary folders and a loopback server, and checks which
 * audio file ends up in the clip and which requests go out on the way. A file can be named by a
 * direct load, a library entry, a finished download or a restored state, and a link may resolve to
 * a local copy before anything is fetched. Loading goes on after the call returns, so the tests
 * wait for the load or pump messages before they read the clip. The server keeps the requests it
 * received for the whole of a test, so the expected counts add up from step to step.
 */
#include "SamplePlayerStateFixture.h"

namespace
{
    /** The answer of a finished download as the service client stores it. */
    ServiceResponse downloadOf (const juce::File& file)
    {
        // The request is a file URL, which is how the player tells a finished download from an
        // ordinary web answer; the text holds the full path of the file to load.
        ServiceResponse response;
        response.request = juce::URL (file);
        response.text = file.getFullPathName();
        return response;
    }
}

TEST_F (SamplePlayerStateFixture, APreviewGivesWayToTheOwnedOriginalBesideIt)
{
    // Both a WAV and a FLAC with the preview's base name lie beside it, and the FLAC is the one
    // expected.
    writeAudio (folder.getChildFile ("drums.wav"), 4800);
    const auto flac = writeAudio (folder.getChildFile ("drums.flac"), 4800);
    // The file holds three characters and no audio, so the load can finish only if the player
    // passes over it for a full file beside it.
    const auto preview = folder.getChildFile ("drums_p.mp3");
    ASSERT_TRUE (preview.replaceWithText ("ID3"));

    ASSERT_TRUE (player->loadAudioFile (preview));
    ASSERT_TRUE (finishLoading (player->clip));
    EXPECT_EQ (player->clip.getFile(), flac);
    EXPECT_TRUE ((bool) player->presetInfo["owned"]);
    EXPECT_TRUE (player->isOwned());

    // With no loop.wav in the folder yet, the preview itself loads and does not count as owned.
    const auto previewOnly = writeAudio (folder.getChildFile ("loop_p.wav"), 4800);
    ASSERT_TRUE (player->loadAudioFile (previewOnly));
    ASSERT_TRUE (finishLoading (player->clip));
    EXPECT_EQ (player->clip.getFile(), previewOnly);
    EXPECT_FALSE (player->isOwned());

    // A name without the _p ending counts as the full file, so loading it directly makes the clip
    // owned.
    const auto full = writeAudio (folder.getChildFile ("loop.wav"), 4800);
    ASSERT_TRUE (player->loadAudioFile (full));
    ASSERT_TRUE (finishLoading (player->clip));
    EXPECT_TRUE (player->isOwned());

    // The file already loaded does nothing, not even a reset.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return player->isClipLoaded(); }));
    // The pitch serves as a marker: a reset would bring it back to 0, as the load of another file
    // shows further down.
    player->setValueOf (SamplePlayer::pitchIndex, 5.0f);
    // The described name now differs from the loaded file, so the call below can return early only
    // by comparing with the clip's own file.
    player->presetInfo.setProperty ("filename", "other.wav", nullptr);
    EXPECT_TRUE (player->loadAudioFile (full));
    // No loading thread right after the call means that no second load was started, although the
    // call still reports success.
    EXPECT_FALSE (player->clip.isThreadRunning());
    EXPECT_TRUE (player->isClipLoaded());
    EXPECT_FLOAT_EQ (player->valueOf (SamplePlayer::pitchIndex), 5.0f);

    // An empty file is refused with false, and the clip loaded before stays in place.
    EXPECT_FALSE (player->loadAudioFile (juce::File()));
    EXPECT_EQ (player->clip.getFile(), full);

    // Another file than the described one starts from a reset player.
    const auto drums = folder.getChildFile ("drums.wav");
    ASSERT_TRUE (player->loadAudioFile (drums));
    // Checked before the load has finished: the reset happens inside loadAudioFile itself, not
    // when the new samples arrive.
    EXPECT_FLOAT_EQ (player->valueOf (SamplePlayer::pitchIndex), 0.0f);
    ASSERT_TRUE (finishLoading (player->clip));
    EXPECT_EQ (player->clip.getFile(), drums);
}

TEST_F (SamplePlayerStateFixture, LibraryEntriesLoadTheirFileByPrecedence)
{
    const auto base = server.getBaseAddress();
    const auto a = writeAudio (folder.getChildFile ("a.wav"), 4800);
    const auto b = writeAudio (folder.getChildFile ("b.wav"), 4800);
    // The downloads folder mirrors the path of a link below the server's base address, so base +
    // "media/fetched.wav" resolves to this file and needs no request.
    const auto fetched = writeAudio (downloadsFolder.getChildFile ("media/fetched.wav"), 4800);
    const auto previewed = writeAudio (downloadsFolder.getChildFile ("media/heard_p.wav"), 4800);
    const auto missing = folder.getChildFile ("missing.wav");

    struct Case { juce::var audioFile, path, downloadLink, previewLink; juce::File loads; };
    // The order is audioFile, path, download link, preview link. Row two falls through a missing
    // audioFile to path; in row three audioFile exists but is a folder, so the download link's
    // local copy loads although the preview is there too; in row four a relative path does not
    // count, which leaves the preview.
    const Case cases[] = {
        { a.getFullPathName(), b.getFullPathName(), {}, {}, a },
        { missing.getFullPathName(), b.getFullPathName(), {}, {}, b },
        { folder.getFullPathName(), {}, base + "media/fetched.wav", base + "media/heard_p.wav", fetched },
        { {}, "relative/b.wav", {}, base + "media/heard_p.wav", previewed },
    };

    for (const auto& c : cases)
    {
        // Emptied for each case, so that the file of the case before cannot satisfy the check.
        player->stopAndReset();
        juce::ValueTree entry ("Sample");

        // Void values are left out, so the entry lacks the property altogether instead of holding
        // an empty one.
        for (const auto& [name, value] : { std::pair { "audioFile", c.audioFile }, std::pair { "path", c.path },
                                           std::pair { "download_link", c.downloadLink }, std::pair { "preview_link", c.previewLink } })
            if (! value.isVoid())
                entry.setProperty (name, value, nullptr);

        player->loadLibraryEntry (entry);
        ASSERT_TRUE (finishLoading (player->clip));
        EXPECT_EQ (player->clip.getFile(), c.loads) << c.loads.getFileName();
    }

    // A full file not yet here is fetched, and nothing loads meanwhile, not even the preview;
    // the finished download loads.
    LoopbackServer::Answer audio;
    writeAudio (folder.getChildFile ("served.wav"), 4800).loadFileAsData (audio.data);
    audio.contentType = "audio/wav";
    server.setAnswer ("/media/new.wav", audio);
    // The player must be empty here, or the check below for an empty file could not show that
    // nothing was loaded.
    player->stopAndReset();

    juce::ValueTree entry ("Sample");
    entry.setProperty ("download_link", base + "media/new.wav", nullptr);
    // This preview already lies on disk and could load at once, so an empty clip proves that the
    // pending full file holds it back.
    entry.setProperty ("preview_link", base + "media/heard_p.wav", nullptr);
    player->loadLibraryEntry (entry);

    EXPECT_EQ (player->clip.getFile(), juce::File());
    ASSERT_TRUE (server.waitForRequests ("/media/new.wav", 1));
    const auto downloaded = downloadsFolder.getChildFile ("media/new.wav");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return player->clip.getFile() == downloaded && player->isClipLoaded(); }, 20000));

    // Links that would leave the downloads folder fetch nothing and write nothing.
    for (const auto* link : { "media/..%2F..%2F..%2Fescape.wav", "media/%2E%2E/%2E%2E/%2E%2E/escape.wav" })
    {
        // Decoded, both links read media/../../../escape.wav: the first step up leaves media, the
        // other two climb above the downloads folder.
        juce::ValueTree escaping ("Sample");
        escaping.setProperty ("download_link", base + link, nullptr);
        player->loadLibraryEntry (escaping);
    }

    // An invalid entry must pass without a load or a request.
    player->loadLibraryEntry (juce::ValueTree());
    // A request that should not happen can only be ruled out after it has had time to arrive.
    pumpMessages (200);
    // The single request is the one for new.wav; the four cases above found their files locally,
    // and neither the escaping links nor the invalid entry sent anything.
    EXPECT_EQ (server.allRequests().size(), 1u);
    // The whole application data tree is searched, because an escaped file would lie outside the
    // downloads folder.
    EXPECT_EQ (appData.getRoot().findChildFiles (juce::File::findFiles, true, "escape.wav").size(), 0);
}

TEST_F (SamplePlayerStateFixture, FinishedDownloadsLoadAudioOrTheirPreset)
{
    const auto audio = writeAudio (downloadsFolder.getChildFile ("media/kick.wav"), 4800);

    // Only the client's own file answers count.
    auto web = downloadOf (audio);
    // The text still names an existing audio file; only the request differs, so the refusal rests
    // on the request alone.
    web.request = juce::URL (server.getBaseAddress() + "media/kick.wav");
    player->handleDownloadFinished (web);
    EXPECT_EQ (player->clip.getFile(), juce::File());

    player->handleDownloadFinished (downloadOf (audio));
    ASSERT_TRUE (finishLoading (player->clip));
    EXPECT_EQ (player->clip.getFile(), audio);

    // A download that failed names a file that is not there: the clip stays.
    player->handleDownloadFinished (downloadOf (downloadsFolder.getChildFile ("media/lost.wav")));
    // Gives a wrongly started load the time to replace the clip before it is checked.
    pumpMessages (50);
    EXPECT_EQ (player->clip.getFile(), audio);
    EXPECT_TRUE (player->isClipLoaded());

    // The file may be empty, since only its name matters here: "Warm Pads.fx" becomes the preset
    // name "Warm Pads", and the clip is not touched.
    const auto preset = userPresetsFolder.getChildFile ("Sample Player/User/Warm Pads.fx");
    ASSERT_TRUE (preset.create());
    player->handleDownloadFinished (downloadOf (preset));
    EXPECT_EQ (player->requestedPresetName, "Warm Pads");
    EXPECT_EQ (player->clip.getFile(), audio);
}

TEST_F (SamplePlayerStateFixture, OnlyAudioInformationAnswersReachTheAsset)
{
    // The same tree is delivered twice and only the request address changes, so the path of the
    // request decides whether the asset takes it. An id of -1 means that there is no asset yet.
    ServiceResponse answer;
    answer.tree = juce::ValueTree ("resp");
    answer.tree.setProperty ("id", 31, nullptr);
    answer.tree.setProperty ("title", "Kick", nullptr);

    answer.request = juce::URL (server.getBaseAddress() + "presets/get_preset/");
    player->handleServiceAnswer (answer);
    EXPECT_EQ (player->getAssetId(), -1);

    answer.request = juce::URL (server.getBaseAddress() + "audioclip/get_audio_info/");
    player->handleServiceAnswer (answer);
    EXPECT_EQ (player->getAssetId(), 31);
    EXPECT_EQ (player->getAssetNode()["title"].toString(), "Kick");
}

TEST_F (SamplePlayerStateFixture, AStateWithoutAnAssetAsksForItsFileOnce)
{
    // The answer carries no id, so it gives the restored player no asset number.
    server.setAnswer (audioInfoPath, R"({"title":"no such clip"})");
    loadConstantClip (1.0);
    const auto name = player->clip.getFile().getFileName();

    // The saved state holds a clip but no asset, so restoring it must ask the service, with the
    // clip's file name as the only clue.
    ASSERT_TRUE (restore (*fresh, stateOf (*player)));

    const auto sent = server.requestsFor (audioInfoPath);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].field ("filename"), name);
    EXPECT_FALSE (sent[0].hasField ("pack"));
    EXPECT_EQ (fresh->clip.getFile(), player->clip.getFile());

    // Answers that are no JSON, refused or lost leave the player as the state made it.
    LoopbackServer::Answer dropped;
    dropped.behaviour = LoopbackServer::Behaviour::drop;

    // Three ways to fail: a good status with a body that is not JSON, valid JSON under status 500,
    // and a connection that ends without an answer.
    for (const auto& answer : { LoopbackServer::Answer { 200, "<html>" }, LoopbackServer::Answer { 500, "{}" }, dropped })
    {
        server.setAnswer (audioInfoPath, answer);
        ASSERT_TRUE (restore (*fresh, stateOf (*player)));
        EXPECT_EQ (fresh->getAssetId(), -1);
        EXPECT_EQ (fresh->clip.getFile(), player->clip.getFile());
    }
}

TEST_F (SamplePlayerStateFixture, AStatesAssetFileLoadsWhenPresentAndIsFetchedWhenMissing)
{
    const auto base = server.getBaseAddress();
    const auto present = writeAudio (downloadsFolder.getChildFile ("media/present.wav"), 4800);

    LoopbackServer::Answer audio;
    // Only the request for this file is awaited, never its load, so 64 bytes of no particular
    // content are enough.
    audio.data.setSize (64);
    audio.contentType = "audio/wav";
    server.setAnswer ("/media/absent.wav", audio);

    // Adds an asset with a number and a link to the player's own state, which has neither.
    const auto stateWithAsset = [&] (const juce::String& file)
    {
        auto state = stateOf (*player);
        auto asset = state.getOrCreateChildWithName ("asset", nullptr);
        asset.setProperty ("id", 44, nullptr);
        asset.setProperty ("download_link", base + "media/" + file, nullptr);
        return state;
    };

    ASSERT_TRUE (restore (*fresh, stateWithAsset ("present.wav")));
    ASSERT_TRUE (pumpMessagesUntil ([this, &present] { return fresh->clip.getFile() == present; }));
    EXPECT_EQ (fresh->getAssetId(), 44);

    // A second player, so that the file loaded into the first cannot affect the case of the
    // missing one.
    auto other = std::make_unique<SamplePlayer>();
    ASSERT_TRUE (restore (*other, stateWithAsset ("absent.wav")));
    ASSERT_TRUE (server.waitForRequests ("/media/absent.wav", 1));
    // Both states bring their asset along, so neither restore needs to ask for audio information.
    EXPECT_TRUE (nothingSentTo (audioInfoPath, 0));
}

TEST_F (SamplePlayerStateFixture, AssetRequestsAskByNumberElseByTheClipsName)
{
    server.setAnswer (audioInfoPath, R"({"title":"Kick"})");

    // Neither a number nor a clip: nothing to ask about.
    player->requestAssetAudioInfo (true);
    EXPECT_TRUE (nothingSentTo (audioInfoPath));

    loadConstantClip (1.0);
    player->requestAssetAudioInfo (true);
    auto sent = server.requestsFor (audioInfoPath);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].field ("filename"), player->clip.getFile().getFileName());
    EXPECT_FALSE (sent[0].hasField ("pack"));

    // The clip is still loaded, so this request shows that the number is used as soon as there is
    // one.
    player->getAssetNode().setProperty ("id", 7, nullptr);
    player->requestAssetAudioInfo (true);
    sent = server.requestsFor (audioInfoPath);
    ASSERT_EQ (sent.size(), 2u);
    EXPECT_EQ (sent[1].field ("id"), "7");
    EXPECT_EQ (sent[1].field ("owned"), "1");
}

TEST_F (SamplePlayerStateFixture, OwnedDownloadsAreAskedOnlyForAUsablePreviewWithANumber)
{
    server.setAnswer (audioInfoPath, R"({"title":"no links"})");
    const auto preview = writeAudio (folder.getChildFile ("loop_p.wav"), 4800);
    const auto full = writeAudio (folder.getChildFile ("other.wav"), 4800);

    struct Case { juce::File clip; bool usable; int id; bool asks; };
    // Only the first row asks. Each of the others breaks one condition: the clip is a full file,
    // the preview is not marked usable, or the asset has no number.
    const Case cases[] = {
        { preview, true, 9, true },
        { full, true, 9, false },
        { preview, false, 9, false },
        { preview, true, -1, false },
    };

    // A running total, because the server keeps earlier requests: it becomes 1 after the first row
    // and must stay there.
    size_t expected = 0;

    for (const auto& c : cases)
    {
        ASSERT_TRUE (player->loadAudioFile (c.clip));
        ASSERT_TRUE (finishLoading (player->clip));
        // Set after the load, because loading writes this property itself.
        player->presetInfo.setProperty ("owned", c.usable, nullptr);
        // Drops the number left by the row before, which would otherwise make the last row ask.
        player->getAssetNode().removeAllProperties (nullptr);

        if (c.id != -1)
            player->getAssetNode().setProperty ("id", c.id, nullptr);

        player->requestOwnedAssetDownload();
        expected += c.asks ? 1 : 0;
        pumpMessages (50);
        ASSERT_EQ (server.requestsFor (audioInfoPath).size(), expected) << c.clip.getFileName() << c.usable << c.id;
    }

    const auto sent = server.requestsFor (audioInfoPath)[0];
    EXPECT_EQ (sent.field ("id"), "9");
    EXPECT_EQ (sent.field ("owned"), "1");
    EXPECT_FALSE (sent.hasField ("pack"));
}
