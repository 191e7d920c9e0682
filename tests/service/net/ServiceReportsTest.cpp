/*
 * Checks the reports a client sends unasked or without keeping the answer: the usage session, the
 * crash log and the error email. Creating a client is enough to send a crash log that lies in its
 * place, so these tests write the log first and construct the client afterwards. The log is
 * deleted once the attempt has ended, whether answered or dropped, but stays when the client is
 * destroyed in the middle of it. Usage sessions count for the process, not for one client.
 */
#include "ServiceTestFixture.h"

#include "service/API_Adaptor_Deleting.h"
#include "service/CancellableTransfer.h"
#include "support/MessageLoopWatchdog.h"
#include "support/SilentServer.h"

namespace
{
    constexpr const char* crashPath = "/crashlogs/report_crash/";

    // An empty region falls back to US: with en as the display language the report says "US en".
    juce::String expectedRegion()
    {
        auto country = juce::SystemStats::getUserRegion();
        return (country.isEmpty() ? juce::String ("US") : country) + " " + juce::SystemStats::getDisplayLanguage();
    }
}

TEST_F (ServiceTest, UsageSessionIsAnnouncedOncePerProcess)
{
    server.setAnswer ("/usage/start_session/", "{}");
    userDataTree.setProperty ("email", "dj@example.com", nullptr);

    API_Adaptor client;
    client.startUsageSession();
    client.startUsageSession();
    ASSERT_TRUE (server.waitForRequests ("/usage/start_session/", 1));

    const auto r = server.requestsFor ("/usage/start_session/")[0];
    EXPECT_EQ (r.fieldNames, juce::StringArray ({ "user_email", "product_name", "version", "OS", "host", "region" }));
    EXPECT_EQ (r.field ("user_email"), "dj@example.com");
    EXPECT_EQ (r.field ("product_name"), "Quorlane");
    EXPECT_EQ (r.field ("version"), "8.09");
    EXPECT_TRUE (r.field ("OS").endsWith (" (64)"));
    EXPECT_EQ (r.field ("OS"), juce::SystemStats::getOperatingSystemName() + " (64)");
    EXPECT_EQ (r.field ("host"), juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName());
    EXPECT_EQ (r.field ("region"), expectedRegion());

    API_Adaptor second;
    second.startUsageSession();
    // This request is a marker: it is made after the second session call, so once it has arrived a
    // repeated session report would have had its chance to show up.
    second.getPackInfo (1);
    ASSERT_TRUE (server.waitForRequests ("/pack/get_pack_info/", 1));
    pumpMessages (200);
    EXPECT_EQ (server.requestsFor ("/usage/start_session/").size(), 1u);
}

TEST_F (ServiceTest, SelfDeletingClientGoesAfterItsOneRequest)
{
    server.setAnswer ("/usage/start_session/", "{}");

    // The client deletes itself, so the test holds just a weak reference and must neither delete
    // it nor use it after the pump without checking.
    const juce::WeakReference<API_Adaptor> client (new API_Adaptor_Deleting());
    client->startUsageSession();

    ASSERT_TRUE (server.waitForRequests ("/usage/start_session/", 1));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return client.get() == nullptr; }));
}

TEST_F (ServiceTest, ACrashLogIsSentOnceAndDeleted)
{
    server.setAnswer (crashPath, "{}");
    const auto log = API_Adaptor::crashLogFile();

    // A folder of that name is no crash log.
    ASSERT_TRUE (log.createDirectory());
    {
        API_Adaptor client;
        EXPECT_TRUE (nothingSentWithin (300));
    }
    ASSERT_TRUE (log.deleteRecursively());

    ASSERT_TRUE (log.replaceWithText ("stack trace"));
    {
        // Two clients start with the same log in place, yet one report in total may go out.
        API_Adaptor first;
        API_Adaptor second;
        ASSERT_TRUE (server.waitForRequests (crashPath, 1));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! log.exists(); }));
        pumpMessages (300);
    }

    const auto reports = server.requestsFor (crashPath);
    ASSERT_EQ (reports.size(), 1u);
    const auto& r = reports[0];
    EXPECT_TRUE (r.contentType.startsWith ("multipart/form-data"));
    EXPECT_EQ (r.fieldNames, juce::StringArray ({ "product_name", "version", "OS", "user_email" }));
    EXPECT_EQ (r.field ("product_name"), "Quorlane");
    EXPECT_EQ (r.field ("version"), "8.09");
    // No email was set here, so the placeholder goes out; the next test sets an empty one, which
    // is sent empty.
    EXPECT_EQ (r.field ("user_email"), ServiceSession::placeholderEmail);

    const auto* file = r.part ("crash_file");
    ASSERT_NE (file, nullptr);
    EXPECT_EQ (file->contentType, "text/plain");
    EXPECT_EQ (file->fileName, "crashLog");
    EXPECT_EQ (file->data.toString(), "stack trace");
}

TEST_F (ServiceTest, ACrashLogIsDeletedEvenWithTheServiceDown)
{
    userDataTree.setProperty ("email", "", nullptr);
    const auto log = API_Adaptor::crashLogFile();
    ASSERT_TRUE (userSupportFolder.createDirectory());
    ASSERT_TRUE (log.replaceWithText ("stack trace"));

    LoopbackServer::Answer dropped;
    dropped.behaviour = LoopbackServer::Behaviour::drop;
    server.setAnswer (crashPath, dropped);

    {
        API_Adaptor client;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! log.exists(); }));
    }

    ASSERT_EQ (server.requestsFor (crashPath).size(), 1u);
    EXPECT_EQ (server.requestsFor (crashPath)[0].field ("user_email"), "");

    // The once-only state is cleared because a second client has to take up a crash log in the
    // same process.
    ServiceSession::resetOnceOnlyReports();
    // Here the connection is refused, whereas the server above took the request and then dropped
    // it.
    ServiceSession::setBaseAddress ("http://127.0.0.1:" + juce::String (closedPort()) + "/");
    ASSERT_TRUE (log.replaceWithText ("again"));
    {
        API_Adaptor client;
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! log.exists(); }));
    }
}

// A crash log present at start goes out on the client's thread: against a service that never
// answers, neither the client's construction nor the message loop waits for it, the client's
// end gives it up at once, and the log stays for the next start.
TEST_F (ServiceTest, ACrashLogAtStartNeverHoldsTheMessageThread)
{
    const SilentServer silent;
    ServiceSession::setBaseAddress (silent.getAddress());
    const auto log = API_Adaptor::crashLogFile();
    ASSERT_TRUE (userSupportFolder.createDirectory());
    ASSERT_TRUE (log.replaceWithText ("stack trace"));
    // The counter is not tied to this client, so its value is taken beforehand and compared at the
    // end.
    const auto onMessageThreadBefore = CancellableTransfer::countRunOnMessageThread();

    // Started before the client so that time spent in its constructor counts as a gap too.
    const MessageLoopWatchdog watchdog;
    auto client = std::make_unique<API_Adaptor>();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return silent.getConnectionsTaken() == 1; }));
    // A full second of pumping gives a blocked loop room to exceed the 500 ms limit.
    pumpMessages (1000);

    const auto endedAt = juce::Time::getMillisecondCounterHiRes();
    client.reset();
    const auto endMs = juce::Time::getMillisecondCounterHiRes() - endedAt;
    pumpMessages (50);

    std::cout << "A crash report to a silent service held the message loop for at most " << (int) watchdog.getLongestGapMs()
              << " ms; the client ended in " << endMs << " ms\n";
    EXPECT_LT (watchdog.getLongestGapMs(), 500.0);
    EXPECT_LT (endMs, 50.0);
    EXPECT_EQ (CancellableTransfer::countRunOnMessageThread(), onMessageThreadBefore);
    EXPECT_TRUE (silent.getReceivedText().contains ("crashlogs/report_crash/"));
    EXPECT_TRUE (silent.waitUntilAllClosed (100));
    // The attempt was given up, not finished, so the log is still there, and the test removes it
    // itself.
    EXPECT_TRUE (log.existsAsFile());
    log.deleteFile();
}

TEST_F (ServiceTest, ErrorEmailIsSentAndItsAnswerDropped)
{
    server.setAnswer ("/send_error_email/", R"({"sent":1})");
    API_Adaptor client;
    ChangeCounter changes;
    client.addChangeListener (&changes);

    client.sendErrorEmail ("ERROR", "installer failed");
    ASSERT_TRUE (server.waitForRequests ("/send_error_email/", 1));
    // There is no stored answer or change to wait for, so a fixed pause lets a wrong one appear.
    pumpMessages (100);

    const auto r = server.requestsFor ("/send_error_email/");
    ASSERT_EQ (r.size(), 1u);
    EXPECT_EQ (r[0].field ("subject"), "ERROR");
    EXPECT_EQ (r[0].field ("message"), "installer failed");
    EXPECT_TRUE (client.snapshotResponses().isEmpty());
    EXPECT_EQ (changes.count.load(), 0);

    EXPECT_EQ (API_Adaptor::updateInstallerFile(), updatesFolder.getChildFile ("VL Quorlane.exe"));
    client.removeChangeListener (&changes);
}
