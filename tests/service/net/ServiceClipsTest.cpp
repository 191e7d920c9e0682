/*
 * Drives API_Adaptor's audio clip calls against the local server and checks which requests arrive,
 * with which fields in which order, and which files end up on disk. Field lists are compared
 * whole, so an extra, missing or reordered field fails a test. Calls that should be refused are
 * judged by the server's silence. User data such as the id and email is shared state that changes
 * what is sent, so the order in which a test sets it matters.
 */
#include "ServiceTestFixture.h"

namespace
{
    constexpr const char* audioInfo = "/audioclip/get_audio_info/";

    /** Makes a file of the given size without writing its content (a sparse file). */
    juce::File fileOfSize (const juce::File& file, juce::int64 bytes)
    {
        // FileOutputStream continues at the end of an existing file, so an old one has to go
        // first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // One byte written at offset bytes - 1 gives exactly the size asked for, which must be at
        // least 1.
        out.setPosition (bytes - 1);
        out.writeByte (0);
        return file;
    }
}

TEST_F (ServiceTest, AudioInfoRequests)
{
    server.setAnswer (audioInfo, R"({"id":12,"title":"Kick"})");
    API_Adaptor client;

    EXPECT_FALSE (client.getAudioInfo ({}, "pack").isValid());
    // The id -1 is refused whichever way the two flags stand.
    client.requestAudioInfo (-1, true, true);
    client.requestAudioInfo (-1, false, true);
    EXPECT_TRUE (nothingSentWithin (200));

    client.requestAudioInfo (12, true, false);
    // No waiting here: with the second argument true, the request is complete when the call
    // returns. The later call with false has to be waited for.
    ASSERT_EQ (server.requestsFor (audioInfo).size(), 1u);
    EXPECT_EQ (server.requestsFor (audioInfo)[0].fieldNames, juce::StringArray ({ "id" }));
    EXPECT_EQ ((int) client.getResponse (at ("audioclip/get_audio_info/")).tree["id"], 12);

    // The email is added to the fields only once the user data holds one.
    userDataTree.setProperty ("email", "dj@example.com", nullptr);
    client.requestAudioInfo (12, false, true);
    ASSERT_TRUE (server.waitForRequests (audioInfo, 2));
    EXPECT_EQ (server.requestsFor (audioInfo)[1].fieldNames, juce::StringArray ({ "id", "owned", "email" }));
    EXPECT_EQ (server.requestsFor (audioInfo)[1].field ("owned"), "1");

    // Storing an unrelated response first shows that getAudioInfo returns the answer to its own
    // request, not whatever was stored last.
    client.storeResponse (at ("other/"), R"({"other":1})");
    const auto info = client.getAudioInfo ("kick.wav", "Deep");
    EXPECT_EQ (info["title"].toString(), "Kick");
    EXPECT_EQ (server.requestsFor (audioInfo).back().fieldNames, juce::StringArray ({ "pack", "email", "filename" }));
}

TEST_F (ServiceTest, ClipDownloadPrefersTheFullFile)
{
    struct Case { const char* answer; const char* fetched; };
    const auto base = server.getBaseAddress();

    // With both links given the full file must be fetched; the preview serves only when it is the
    // sole link.
    const Case cases[] = {
        { R"({"download_link":"BASEmedia/full.wav","preview_link":"BASEmedia/full_p.mp3"})", "/media/full.wav" },
        { R"({"preview_link":"BASEmedia/only_p.mp3"})", "/media/only_p.mp3" },
    };

    API_Adaptor client;

    for (const auto& c : cases)
    {
        // The port is known only at run time, so the links are completed here.
        server.setAnswer (audioInfo, juce::String (c.answer).replace ("BASE", base));
        LoopbackServer::Answer file;
        file.body = "RIFF data";
        file.contentType = "audio/wav";
        server.setAnswer (c.fetched, file);

        client.downloadAudioClip (5, "Deep", true);
        ASSERT_TRUE (server.waitForRequests (c.fetched, 1)) << c.fetched;
        EXPECT_EQ (server.requestsFor (c.fetched)[0].method, "GET");

        // The local path mirrors the link: "/media/full.wav" is saved as media/full.wav in the
        // downloads folder.
        const auto local = downloadsFolder.getChildFile (juce::String (c.fetched).substring (1));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return local.existsAsFile(); })) << c.fetched;
    }

    EXPECT_EQ (server.requestsFor (audioInfo)[0].fieldNames, juce::StringArray ({ "id", "pack", "owned" }));
    // The clip information fetched on the way to a download is not kept as a response.
    EXPECT_TRUE (client.getResponse (at ("audioclip/get_audio_info/")).text.isEmpty());

    server.setAnswer (audioInfo, R"({"title":"no links"})");
    client.downloadAudioClip (6, {}, false);
    pumpMessages (200);
    // Two cases of one information request and one file each make 4, and the answer without links
    // adds only its information request.
    EXPECT_EQ (server.allRequests().size(), 5u);
}

TEST_F (ServiceTest, RefusedUploadsSendNothing)
{
    API_Adaptor client;
    const auto folder = appData.getRoot();
    const auto audio = folder.getChildFile ("take.wav");
    ASSERT_TRUE (audio.replaceWithText ("RIFF"));

    // The file exists, but the user data has no id yet, which is enough to refuse the upload.
    EXPECT_FALSE (client.uploadAudio (audio, {}).isValid());

    // With the id set, the refusals below can only come from the files.
    userDataTree.setProperty ("id", 5, nullptr);
    EXPECT_FALSE (client.uploadAudio (folder.getChildFile ("missing.wav"), {}).isValid());
    // One byte more than 200000000; the image below is one byte more than 20000000.
    EXPECT_FALSE (client.uploadAudio (fileOfSize (folder.getChildFile ("huge.wav"), 200000001), {}).isValid());

    // This call returns nothing to check, so the evidence is that no request arrives.
    client.setAudioThumbnail (3, folder.getChildFile ("missing.png"));
    client.setAudioThumbnail (3, fileOfSize (folder.getChildFile ("huge.png"), 20000001));

    EXPECT_TRUE (nothingSentWithin (200));
}

TEST_F (ServiceTest, UploadsAttachTheirFiles)
{
    server.setAnswer ("/audioclip/upload_audio/", R"({"id":99})");
    server.setAnswer ("/audioclip/set_audio_thumbnail/", "{}");
    userDataTree.setProperty ("id", 5, nullptr);

    // The dot is in the folder's name and the file has no extension, so a title cut at the last
    // dot of the whole path would come out wrong.
    const auto folder = appData.getRoot().getChildFile ("a.b");
    ASSERT_TRUE (folder.createDirectory());
    const auto audio = folder.getChildFile ("take");
    ASSERT_TRUE (audio.replaceWithText ("RIFF"));

    API_Adaptor client;
    const auto tree = client.uploadAudio (audio, {});
    EXPECT_EQ ((int) tree["id"], 99);

    const auto r = server.requestsFor ("/audioclip/upload_audio/");
    ASSERT_EQ (r.size(), 1u);
    EXPECT_EQ (r[0].fieldNames, juce::StringArray ({ "user_id", "title" }));
    EXPECT_EQ (r[0].field ("user_id"), "5");
    EXPECT_EQ (r[0].field ("title"), "take");
    ASSERT_NE (r[0].part ("audio_file"), nullptr);
    // The type is audio/wav even though the file name has no extension to tell it by.
    EXPECT_EQ (r[0].part ("audio_file")->contentType, "audio/wav");
    EXPECT_EQ (r[0].part ("audio_file")->data.toString(), "RIFF");

    const auto image = appData.getRoot().getChildFile ("cover.png");
    ASSERT_TRUE (image.replaceWithText ("PNG"));
    client.setAudioThumbnail (99, image);
    ASSERT_TRUE (server.waitForRequests ("/audioclip/set_audio_thumbnail/", 1));
    const auto t = server.requestsFor ("/audioclip/set_audio_thumbnail/");
    ASSERT_EQ (t.size(), 1u);
    EXPECT_EQ (t[0].field ("id"), "99");
    ASSERT_NE (t[0].part ("thumb_file"), nullptr);
    EXPECT_EQ (t[0].part ("thumb_file")->contentType, "image/png");
}

TEST_F (ServiceTest, ClipRequestsByFileNameSendTheirFieldsAndFetchTheFullFile)
{
    const auto base = server.getBaseAddress();
    server.setAnswer (audioInfo, R"({"download_link":")" + base + R"(media/loop.wav","preview_link":")" + base + R"(media/loop_p.mp3"})");

    LoopbackServer::Answer file;
    file.body = "RIFF data";
    file.contentType = "audio/wav";
    server.setAnswer ("/media/loop.wav", file);

    API_Adaptor client;
    // Without a file name nothing is asked, even when a pack is given.
    client.requestAudioClip ({}, "Deep");
    EXPECT_TRUE (nothingSentWithin (200));

    client.requestAudioClip ("loop.wav", {});
    ASSERT_TRUE (server.waitForRequests ("/media/loop.wav", 1));
    EXPECT_TRUE (pumpMessagesUntil ([] { return downloadsFolder.getChildFile ("media/loop.wav").existsAsFile(); }));
    // The preview link is left alone when the full file is offered.
    EXPECT_TRUE (server.requestsFor ("/media/loop_p.mp3").empty());

    userDataTree.setProperty ("email", "dj@example.com", nullptr);
    client.requestAudioClip ("loop.wav", {});
    client.requestAudioClip ("loop.wav", "Deep");

    const auto sent = server.requestsFor (audioInfo);
    // Checked without waiting, so each call must have made its information request by the time it
    // returns.
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_EQ (sent[0].method, "POST");
    EXPECT_EQ (sent[0].fieldNames, juce::StringArray ({ "file" }));
    EXPECT_EQ (sent[0].field ("file"), "loop.wav");
    // An empty pack is left out altogether rather than sent as an empty field.
    EXPECT_EQ (sent[1].fieldNames, juce::StringArray ({ "file", "email" }));
    EXPECT_EQ (sent[2].fieldNames, juce::StringArray ({ "pack", "file", "email" }));
    EXPECT_EQ (sent[2].field ("pack"), "Deep");
}

TEST_F (ServiceTest, ClipRequestsFetchNothingForUnusableAnswers)
{
    const auto base = server.getBaseAddress();
    // Text that is not JSON, JSON without links, two links that climb out of the downloads folder
    // through escaped slashes or dots, and a link that is not HTTP.
    const juce::String answers[] = {
        "not json",
        R"({"title":"no links"})",
        R"({"download_link":")" + base + R"(media/..%2F..%2F..%2Foutside.wav"})",
        R"({"download_link":")" + base + R"(media/%2E%2E/%2E%2E/%2E%2E/outside.wav"})",
        R"({"preview_link":"file:///etc/passwd"})",
    };

    API_Adaptor client;

    for (const auto& answer : answers)
    {
        server.setAnswer (audioInfo, answer);
        client.requestAudioClip ("loop.wav", {});
    }

    LoopbackServer::Answer refused;
    refused.status = 500;
    refused.body = "<html>Internal Server Error</html>";
    server.setAnswer (audioInfo, refused);
    client.requestAudioClip ("loop.wav", {});

    LoopbackServer::Answer dropped;
    dropped.behaviour = LoopbackServer::Behaviour::drop;
    server.setAnswer (audioInfo, dropped);
    client.requestAudioClip ("loop.wav", {});

    pumpMessages (200);
    // Every request received was for clip information, so no link was followed.
    EXPECT_EQ (server.allRequests().size(), server.requestsFor (audioInfo).size());
    EXPECT_FALSE (client.isDownloading ({}));
    // Searches the whole root, since a climbing path could have ended outside the downloads
    // folder.
    EXPECT_FALSE (appData.getRoot().findChildFiles (juce::File::findFiles, true, "outside.wav").size() > 0);

    // Nothing listens on this port, so the information request itself fails, and no download may
    // be left pending.
    ServiceSession::setBaseAddress ("http://127.0.0.1:" + juce::String (closedPort()) + "/");
    client.requestAudioClip ("loop.wav", {});
    EXPECT_FALSE (client.isDownloading ({}));
}
