#include "AccountFixture.h"

#include "sampler/AudioPlayer.h"
#include "support/MessageLoopWatchdog.h"
#include "ui/online/CellComponent.h"
#include "ui/online/LoginLayout.h"
#include "ui/online/PresetItem.h"
#include "ui/online/UserProfileLayout.h"
#include "ui/online/ValueTreeTable.h"

#include <AccountSettings.h>

namespace
{
    /** A store that takes every connection and never answers, the program's own preview player,
        and a watchdog on the message loop.
    */
    class SilentServiceTest  : public AccountTest
    {
    protected:
        void SetUp() override
        {
            AccountTest::SetUp();
            PreviewPlayer::setMaker ([] { return std::make_unique<AudioPlayer>(); });

            LoopbackServer::Answer never;
            never.behaviour = LoopbackServer::Behaviour::hold;

            for (const auto* path : { "/media/stalled_p.mp3", "/clips/purchase", "/presets/purchase/",
                                      "/customer/login/", "/customer/register/", "/registration/set_user_info/",
                                      "/presets/list_packs/", "/presets/delete/" })
                server.setAnswer (path, never);
        }

        void TearDown() override
        {
            server.releaseHeldAnswers();
            AccountTest::TearDown();
        }

        /** Runs the action as a message-loop callback and the loop a little longer. */
        static void runFromTheMessageLoop (std::function<void()> action)
        {
            bool done = false;
            juce::MessageManager::callAsync ([&] { action(); done = true; });
            EXPECT_TRUE (pumpMessagesUntil ([&] { return done; }));
            pumpMessages (50);
        }

        /** Whether every thread that talks to the service or reads a web source has ended. */
        bool noNetworkThreadRemains (int before = 0) const
        {
            return pumpMessagesUntil ([&] { return countThreadsNamed (networkThreads) <= before; }, 3000);
        }

        const juce::StringArray networkThreads { API_Adaptor::threadName, WebSourceRead::threadName };
        MessageLoopWatchdog watchdog;
    };
}

// The play mark of a store clip starts the link's read and returns; the player gives the read
// up when it is stopped, and its thread ends without anyone waiting for it.
TEST_F (SilentServiceTest, APreviewsPlayMarkReturnsAtOnceAndItsReadEndsWhenStopped)
{
    auto* player = dynamic_cast<AudioPlayer*> (sharedData().getAudioPlayer());
    ASSERT_NE (player, nullptr);
    player->prepareToPlay (512, 48000.0);
    const auto before = countThreadsNamed (networkThreads);

    auto item = std::make_unique<PresetItem> (node ("clip", { { "preview_link", link ("media/stalled_p.mp3") } }));
    item->setBounds (0, 0, 200, 20);
    juce::Component view;

    runFromTheMessageLoop ([&] { press (*item, view, { 5.0f, 10.0f }); });
    ASSERT_TRUE (server.waitForRequests ("/media/stalled_p.mp3", 1));
    EXPECT_TRUE (player->isReadingLink());
    EXPECT_FALSE (player->isPreviewing());

    runFromTheMessageLoop ([&] { item.reset(); player->stop(); });
    EXPECT_FALSE (player->isReadingLink());

    std::cout << "A preview of a silent store held the message loop for at most " << (int) watchdog.getLongestGapMs() << " ms\n";
    EXPECT_LT (watchdog.getLongestGapMs(), 500.0);
    EXPECT_TRUE (noNetworkThreadRemains (before));
}

// A purchase in the library table starts and returns; the table's client gives the purchase up
// when the table goes, and the late answer has no one to reach.
TEST_F (SilentServiceTest, APurchaseReturnsAtOnceAndTheTablesClientLeavesNoThread)
{
    signIn (12);
    const auto before = countThreadsNamed (networkThreads);
    juce::ValueTree rows ("rows");
    auto row = node ("clip", { { "id", 8 }, { "price", 2 }, { "searchtype", "clips" } });
    rows.appendChild (row, nullptr);

    auto table = std::make_unique<ValueTreeTable> (rows);
    table->setColumns ({ "name", "price" });
    auto cell = std::make_unique<CellComponent> (*table, row, "price");
    cell->setBounds (0, 0, 150, 22);

    runFromTheMessageLoop ([&] { cell->buttonClicked (&cell->getBuyButton()); });
    ASSERT_TRUE (server.waitForRequests ("/clips/purchase", 1));
    EXPECT_FALSE (row.hasProperty ("owned"));

    runFromTheMessageLoop ([&] { cell.reset(); table.reset(); });

    std::cout << "A purchase from a silent store held the message loop for at most " << (int) watchdog.getLongestGapMs() << " ms\n";
    EXPECT_LT (watchdog.getLongestGapMs(), 500.0);
    EXPECT_TRUE (noNetworkThreadRemains (before));
    EXPECT_FALSE (row.hasProperty ("owned"));
}

// Submitting the login or the sign-up form sends in the background: the form takes no second
// submit while the first is under way, and a form that goes drops its client, its connection
// and the answer that comes too late.
TEST_F (SilentServiceTest, TheAccountFormsSubmitInTheBackgroundAndDropALateAnswer)
{
    struct Case { const char* path; bool signUp; };

    for (const auto& c : { Case { "/customer/login/", false }, Case { "/customer/register/", true } })
    {
        const auto before = countThreadsNamed (networkThreads);
        auto form = std::make_unique<LoginLayout>();
        form->setBounds (0, 0, 200, 322);

        runFromTheMessageLoop ([&]
        {
            form->buttonClicked (c.signUp ? &form->signUpTab : &form->loginTab);
            form->emailField.setText ("dj@example.org", juce::sendNotificationSync);
            form->userNameField.setText ("dj_12", juce::sendNotificationSync);
            form->passwordField.setText ("s3cret-mix", juce::sendNotificationSync);
            form->confirmField.setText ("s3cret-mix", juce::sendNotificationSync);
            form->buttonClicked (&form->submitButton);
        });
        ASSERT_TRUE (server.waitForRequests (c.path, 1)) << c.path;
        EXPECT_TRUE (form->isRequestUnderWay());
        EXPECT_FALSE (form->submitButton.isEnabled());
        saveArtifact (form->createComponentSnapshot (form->getLocalBounds()),
                      c.signUp ? "LoginLayout-SignUpUnderWay" : "LoginLayout-LoginUnderWay");

        runFromTheMessageLoop ([&] { form->buttonClicked (&form->submitButton); });
        EXPECT_EQ (server.requestsFor (c.path).size(), 1u) << "a second submit while the first is under way";

        runFromTheMessageLoop ([&] { form.reset(); });
        EXPECT_TRUE (noNetworkThreadRemains (before)) << c.path;
    }

    // A profile edit is stored at once and sent in the background.
    signInAs (21);
    server.setAnswer (infoPath, "{}");
    const auto before = countThreadsNamed (networkThreads);
    auto profile = std::make_unique<UserProfileLayout>();
    profile->setBounds (0, 0, 600, 150);

    runFromTheMessageLoop ([&]
    {
        profile->headlineEditor.setText ("Breaks", false);
        profile->textEditorFocusLost (profile->headlineEditor);
    });
    EXPECT_EQ (sharedData().userRecord["userHeadline"].toString(), "Breaks");
    ASSERT_TRUE (server.waitForRequests (setInfoPath, 1));
    runFromTheMessageLoop ([&] { profile.reset(); });

    std::cout << "The account forms with a silent service held the message loop for at most " << (int) watchdog.getLongestGapMs() << " ms\n";
    EXPECT_LT (watchdog.getLongestGapMs(), 500.0);
    EXPECT_TRUE (noNetworkThreadRemains (before));

    server.releaseHeldAnswers();
    pumpMessages (200);
    EXPECT_TRUE (noticesSoFar().isEmpty());
    EXPECT_EQ (sharedData().getUserId(), 21);
}

// The privileged account's store menu asks in the background: a right press (the pack list) and
// a delete each return at once, and the table's client leaves no thread when the table goes.
TEST_F (SilentServiceTest, ThePrivilegedStoreMenuAsksInTheBackground)
{
    signIn (5, AccountSettings::privilegedAccounts[0]);
    const auto before = countThreadsNamed (networkThreads);

    struct Case { const char* path; std::function<void (CellComponent&)> ask; };
    const Case cases[] = {
        { "/presets/list_packs/", [this] (CellComponent& c) { press (c, c, { 100.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier); } },
        { "/presets/delete/", [] (CellComponent& c) { c.handleMenuResult (CellComponent::deleteItemId); } }
    };

    for (const auto& c : cases)
    {
        juce::ValueTree rows ("rows");
        auto row = node ("preset", { { "id", 77 }, { "name", "warm" } });
        rows.appendChild (row, nullptr);
        auto table = std::make_unique<ValueTreeTable> (rows);
        table->setColumns ({ "name" });
        auto cell = std::make_unique<CellComponent> (*table, row, "name");
        cell->setBounds (0, 0, 150, 22);

        runFromTheMessageLoop ([&] { c.ask (*cell); });
        ASSERT_TRUE (server.waitForRequests (c.path, 1)) << c.path;
        EXPECT_TRUE (cell->getRow().isValid());

        runFromTheMessageLoop ([&] { cell.reset(); table.reset(); });
        EXPECT_TRUE (noNetworkThreadRemains (before)) << c.path;
    }

    std::cout << "The store menu with a silent store held the message loop for at most " << (int) watchdog.getLongestGapMs() << " ms\n";
    EXPECT_LT (watchdog.getLongestGapMs(), 500.0);
}
