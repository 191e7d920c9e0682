/*
 * Follows media downloads through API_Adaptor: from the request, through a temporary file, to the
 * finished file and the change message that announces it. Held answers keep downloads running for
 * as long as a test needs to look at them. The end of a download and its announcement are waited
 * for separately, because the announcement arrives through the message loop.
 */
#include "ServiceTestFixture.h"

#include "service/MediaDownloadTask.h"

namespace
{
    // `client` belongs to the derived class, so it is destroyed before anything that ServiceTest
    // itself holds.
    class DownloadTest  : public ServiceTest
    {
    protected:
        void serveFile (const juce::String& path, LoopbackServer::Behaviour behaviour = LoopbackServer::Behaviour::answer,
                        int status = 200)
        {
            LoopbackServer::Answer file;
            file.body = "sample data";
            file.contentType = "application/octet-stream";
            file.behaviour = behaviour;
            file.status = status;
            server.setAnswer (path, file);
        }

        // Mirrors the link: "media/x.wav" is stored as media/x.wav in the downloads folder.
        juce::File target (const juce::String& name) const  { return downloadsFolder.getChildFile ("media").getChildFile (name); }

        // An empty path asks whether anything at all is being downloaded.
        bool waitUntilIdle()  { return pumpMessagesUntil ([&] { return ! client.isDownloading ({}); }); }

        API_Adaptor client;
    };
}

TEST_F (DownloadTest, ProgressIsAPercentageAndFullForAnEmptyFile)
{
    // A total of 0 must not be divided by, and counts as complete.
    client.progress (nullptr, 0, 0);
    EXPECT_EQ (client.downloadProgress.load(), 100);
    client.progress (nullptr, 50, 200);
    EXPECT_EQ (client.downloadProgress.load(), 25);
    // 199 of 200 is 99.5 percent and is cut to 99, so 100 is not shown early.
    client.progress (nullptr, 199, 200);
    EXPECT_EQ (client.downloadProgress.load(), 99);
}

TEST_F (DownloadTest, AFinishedDownloadIsMovedIntoPlaceAndAnnounced)
{
    // Held, so that the download is certain to be running during the checks below.
    serveFile ("/media/x.wav", LoopbackServer::Behaviour::hold);
    ChangeCounter changes;
    client.addChangeListener (&changes);

    const auto file = target ("x.wav");
    client.downloadMedia (at ("media/x.wav"));
    ASSERT_TRUE (server.waitForRequests ("/media/x.wav", 1));

    EXPECT_TRUE (client.isDownloading ({}));
    // The path is compared without regard to case.
    EXPECT_TRUE (client.isDownloading (file.getFullPathName().toUpperCase()));
    EXPECT_FALSE (client.isDownloading (target ("y.wav").getFullPathName()));

    // A second request for the same target while it downloads starts nothing.
    client.downloadMedia (at ("media/x.wav"));

    server.releaseHeldAnswers();
    ASSERT_TRUE (waitUntilIdle());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return changes.count > 0; }));

    EXPECT_EQ (file.loadFileAsString(), "sample data");
    EXPECT_FALSE (MediaDownloadTask::temporaryFileFor (file).exists());
    // The result is stored under the URL of the local file, with the file's full path as its text.
    EXPECT_EQ (client.getResponse (juce::URL (file)).text, file.getFullPathName());
    EXPECT_EQ (client.downloadProgress.load(), 0);

    // The file exists now: nothing is fetched again.
    client.downloadMedia (at ("media/x.wav"));
    pumpMessages (200);
    // The single request covers both repeats: the one made during the download and the one made
    // after it.
    EXPECT_EQ (server.requestsFor ("/media/x.wav").size(), 1u);

    client.removeChangeListener (&changes);
}

TEST_F (DownloadTest, FailedDownloadsLeaveNoFileButAreAnnounced)
{
    using B = LoopbackServer::Behaviour;
    struct Case { const char* name; B behaviour; int status; };
    // The last two answer with status 200 or not at all, so the failure has to be noticed from the
    // transfer: "cut.wav" announces 111 bytes and sends 11.
    const Case cases[] = { { "missing.wav", B::answer, 404 }, { "error.wav", B::answer, 500 },
                           { "cut.wav", B::truncate, 200 }, { "dropped.wav", B::drop, 200 } };

    for (const auto& c : cases)
    {
        const auto path = juce::String ("/media/") + c.name;
        serveFile (path, c.behaviour, c.status);

        client.downloadMedia (at (path.substring (1)));
        ASSERT_TRUE (server.waitForRequests (path, 1)) << c.name;
        ASSERT_TRUE (waitUntilIdle()) << c.name;

        const auto file = target (c.name);
        // A failed download stores the same path text as a finished one, so only the file's
        // existence tells them apart.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return client.getResponse (juce::URL (file)).text == file.getFullPathName(); })) << c.name;
        EXPECT_FALSE (file.exists()) << c.name;
        EXPECT_FALSE (MediaDownloadTask::temporaryFileFor (file).exists()) << c.name;
    }
}

TEST_F (DownloadTest, AnEleventhConcurrentDownloadIsAbandoned)
{
    // The range includes the maximum itself, so the one download too many has an answer as well
    // and could succeed if it were made.
    for (int i = 0; i <= API_Adaptor::maximumDownloads; ++i)
        serveFile ("/media/" + juce::String (i) + ".wav", LoopbackServer::Behaviour::hold);

    for (int i = 0; i < API_Adaptor::maximumDownloads; ++i)
        client.downloadMedia (at ("media/" + juce::String (i) + ".wav"));

    // All places must be taken before the extra download is tried.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return server.allRequests().size() == (size_t) API_Adaptor::maximumDownloads; }));

    const auto eleventh = juce::String (API_Adaptor::maximumDownloads) + ".wav";
    client.downloadMedia (at ("media/" + eleventh));
    EXPECT_FALSE (client.isDownloading (target (eleventh).getFullPathName()));

    server.releaseHeldAnswers();
    ASSERT_TRUE (waitUntilIdle());
    pumpMessages (200);

    // The extra download was not queued either: after the others finish, still no request for it
    // has arrived.
    EXPECT_EQ (server.allRequests().size(), (size_t) API_Adaptor::maximumDownloads);
    EXPECT_TRUE (target ("0.wav").existsAsFile());
    EXPECT_FALSE (target (eleventh).exists());

    // Finished downloads free their places.
    client.downloadMedia (at ("media/" + eleventh));
    // The server's release stays in force, so this answer is not held.
    ASSERT_TRUE (waitUntilIdle());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return target (eleventh).existsAsFile(); }));
}

TEST_F (DownloadTest, EmptyOrHostileLinksFetchNothing)
{
    // An empty link is refused before even the downloads folder is created.
    client.downloadMedia (juce::URL());
    EXPECT_FALSE (downloadsFolder.exists());

    // The first two climb upwards with escaped slashes or dots, and the third names an absolute
    // path.
    for (auto* path : { "..%2F..%2Fescape.wav", "media/%2e%2e/%2e%2e/%2e%2e/escape.wav", "/etc/passwd" })
        client.downloadMedia (at (path));

    client.downloadMedia (juce::URL ("file:///etc/hostname"));
    // A target given explicitly does not make a file: link acceptable.
    client.downloadToFile (juce::URL ("file:///etc/hostname"), target ("hostname"));

    EXPECT_TRUE (nothingSentWithin (200));
    EXPECT_FALSE (client.isDownloading ({}));
    EXPECT_FALSE (appData.getRoot().getChildFile ("escape.wav").exists());
    EXPECT_FALSE (target ("hostname").exists());
}
