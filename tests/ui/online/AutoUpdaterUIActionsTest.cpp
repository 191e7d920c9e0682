#include "UpdatePanelFixture.h"

#include "deck/QL_Varazoviva_AP.h"
#include "platform/UpdatePlatform.h"
#include "service/MediaDownloadTask.h"
#include "support/MessageLoopWatchdog.h"
#include "ui/editor/AP_Editor.h"
#include "ui/windows/SettingsWindow.h"

namespace
{
    void serveFile (LoopbackServer& server, const juce::String& path, LoopbackServer::Behaviour behaviour)
    {
        LoopbackServer::Answer file;
        file.body = "installer bytes";
        file.contentType = "application/octet-stream";
        file.behaviour = behaviour;
        server.setAnswer (path, file);
    }
}

//==============================================================================
TEST_F (UpdatePanelTest, DownloadFetchesTheInstallerIntoUpdatesOnceAndThenOffersToInstallIt)
{
    serveFile (server, "/files/VL%20Setup.exe", LoopbackServer::Behaviour::hold);
    auto panel = panelWith ({ { "Vexalin", "1.0", download ("VL%20Setup.exe") } });
    auto* button = panel->getActionButton (0);
    ASSERT_EQ (button->getButtonText(), "Download");

    button->triggerClick();
    pumpMessages (10);
    ASSERT_TRUE (server.waitForRequests ("/files/VL%20Setup.exe", 1));

    // A second click while the transfer runs starts nothing.
    panel->buttonClicked (button);
    server.releaseHeldAnswers();

    const auto installer = updatesFolder.getChildFile ("VL Setup.exe");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return installer.existsAsFile(); }));
    EXPECT_EQ (installer.loadFileAsString(), "installer bytes");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return button->getButtonText() == "Install"; }));
    EXPECT_EQ (server.requestsFor ("/files/VL%20Setup.exe").size(), 1u);

    // The finished download's record leaves the table as it was.
    EXPECT_EQ (panel->getNumRows(), 1);
    EXPECT_TRUE (launched.isEmpty());
}

TEST_F (UpdatePanelTest, ABrokenTransferLeavesNoFileAndTheDownloadOffered)
{
    using B = LoopbackServer::Behaviour;

    for (auto [name, behaviour] : { std::pair { "cut.exe", B::truncate }, { "dropped.exe", B::drop } })
    {
        serveFile (server, juce::String ("/files/") + name, behaviour);
        auto panel = panelWith ({ { "Vexalin", "1.0", download (name) } });

        panel->buttonClicked (panel->getActionButton (0));
        ASSERT_TRUE (server.waitForRequests (juce::String ("/files/") + name, 1)) << name;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! panel->getService().isDownloading ({}); })) << name;
        pumpMessages (150);

        EXPECT_FALSE (updatesFolder.getChildFile (name).exists()) << name;
        EXPECT_FALSE (MediaDownloadTask::temporaryFileFor (updatesFolder.getChildFile (name)).exists()) << name;
        EXPECT_EQ (panel->getActionButton (0)->getButtonText(), "Download") << name;
    }
}

TEST_F (UpdatePanelTest, RefusedDownloadAddressesFetchAndWriteNothing)
{
    const auto before = appData.getRoot().findChildFiles (juce::File::findFilesAndDirectories, true).size();

    auto panel = panelWith ({ { "A", "1.0", "http://example.invalid/files/a.exe" },
                              { "B", "1.0", download ("..") },
                              { "C", "1.0", download ("%2e%2e") },
                              { "D", "1.0", download ("") },
                              { "E", "1.0", download ("CON") },
                              { "F", "1.0", download ("x%3A.exe") },
                              { "G", "1.0", "file:///etc/hostname" } });

    for (int i = 0; i < panel->getNumRows(); ++i)
        panel->buttonClicked (panel->getActionButton (i));

    pumpMessages (300);
    EXPECT_EQ (otherRequests(), 0);
    EXPECT_FALSE (panel->getService().isDownloading ({}));

    // At most the empty updates folder is new.
    const auto after = appData.getRoot().findChildFiles (juce::File::findFilesAndDirectories, true);
    EXPECT_LE (after.size(), before + 1);
    EXPECT_EQ (updatesFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);
}

//==============================================================================
TEST_F (UpdatePanelTest, AnInstallerRunsOnlyWhenItMatchesItsChecksumAndTheUserAgrees)
{
    const juce::String bytes ("the real installer");
    const auto digest = sha256Of (bytes);

    struct Case
    {
        const char* name;
        juce::String sha256;
        juce::String fileBytes;
        bool canRun, agrees;
        bool asks, launches, revealed, fileKept;
        const char* notice;
    };

    const Case cases[] = {
        { "matching",       digest,               bytes,     true,  true,  true,  true,  false, true,  AutoUpdaterUI::installNotice },
        { "upper case",     digest.toUpperCase(), bytes,     true,  true,  true,  true,  false, true,  AutoUpdaterUI::installNotice },
        { "tampered",       digest,               "altered", true,  true,  true,  false, false, false, AutoUpdaterUI::damagedNotice },
        { "declined",       digest,               bytes,     true,  false, true,  false, false, true,  nullptr },
        { "no checksum",    "",                   bytes,     true,  true,  false, false, true,  true,  AutoUpdaterUI::unverifiedNotice },
        { "bad checksum",   "1234",               bytes,     true,  true,  false, false, true,  true,  AutoUpdaterUI::unverifiedNotice },
        { "cannot run",     digest,               bytes,     false, true,  false, false, true,  true,  AutoUpdaterUI::runItYourselfNotice },
    };

    const auto module = UpdatePlatform::moduleFile();
    const auto moduleTime = module.getLastModificationTime();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        launched.clear();
        revealed.clear();
        questions.clear();
        shownNotices.clear();
        canRunInstallers = c.canRun;
        userAgrees = c.agrees;

        const auto installer = makeFile (updatesFolder.getChildFile ("Setup.exe"), c.fileBytes);
        auto panel = panelWith ({ { "Vexalin", "2.0", download ("Setup.exe"), c.sha256 } });
        ASSERT_EQ (panel->getActionButton (0)->getButtonText(), "Install");
        panel->buttonClicked (panel->getActionButton (0));

        EXPECT_EQ (questions.size(), c.asks ? 1 : 0);

        if (c.asks)
            EXPECT_EQ (questions[0], "Install Vexalin with \"Setup.exe\"?");

        EXPECT_EQ (launched, c.launches ? juce::Array<juce::File> { installer } : juce::Array<juce::File>());
        EXPECT_EQ (revealed, c.revealed ? juce::Array<juce::File> { installer } : juce::Array<juce::File>());
        EXPECT_EQ (installer.existsAsFile(), c.fileKept);
        EXPECT_EQ (shownNotices, c.notice != nullptr ? juce::StringArray (c.notice) : juce::StringArray());

        // A started installer closes the panel; the program's own file stays where it is.
        EXPECT_EQ (panel->isVisible(), ! c.launches);
        EXPECT_TRUE (module.existsAsFile());
        EXPECT_EQ (module.getLastModificationTime(), moduleTime);

        installer.deleteFile();
    }

    EXPECT_EQ (otherRequests(), 0);
}

TEST_F (UpdatePanelTest, AnInstallerThatCannotStartIsReportedAndDeleted)
{
    server.setAnswer ("/send_error_email/", "{}");
    launchWorks = false;

    const juce::String bytes ("installer");
    const auto installer = makeFile (updatesFolder.getChildFile ("Setup.exe"), bytes);
    auto panel = panelWith ({ { "Vexalin", "2.0", download ("Setup.exe"), sha256Of (bytes) } });
    panel->buttonClicked (panel->getActionButton (0));

    EXPECT_EQ (launched.size(), 1);
    ASSERT_TRUE (server.waitForRequests ("/send_error_email/", 1));
    const auto reports = server.requestsFor ("/send_error_email/");
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].field ("subject"), "ERROR");
    EXPECT_EQ (reports[0].field ("message"), "Could not run installer");
    EXPECT_FALSE (installer.exists());
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (shownNotices.isEmpty());

    // The report's answer does not replace the table.
    pumpMessages (100);
    EXPECT_EQ (panel->getNumRows(), 1);
}

TEST_F (UpdatePanelTest, ClicksWhileTheUserIsAskedStartNothingMore)
{
    answerAtOnce = false;
    const juce::String bytes ("installer");
    const auto installer = makeFile (updatesFolder.getChildFile ("Setup.exe"), bytes);
    auto panel = panelWith ({ { "Vexalin", "2.0", download ("Setup.exe"), sha256Of (bytes) } });

    for (int i = 0; i < 3; ++i)
        panel->buttonClicked (panel->getActionButton (0));

    EXPECT_EQ (questions.size(), 1);
    ASSERT_TRUE (pendingAnswer != nullptr);
    pendingAnswer (true);
    EXPECT_EQ (launched, juce::Array<juce::File> { installer });

    // An answer that comes after the panel has gone does nothing.
    auto another = panelWith ({ { "Vexalin", "2.0", download ("Setup.exe"), sha256Of (bytes) } });
    another->buttonClicked (another->getActionButton (0));
    another.reset();
    pendingAnswer (true);
    EXPECT_EQ (launched.size(), 1);
}

//==============================================================================
TEST_F (UpdatePanelTest, OpeningRemovesInstallersOlderThanThreeDays)
{
    struct Case { juce::RelativeTime age; bool removed; };

    for (const auto& c : { Case { juce::RelativeTime::days (2), false },
                           Case { juce::RelativeTime::days (3) + juce::RelativeTime::minutes (1), true } })
    {
        const auto files = { makeFile (updatesFolder.getChildFile ("old.exe")),
                             makeFile (updatesFolder.getChildFile ("nested").getChildFile ("old.pkg")) };
        const auto other = makeFile (updatesFolder.getChildFile ("readme.txt"));

        // Created just now: the panel is told that it is later.
        now = juce::Time::getCurrentTime() + c.age;
        const auto panel = makePanel();

        for (const auto& f : files)
            EXPECT_EQ (f.existsAsFile(), ! c.removed) << f.getFullPathName();

        EXPECT_TRUE (other.existsAsFile());
    }
}

//==============================================================================
TEST_F (UpdatePanelTest, GetUpdatesOpensOneWindowThatAsksForTheVersionsOnce)
{
    server.setAnswer (versionsPath, R"([{"product": "Quorlane", "version": "8.09", "download": "https://web.test/q.exe"}])");
    shared->getProductSettings().setProperty ("useGL", false, nullptr);

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    QL_Varazoviva_AP processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor.setRootProcessor();

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* root = dynamic_cast<AP_Editor*> (editor.get());
    ASSERT_NE (root, nullptr);

    auto& layout = root->getLayout();
    const auto menu = layout.createMainMenu();
    bool offered = false;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == AP_Layout::updatesItem)
            offered = it.getItem().text == "Get Updates" && it.getItem().isEnabled;

    EXPECT_TRUE (offered);

    layout.handleMenuResult (AP_Layout::updatesItem);

    juce::Array<SettingsWindow*> windows;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        for (auto* child : desktop.getComponent (i)->getChildren())
            if (auto* window = dynamic_cast<SettingsWindow*> (child); window != nullptr && window->getTitle() == "Velmora Software Plugins")
                windows.add (window);

    ASSERT_EQ (windows.size(), 1);
    auto* panel = dynamic_cast<AutoUpdaterUI*> (windows[0]->getContent());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getUpdater(), shared->getAutoUpdater());
    EXPECT_EQ (panel->getWidth(), 500);

    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel->getNumRows() == 1; }));
    pumpMessages (300);
    EXPECT_EQ (server.requestsFor (versionsPath).size(), 1u);

    juce::Component::SafePointer<SettingsWindow> window (windows[0]);
    window->getCloseButton().triggerClick();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return window == nullptr; }));
}

// Closing the window while the store holds the versions request returns to the message loop
// at once: the client's thread gives the request up and its connection ends by itself.
TEST_F (UpdatePanelTest, ClosingDuringAStalledRequestReturnsAtOnceAndLeavesNoThread)
{
    LoopbackServer::Answer never;
    never.behaviour = LoopbackServer::Behaviour::hold;
    server.setAnswer (versionsPath, never);

    const juce::StringArray serviceThreads { API_Adaptor::threadName };
    const auto threadsBefore = countThreadsNamed (serviceThreads);
    auto panel = makePanel();
    ASSERT_TRUE (server.waitForRequests (versionsPath, 1));

    const MessageLoopWatchdog watchdog;
    juce::MessageManager::callAsync ([&panel] { panel.reset(); });
    ASSERT_TRUE (pumpMessagesUntil ([&panel] { return panel == nullptr; }));
    pumpMessages (50);

    std::cout << "Closing the update window during a stalled request held the message loop for at most "
              << (int) watchdog.getLongestGapMs() << " ms\n";
    EXPECT_LT (watchdog.getLongestGapMs(), 500.0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return countThreadsNamed (serviceThreads) <= threadsBefore; }, 3000));
    server.releaseHeldAnswers();
}
