/*
 * Follows an account panel from the signed-in display through edits to the logout, with the shared
 * user record and the test server as the places where effects show. Leaving an editor writes the
 * record and posts the field, while the button empties the record and notifies listeners. A
 * signed-in panel requests its profile unprompted, so the server's answers are set before the
 * panel is built.
 */
#include "AccountFixture.h"

#include "ui/online/UserProfileLayout.h"

namespace
{
    class UserProfileLayoutTest  : public AccountTest
    {
    protected:
        // Sign in before calling this if the panel is to start with a user. The listener is a
        // fixture member and outlives the panel, which the test body owns.
        std::unique_ptr<UserProfileLayout> makePanel()
        {
            server.setAnswer (infoPath, "{}");
            server.setAnswer (setInfoPath, "{}");
            auto panel = std::make_unique<UserProfileLayout>();
            panel->addChangeListener (&changes);
            panel->setBounds (0, 0, 600, 150);
            return panel;
        }

        // The text is set without a notification, so storing and sending can come only from the
        // focus-loss handler.
        static void leave (UserProfileLayout& panel, juce::TextEditor& editor, const juce::String& text)
        {
            editor.setText (text, false);
            panel.textEditorFocusLost (editor);
        }

        ChangeCounter changes;
    };
}

TEST_F (UserProfileLayoutTest, SignedInItLaysOutPictureNameAndLogout)
{
    signInAs (21);
    sharedData().userRecord.setProperty ("name", "Ada", nullptr);
    auto panel = makePanel();

    // makePanel asked for 150 px, and the panel raises itself to its minimum height.
    EXPECT_EQ (panel->getHeight(), UserProfileLayout::minimumHeight);
    panel->resized();

    EXPECT_EQ (panel->imageBox.getBounds(), juce::Rectangle<int> (10, 20, 150, 150));
    EXPECT_EQ (panel->loginButton.getBounds(), juce::Rectangle<int> (400, 150, 190, 20));
    EXPECT_EQ (panel->nameEditor.getBounds(), juce::Rectangle<int> (270, 22, 310, 16));
    EXPECT_EQ (panel->loginButton.getButtonText(), "Logout");
    EXPECT_EQ (panel->nameEditor.getText(), "Ada");
    EXPECT_EQ (panel->imageBox.getUserId(), 21);

    // The headline and the address sit one row each below the name.
    EXPECT_FALSE (panel->headlineEditor.getBounds().intersects (panel->nameEditor.getBounds()));
    EXPECT_FALSE (panel->websiteEditor.getBounds().intersects (panel->headlineEditor.getBounds()));

    ASSERT_TRUE (server.waitForRequests (infoPath, 1));
    EXPECT_EQ (server.requestsFor (infoPath)[0].field ("user_id"), "21");

    panel->loginButton.triggerClick();
    // triggerClick only posts the click, so messages must run before its effects can be read.
    pumpMessages (50);

    EXPECT_EQ (sharedData().userRecord.getNumProperties(), 0);
    EXPECT_EQ (panel->loginButton.getButtonText(), "Login");
    EXPECT_TRUE (panel->nameEditor.getText().isEmpty());
    EXPECT_FALSE (panel->nameEditor.isEnabled());
    EXPECT_EQ (panel->imageBox.getUserId(), -1);
    EXPECT_EQ (changes.count, 1);

    // Signed out, the button does nothing.
    panel->loginButton.triggerClick();
    pumpMessages (50);
    EXPECT_EQ (changes.count, 1);
}

TEST_F (UserProfileLayoutTest, LeavingAnEditorStoresAndSendsItsField)
{
    signInAs (21);
    auto panel = makePanel();

    leave (*panel, panel->websiteEditor, "https://ada.example.org");
    leave (*panel, panel->websiteEditor, "");
    leave (*panel, panel->headlineEditor, "Breaks");
    ASSERT_TRUE (server.waitForRequests (setInfoPath, 3));

    const auto sent = server.requestsFor (setInfoPath);
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_EQ (sent[0].fieldNames, juce::StringArray ({ "user_email", "url" }));
    EXPECT_EQ (sent[0].field ("url"), "https://ada.example.org");
    // An emptied field is left out of the request, yet the record keeps it as an empty string.
    EXPECT_EQ (sent[1].fieldNames, juce::StringArray ("user_email"));
    EXPECT_EQ (sent[2].field ("headline"), "Breaks");
    EXPECT_EQ (sharedData().userRecord["userURL"].toString(), "");
    EXPECT_EQ (sharedData().userRecord["userHeadline"].toString(), "Breaks");

    // Signed out nothing is stored or sent.
    sharedData().clearUserData();
    leave (*panel, panel->headlineEditor, "Jungle");
    // Gives a request that should not exist 200 ms to arrive before the count is compared.
    pumpMessages (200);
    EXPECT_EQ (server.requestsFor (setInfoPath).size(), 3u);
    EXPECT_FALSE (sharedData().userRecord.hasProperty ("userHeadline"));
}

TEST_F (UserProfileLayoutTest, TheProfileAnswerFillsTheRecordWhileSignedInOnly)
{
    signInAs (21);
    auto panel = makePanel();

    panel->serviceClient.storeResponse (at ("registration/get_user_info/"), R"({"user_name": "ada", "userHeadline": "Jungle", "password": "x"})");
    // The synchronous message makes the panel handle the stored answer before the call returns, so
    // no pumping is needed here.
    panel->serviceClient.sendSynchronousChangeMessage();

    EXPECT_EQ (sharedData().userRecord["user_name"].toString(), "ada");
    EXPECT_EQ (panel->headlineEditor.getText(), "Jungle");
    EXPECT_FALSE (sharedData().userRecord.hasProperty ("password"));

    // A kept answer must not sign the user in again after a logout.
    panel->loginButton.triggerClick();
    pumpMessages (50);
    ASSERT_EQ (sharedData().getUserId(), -1);
    panel->serviceClient.storeResponse (at ("registration/get_user_info/"), R"({"id": 21, "user_name": "ada"})");
    panel->serviceClient.sendSynchronousChangeMessage();
    EXPECT_EQ (sharedData().getUserId(), -1);
}
