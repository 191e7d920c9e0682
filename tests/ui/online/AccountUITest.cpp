#include "AccountFixture.h"

#include "ui/editor/AP_Layout.h"
#include "ui/online/AccountUI.h"
#include "ui/online/NewsList.h"
#include "ui/online/UserProfileLayout.h"
#include "ui/windows/SettingsWindow.h"

namespace
{
    class AccountUITest  : public AccountTest
    {
    protected:
        void SetUp() override
        {
            AccountTest::SetUp();
            server.setAnswer ("/marketing/get_news/", R"([{"headline": "Summer Breaks pack", "body": "Forty new loops for the deck, tempo-matched and ready to launch.", "action": "Download", "action_url": "https://example.org/"},
                                                          {"headline": "Version 8.1", "body": "The account window is here."}])");
            server.setAnswer (infoPath, "{}");
        }

        std::unique_ptr<AccountUI> makePanel()
        {
            auto panel = std::make_unique<AccountUI> (&effect);
            panel->setBounds (0, 0, 900, 100);
            return panel;
        }

        void pressList (AccountUI& panel, float y)
        {
            press (panel.sectionSelector, panel.sectionSelector, { 40.0f, y });
            pumpMessages (20);
        }

        BrowsedEffect effect;
    };
}

TEST_F (AccountUITest, SignedOutItShowsTheLoginFormAtItsOneSize)
{
    auto panel = makePanel();

    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 640, 422));
    EXPECT_EQ (panel->loginLayout.getBounds(), juce::Rectangle<int> (20, 140, 200, 322));
    EXPECT_TRUE (panel->loginLayout.isVisible());
    EXPECT_FALSE (panel->sectionSelector.isVisible());
    EXPECT_FALSE (panel->sectionViewport.isVisible());

    saveArtifact (panel->createComponentSnapshot (panel->getLocalBounds()), "AccountSignedOut");
}

TEST_F (AccountUITest, SignedInTheListPicksTheSectionAndKeepsItAcrossALogout)
{
    signInAs (3);
    sharedData().userRecord.setProperty ("user_name", "Ada", nullptr);
    sharedData().userRecord.setProperty ("headline", "Breaks and jungle", nullptr);
    auto panel = makePanel();

    EXPECT_EQ (panel->sectionSelector.getBounds(), juce::Rectangle<int> (20, 50, 200, 352));
    EXPECT_EQ (panel->sectionViewport.getBounds(), juce::Rectangle<int> (250, 40, 380, 372));
    EXPECT_FALSE (panel->loginLayout.isVisible());

    auto* news = panel->getSection (AccountUI::newsSection);
    EXPECT_EQ (panel->sectionViewport.getViewedComponent(), news);
    ASSERT_TRUE (pumpMessagesUntil ([news] { return static_cast<NewsList*> (news)->newsItems.size() == 2; }));
    panel->resized();
    saveArtifact (panel->createComponentSnapshot (panel->getLocalBounds()), "AccountSignedIn");

    // 116.6 rounds to 117, the first pixel of the second row; 351 lies past the third row.
    pressList (*panel, 116.6f);
    auto* profile = panel->getSection (AccountUI::profileSection);
    EXPECT_EQ (panel->sectionSelector.selectedSection, 1);
    EXPECT_EQ (panel->sectionViewport.getViewedComponent(), profile);
    EXPECT_EQ (profile->getBounds(), juce::Rectangle<int> (0, 0, 380, 382));
    saveArtifact (panel->createComponentSnapshot (panel->getLocalBounds()), "AccountProfile");

    pressList (*panel, 351.0f);
    EXPECT_EQ (panel->sectionSelector.selectedSection, 3);
    EXPECT_EQ (panel->sectionViewport.getViewedComponent(), profile);

    pressList (*panel, 120.0f);
    static_cast<UserProfileLayout*> (profile)->loginButton.triggerClick();
    pumpMessages (50);
    EXPECT_TRUE (panel->loginLayout.isVisible());
    EXPECT_FALSE (panel->sectionViewport.isVisible());

    signInAs (3);
    panel->changeListenerCallback (nullptr);
    EXPECT_TRUE (panel->sectionViewport.isVisible());
    EXPECT_EQ (panel->sectionViewport.getViewedComponent(), profile);
}

TEST_F (AccountUITest, TheMenuOpensItInAWindowThatDeletesItOnceWhenClosed)
{
    juce::Component::SafePointer<juce::Component> shown;

    {
        auto account = std::make_unique<AccountUI> (&effect);
        shown = account.get();
        AP_Layout::showInWindow (std::move (account), "My Account");
    }

    auto* window = dynamic_cast<SettingsWindow*> (shown->getParentComponent());
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getTitle(), "My Account");

    window->getCloseButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&shown] { return shown == nullptr; }));
}
