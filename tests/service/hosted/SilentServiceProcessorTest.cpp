#include "service/net/ServiceTestFixture.h"

#include "deck/QL_Varazoviva_AP.h"
#include "service/API_Adaptor_Deleting.h"
#include "service/CancellableTransfer.h"
#include "service/MediaDownloadTask.h"
#include "service/updates/AutoUpdater.h"
#include "support/MessageLoopWatchdog.h"
#include "support/SilentServer.h"
#include "ui/editor/AP_Editor.h"
#include "ui/windows/SettingsWindow.h"

#include <iostream>
#include <memory>

namespace
{
    // The message loop may go this long without a callback while a service never answers.
    constexpr double longestGapMs = 500.0;

    // A processor's end may take this long with its requests under way.
    constexpr double endWithinMs = 50.0;

    // A connection given up is closed within this.
    constexpr int closedWithinMs = 100;

    double now()    { return juce::Time::getMillisecondCounterHiRes(); }

    /** The program's processor as a host makes it, against a service and a web site that take
        every connection and never answer.
    */
    class SilentServiceProcessorTest  : public ServiceTest
    {
    protected:
        void SetUp() override
        {
            ServiceTest::SetUp();
            ServiceSession::setBaseAddress (silent.getAddress());
            AutoUpdater::setWebSiteAddress (silent.getAddress());
        }

        void TearDown() override
        {
            AutoUpdater::useDefaultWebSiteAddress();
            ServiceTest::TearDown();
        }

        void makeProcessor()
        {
            processor = std::make_unique<QL_Varazoviva_AP>();
            processor->setRootProcessor();
        }

        /** Ends the processor from the message loop; how long its end took. */
        double removeProcessor()
        {
            double tookMs = -1.0;

            juce::MessageManager::callAsync ([&]
            {
                const auto startedAt = now();
                processor.reset();
                tookMs = now() - startedAt;
            });

            EXPECT_TRUE (pumpMessagesUntil ([&] { return processor == nullptr; }));
            pumpMessages (50);
            return tookMs;
        }

        /** The loop was never held, the processor ended at once and closed its connections;
            `keptOpen` of them belong to the process rather than the processor.
        */
        void expectNothingWaited (const char* what, double endMs, int keptOpen)
        {
            std::cout << what << ": the message loop was held for at most " << (int) watchdog.getLongestGapMs()
                      << " ms; the processor ended in " << endMs << " ms\n";
            EXPECT_LT (watchdog.getLongestGapMs(), longestGapMs);
            EXPECT_GE (endMs, 0.0);
            EXPECT_LT (endMs, endWithinMs);
            juce::Thread::sleep (closedWithinMs);
            EXPECT_EQ (silent.getConnectionsHeld(), keptOpen);
            EXPECT_EQ (CancellableTransfer::countRunOnMessageThread(), onMessageThreadBefore);
        }

        SilentServer silent;
        const int onMessageThreadBefore = CancellableTransfer::countRunOnMessageThread();
        MessageLoopWatchdog watchdog;
        std::unique_ptr<QL_Varazoviva_AP> processor;
    };
}

// As a module's load does: the process announces its usage session, and the processor's asset
// download starts; the processor's end waits for neither.
TEST_F (SilentServiceProcessorTest, RemovingTheProcessorASecondAfterItsCreationWaitsForNoRequest)
{
    API_Adaptor_Deleting::announceUsageSession();
    makeProcessor();
    const auto asset = juce::URL (silent.getAddress() + "media/asset.wav");
    processor->serviceClient.downloadMedia (asset);
    pumpMessages (1000);
    EXPECT_EQ (silent.getConnectionsTaken(), 2);

    // The usage session's client is the process's: it ends with the framework.
    expectNothingWaited ("Removed 1 s after creation", removeProcessor(), 1);
    const auto partial = MediaDownloadTask::temporaryFileFor (API_Adaptor::localFileForUrl (asset));
    EXPECT_FALSE (partial.exists());
}

TEST_F (SilentServiceProcessorTest, ClosingTheUpdateWindowAndThenRemovingTheProcessorWaitsForNoRequest)
{
    makeProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    auto* root = dynamic_cast<AP_Editor*> (editor.get());
    ASSERT_NE (root, nullptr);

    const auto connectionsBefore = silent.getConnectionsTaken();
    root->getLayout().handleMenuResult (AP_Layout::updatesItem);

    juce::Component::SafePointer<SettingsWindow> window;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        for (auto* child : desktop.getComponent (i)->getChildren())
            if (auto* settings = dynamic_cast<SettingsWindow*> (child); settings != nullptr && settings->getTitle() == "Velmora Software Plugins")
                window = settings;

    ASSERT_NE (window.getComponent(), nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return silent.getConnectionsTaken() > connectionsBefore; }));
    pumpMessages (300);

    window->getCloseButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window == nullptr; }));
    editor.reset();

    // The update check belongs to the process's shared data, which ends with the framework.
    expectNothingWaited ("Update window closed, then the processor removed", removeProcessor(), 1);
}

TEST_F (SilentServiceProcessorTest, ACrashLogAtStartHoldsNeitherTheProcessorNorTheMessageLoop)
{
    const auto log = API_Adaptor::crashLogFile();
    ASSERT_TRUE (userSupportFolder.createDirectory());
    ASSERT_TRUE (log.replaceWithText ("stack trace"));

    makeProcessor();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return silent.getReceivedText().contains ("crashlogs/report_crash/"); }));
    pumpMessages (500);

    expectNothingWaited ("A crash log at start", removeProcessor(), 0);

    // Never sent, so kept for the next start.
    EXPECT_TRUE (log.existsAsFile());
    log.deleteFile();
}
