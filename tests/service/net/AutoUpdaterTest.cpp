#include "ServiceTestFixture.h"

#include "platform/UpdatePlatform.h"
#include "service/MediaDownloadTask.h"
#include "service/updates/AutoUpdater.h"

namespace
{
    const juce::String checkPath ("/vl/");
    const juce::String installerPath ("/vl/files/VL%20Quorlane%20Setup.exe");

    // 14 November 2023, in seconds, as the web site dates a build.
    constexpr juce::int64 publishedSeconds = 1700000000;
    constexpr juce::int64 publishedMs = publishedSeconds * 1000;

    juce::String updateAnswer (const juce::String& path, juce::int64 date = publishedSeconds)
    {
        return R"({"update": {"date": )" + juce::String (date) + R"(, "path": ")" + path + R"("}})";
    }

    /** A checker on the loopback web site "/vl/", its module file a file of our own. */
    class AutoUpdaterTest  : public ServiceTest
    {
    protected:
        void SetUp() override
        {
            ServiceTest::SetUp();
            AutoUpdater::setWebSiteAddress (server.getBaseAddress() + "vl");
            ASSERT_TRUE (module.create().wasOk());
            updater.setModuleFile (module);
        }

        void TearDown() override
        {
            AutoUpdater::useDefaultWebSiteAddress();
            ServiceTest::TearDown();
        }

        void serveInstaller (const juce::String& path, const juce::String& bytes,
                             LoopbackServer::Behaviour behaviour = LoopbackServer::Behaviour::answer)
        {
            LoopbackServer::Answer file;
            file.body = bytes;
            file.contentType = "application/octet-stream";
            file.behaviour = behaviour;
            server.setAnswer (path, file);
        }

        void setModuleTime (juce::int64 milliseconds)
        {
            ASSERT_TRUE (module.setLastModificationTime (juce::Time (milliseconds)));
        }

        bool downloadHasEnded() const
        {
            const auto* task = dynamic_cast<const MediaDownloadTask*> (updater.getCurrentDownload());
            return task == nullptr || task->hasEnded();
        }

        juce::File installer() const    { return API_Adaptor::updateInstallerFile(); }

        juce::File module { appData.getRoot().getChildFile ("module").getChildFile ("VL Quorlane") };
        AutoUpdater updater;
    };
}

TEST_F (AutoUpdaterTest, AsksTheWebSiteOnceWithItsHeaders)
{
    server.setAnswer (checkPath, R"({"nothing": 1})");
    updater.run();

    const auto requests = server.requestsFor (checkPath);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "GET");
    EXPECT_EQ (requests[0].target, "/vl/?action=checkUpdate&product=VL%20Quorlane&os=" + UpdatePlatform::updateCheckOS());

    for (auto* line : { "User-Agent: Mozilla/5.0 (Macintosh; Intel Mac OS X 10_10_5) AppleWebKit/537.36 (KHTML, like Gecko) "
                        "Chrome/45.0.2454.101 Safari/537.36",
                        "Cache-Control: no-cache, no-store, must-revalidate",
                        "Pragma: no-cache" })
        EXPECT_TRUE (requests[0].headerLines.contains (line)) << line << "\n" << requests[0].headerLines.joinIntoString ("\n");

    EXPECT_EQ (server.allRequests().size(), 1u);
    EXPECT_FALSE (updater.isThreadRunning());
}

TEST_F (AutoUpdaterTest, DownloadsTheInstallerOnlyWhenTheModuleIsOlderThanTheBuild)
{
    serveInstaller (installerPath, "new build");
    server.setAnswer (checkPath, updateAnswer ("files/VL Quorlane Setup.exe"));

    // The date counts seconds, the file time milliseconds.
    struct Case { juce::int64 moduleMs; bool downloads; };
    const Case cases[] = { { publishedMs + 1, false }, { publishedMs, false },
                           { publishedSeconds, true }, { publishedMs - 1, true } };
    size_t expectedDownloads = 0;

    for (const auto& c : cases)
    {
        setModuleTime (c.moduleMs);
        installer().deleteFile();
        updater.run();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return downloadHasEnded(); })) << c.moduleMs;

        expectedDownloads += c.downloads ? 1 : 0;
        EXPECT_EQ (server.requestsFor (installerPath).size(), expectedDownloads) << c.moduleMs;
        EXPECT_EQ (installer().existsAsFile(), c.downloads) << c.moduleMs;

        if (c.downloads)
            EXPECT_EQ (installer().loadFileAsString(), "new build");
    }

    EXPECT_EQ (installer(), updatesFolder.getChildFile ("VL Quorlane.exe"));

    // Dates far beyond any file time still count as newer, and negative ones as older.
    for (auto [date, downloads] : { std::pair { "1e300", true }, { "-1700000000", false } })
    {
        setModuleTime (publishedMs);
        installer().deleteFile();
        server.setAnswer (checkPath, R"({"update": {"date": )" + juce::String (date) + R"(, "path": "files/VL Quorlane Setup.exe"}})");
        updater.run();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return downloadHasEnded(); })) << date;
        EXPECT_EQ (installer().existsAsFile(), downloads) << date;
    }
}

TEST_F (AutoUpdaterTest, AnswersWithoutANewerBuildDownloadNothing)
{
    setModuleTime (1000);
    const juce::String answers[] = { R"({"update": {"path": "files/x.exe"}})",          // no date
                                     R"({"other": {"date": 1700000000, "path": "files/x.exe"}})",
                                     "<html><body>Moved</body></html>",
                                     "",
                                     R"({"update": {"date": "soon", "path": "files/x.exe"}})" };

    for (const auto& answer : answers)
    {
        server.setAnswer (checkPath, answer);
        updater.run();
        EXPECT_EQ (updater.getCurrentDownload(), nullptr) << answer;
    }

    EXPECT_EQ (server.allRequests().size(), std::size (answers));
    EXPECT_FALSE (installer().exists());
}

TEST_F (AutoUpdaterTest, RefusedAddressesSendNothing)
{
    setModuleTime (1000);

    // Paths that would leave the web site's host or break the request.
    for (auto* path : { "x@evil.example/x.exe", "files\\\\x.exe", "files/x.exe\\r\\nHost: evil" })
    {
        server.setAnswer (checkPath, updateAnswer (path));
        updater.run();
        EXPECT_EQ (updater.getCurrentDownload(), nullptr) << path;
    }

    EXPECT_EQ (server.requestsFor (checkPath).size(), 3u);

    // Web sites that are not https (plain http only to this machine) are not asked.
    for (auto* site : { "http://example.invalid/", "ftp://127.0.0.1/", "file:///tmp/", "" })
    {
        AutoUpdater::setWebSiteAddress (site);
        EXPECT_EQ (AutoUpdater::getWebSiteAddress(), "") << site;
        updater.run();
    }

    EXPECT_EQ (server.allRequests().size(), 3u);

    AutoUpdater::useDefaultWebSiteAddress();
    EXPECT_EQ (AutoUpdater::getWebSiteAddress(), "https://www.velmora-software.example/");
}

TEST_F (AutoUpdaterTest, NoServerMeansNoDownload)
{
    setModuleTime (1000);
    AutoUpdater::setWebSiteAddress ("http://127.0.0.1:" + juce::String (closedPort()) + "/vl/");
    updater.run();
    EXPECT_EQ (updater.getCurrentDownload(), nullptr);
    EXPECT_FALSE (installer().exists());
}

TEST_F (AutoUpdaterTest, ASecondCheckReplacesTheFirstDownload)
{
    setModuleTime (1000);
    serveInstaller ("/vl/files/first.exe", "first", LoopbackServer::Behaviour::hold);
    serveInstaller ("/vl/files/second.exe", "second");

    server.setAnswer (checkPath, updateAnswer ("files/first.exe"));
    updater.run();
    ASSERT_TRUE (server.waitForRequests ("/vl/files/first.exe", 1));
    const auto* first = updater.getCurrentDownload();

    // The first transfer waits on a silent server; replacing it must not wait for that.
    const auto started = juce::Time::getMillisecondCounter();
    server.setAnswer (checkPath, updateAnswer ("files/second.exe"));
    updater.run();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);

    EXPECT_NE (updater.getCurrentDownload(), first);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return downloadHasEnded(); }));
    EXPECT_EQ (installer().loadFileAsString(), "second");

    // The abandoned transfer writes nothing when its server speaks again.
    server.releaseHeldAnswers();
    pumpMessages (300);
    EXPECT_EQ (installer().loadFileAsString(), "second");
    EXPECT_FALSE (MediaDownloadTask::temporaryFileFor (installer()).exists());
}

TEST_F (AutoUpdaterTest, BrokenTransfersLeaveNoInstaller)
{
    setModuleTime (1000);
    server.setAnswer (checkPath, updateAnswer ("files/cut.exe"));
    serveInstaller ("/vl/files/cut.exe", "part of a program", LoopbackServer::Behaviour::truncate);

    updater.run();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return downloadHasEnded(); }));
    EXPECT_FALSE (installer().exists());
    EXPECT_FALSE (MediaDownloadTask::temporaryFileFor (installer()).exists());
}

TEST (AutoUpdaterLifetime, TheDestructorEndsACheckOnASilentServerInTime)
{
    TemporaryAppData appData;
    LoopbackServer server;
    LoopbackServer::Answer silent;
    silent.behaviour = LoopbackServer::Behaviour::hold;
    server.setAnswer ("/vl/", silent);
    AutoUpdater::setWebSiteAddress (server.getBaseAddress() + "vl/");

    auto updater = std::make_unique<AutoUpdater>();
    EXPECT_EQ (updater->getThreadName(), "AutoUpdater Thread");
    EXPECT_FALSE (updater->isThreadRunning());
    updater->startThread();
    ASSERT_TRUE (server.waitForRequests ("/vl/", 1));

    const auto started = juce::Time::getMillisecondCounter();
    updater.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) AutoUpdater::stopTimeoutMs);

    AutoUpdater::useDefaultWebSiteAddress();
    server.releaseHeldAnswers();
}
