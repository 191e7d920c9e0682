/*
 * Runs a profile box against the fixture's test server and checks what it shows, sends and lays
 * out. An answer reaches the box later through the message loop, so a test waits for the request
 * first and then pumps messages until the profile is there. Edits go the other way: losing focus
 * writes to the shared user record and posts to setInfoPath.
 */
#include "AccountFixture.h"

#include "ui/online/UserInfoBox.h"

namespace
{
    class UserInfoBoxTest  : public AccountTest
    {
    protected:
        UserInfoBox box;
    };
}

TEST_F (UserInfoBoxTest, ARequestedProfileIsShownWhenItsAnswerArrives)
{
    server.setAnswer (infoPath, R"({"name": "Ada", "label_name": "Ada L.", "url": "https://example.org", "id": 7})");

    box.requestUserInfo (7);
    ASSERT_TRUE (server.waitForRequests (infoPath, 1));
    EXPECT_EQ (server.requestsFor (infoPath)[0].field ("user_id"), "7");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return box.getUser()["name"].toString() == "Ada"; }));

    // "label_name" goes before "name"; a missing field shows as "-".
    EXPECT_EQ (box.nameEditor.getText(), "Ada L.");
    EXPECT_EQ (box.headlineEditor.getText(), "-");
    EXPECT_EQ (box.websiteEditor.getText(), "https://example.org");
    EXPECT_EQ (box.imageBox.getUserId(), 7);

    // A tree without properties replaces the whole profile, so nothing of user 7 may remain and
    // the picture's id falls back to -1.
    box.setUser (juce::ValueTree ("user"));
    EXPECT_EQ (box.nameEditor.getText(), "-");
    EXPECT_EQ (box.imageBox.getUserId(), -1);
}

TEST_F (UserInfoBoxTest, IdsOfZeroOrLessAskForNothing)
{
    for (int id : { 0, -1, -1000 })
        box.requestUserInfo (id);

    EXPECT_TRUE (nothingSentWithin (300));
}

TEST_F (UserInfoBoxTest, OnlyTheOwnProfileCanBeEditedAndItsEditsAreSent)
{
    server.setAnswer (setInfoPath, "{}");
    const auto profile = [] (int userId) { return juce::ValueTree ("user").setProperty ("userId", userId, nullptr)
                                                                          .setProperty ("headline", "Breaks", nullptr); };

    box.setUser (profile (4));
    EXPECT_FALSE (box.nameEditor.isEnabled()) << "nobody is signed in";

    signInAs (4);
    box.setUser (profile (5));
    EXPECT_FALSE (box.headlineEditor.isEnabled());
    // The handler is called directly, so it has to refuse a foreign profile itself and cannot rely
    // on the editor being disabled.
    box.textEditorFocusLost (box.headlineEditor);
    EXPECT_TRUE (nothingSentWithin (100));

    box.setUser (profile (4));
    EXPECT_TRUE (box.showsOwnProfile());
    EXPECT_TRUE (box.headlineEditor.isEnabled());
    EXPECT_TRUE (box.websiteEditor.isVisible());

    // An emptied headline is stored empty and sends only the address.
    box.headlineEditor.setText ({}, false);
    box.textEditorFocusLost (box.headlineEditor);

    // Presence is checked apart from the text because a missing property also reads as an empty
    // string.
    EXPECT_TRUE (sharedData().userRecord.hasProperty ("userHeadline"));
    EXPECT_EQ (sharedData().userRecord["userHeadline"].toString(), "");
    ASSERT_TRUE (server.waitForRequests (setInfoPath, 1));
    const auto sent = server.requestsFor (setInfoPath);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].fieldNames, juce::StringArray ("user_email"));
}

TEST_F (UserInfoBoxTest, ALowBoxShowsOnlyThePictureAndTheName)
{
    box.setBounds (0, 0, 300, 60);
    EXPECT_EQ (box.imageBox.getBounds(), juce::Rectangle<int> (0, 0, 60, 60));
    // The picture takes a 60 px square and the name keeps 4 px around it: x is 60 + 4 = 64, the
    // width 300 - 64 - 4 = 232.
    EXPECT_EQ (box.nameEditor.getBounds(), juce::Rectangle<int> (64, 4, 232, 52));
    EXPECT_TRUE (box.headlineEditor.getBounds().isEmpty());
    EXPECT_TRUE (box.websiteEditor.getBounds().isEmpty());

    box.setBounds (0, 0, 300, 100);
    EXPECT_EQ (box.imageBox.getBounds(), juce::Rectangle<int> (4, 4, 92, 92));
    EXPECT_EQ (box.headlineEditor.getBounds(), juce::Rectangle<int> (100, 29, 195, 20));
    EXPECT_FALSE (box.websiteEditor.isVisible());
}
