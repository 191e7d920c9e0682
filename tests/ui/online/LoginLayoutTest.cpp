/*
 * Drives the login and sign-up form against a test server and checks what it sends, stores,
 * announces and draws. The form takes its mode from the stored e-mail address when it is built, so
 * a test fills the user record before calling makeForm. A submit that passes the checks leads to a
 * register or login request and, if that signs somebody in, to a profile request. Results arrive
 * through the message loop, so tests pump messages before they read the user record, the notices
 * and the change count.
 */
#include "AccountFixture.h"

#include "base/style/StyleSheet.h"
#include "ui/online/LoginLayout.h"
#include "support/DrawnTextCheck.h"
#include "support/UserInput.h"

namespace
{
    class LoginLayoutTest  : public AccountTest
    {
    protected:
        // Builds a form in the mode the user record calls for at that moment and listens for its
        // changes. The counter is a fixture member and the forms are locals of the tests, so a
        // form is gone before the counter it notifies.
        std::unique_ptr<LoginLayout> makeForm()
        {
            auto form = std::make_unique<LoginLayout>();
            form->setBounds (0, 0, 200, 322);
            form->addChangeListener (&changes);
            return form;
        }

        // The synchronous notification runs the label's listeners before setText returns, so the
        // form has already reacted, for example by restoring a placeholder, when the next line
        // reads it.
        static void type (juce::Label& field, const juce::String& text)
        {
            field.setText (text, juce::sendNotificationSync);
        }

        ChangeCounter changes;
    };
}

TEST_F (LoginLayoutTest, TheStoredAddressChoosesTheMode)
{
    {
        // With no address in the record the form opens for sign-up, each field holding its
        // placeholder as ordinary text.
        auto form = makeForm();
        EXPECT_TRUE (form->isSignUpMode());
        EXPECT_EQ (form->emailField.getText(), "email");
        EXPECT_EQ (form->userNameField.getText(), "username");
        EXPECT_EQ (form->submitButton.getButtonText(), "Register");
        EXPECT_TRUE (form->confirmField.isVisible());
    }

    // The stored address of a user who is not signed in counts like a missing one.
    sharedData().userRecord.setProperty ("email", MySharedData::notSignedInAddress, nullptr);
    EXPECT_TRUE (makeForm()->isSignUpMode());

    sharedData().userRecord.setProperty ("email", "dj@example.org", nullptr);
    auto form = makeForm();
    EXPECT_FALSE (form->isSignUpMode());
    EXPECT_EQ (form->userNameField.getText(), "dj@example.org");
    EXPECT_EQ (form->submitButton.getButtonText(), "Login");
    EXPECT_FALSE (form->confirmField.isVisible());
    EXPECT_FALSE (form->emailField.isVisible());

    // The rows stay put in either mode.
    EXPECT_EQ (form->passwordField.getBounds(), juce::Rectangle<int> (0, 90, 200, 20));
    // The e-mail and confirmation fields are hidden in this mode, yet the password stays at y 90
    // and the button at y 150 and do not move up.
    EXPECT_EQ (form->submitButton.getBounds(), juce::Rectangle<int> (0, 150, 200, 20));

    // An emptied field takes its placeholder back.
    type (form->passwordField, "");
    EXPECT_EQ (form->passwordField.getText(), "password");
}

TEST_F (LoginLayoutTest, SignUpChecksRunInOrderAndSendNothingOnFailure)
{
    // An empty problem means that the input passes.
    struct Case { const char* email; const char* userName; const char* password; const char* confirmation; const char* problem; };

    // The checks go e-mail, user name, passwords, and the first failure is the one reported.
    // "dj.example@org" passes as an address, having both an @ and a dot, so that row stops at the
    // hyphen in "dj-x". Both untouched password placeholders differ from each other and so fail as
    // a mismatch, while the user name "username" is accepted.
    const Case cases[] = {
        { "email", "dj", "a", "a", "Invalid Email" },
        { "dj@exampleorg", "dj", "a", "a", "Invalid Email" },
        { "dj @example.org", "dj", "a", "a", "Invalid Email" },
        { "dj.example@org", "dj-x", "a", "a", "User Name Invalid" },
        { "dj@example.org", "d j", "a", "a", "User Name Invalid" },
        { "dj@example.org", "d\xc3\xa9j", "a", "a", "User Name Invalid" },
        { "dj@example.org", "username or email", "a", "a", "User Name Invalid" },
        { "dj@example.org", "dj_7", "Secret", "secret", "Passwords Don't Match" },
        { "dj@example.org", "username", "password", "password (confirm)", "Passwords Don't Match" },
        { "dj@example.org", "username", "same", "same", "" },
    };

    // The bytes c3 a9 are one accented letter in UTF-8. fromUTF8 decodes them as such, where the
    // plain String constructor expects ASCII.
    for (const auto& c : cases)
        EXPECT_EQ (LoginLayout::checkSignUp (juce::String::fromUTF8 (c.email), juce::String::fromUTF8 (c.userName),
                                             c.password, c.confirmation), c.problem) << c.email << " " << c.userName;

    auto form = makeForm();
    // This address has an @ but no dot, so the submit stops at the first check, whatever the other
    // fields hold.
    type (form->emailField, "dj@example");
    // triggerClick only posts the click; the handler runs while messages are pumped below.
    form->submitButton.triggerClick();
    pumpMessages (50);

    EXPECT_EQ (noticesSoFar(), juce::StringArray ("Invalid Email"));
    EXPECT_TRUE (nothingSentWithin (200));
    EXPECT_EQ (changes.count, 0);
}

TEST_F (LoginLayoutTest, ASignUpStoresTheAnswerAndTheProfileButNeverThePassword)
{
    // The answer repeats the password on purpose, so the checks at the end show that it is dropped
    // when the answer is merged into the record.
    server.setAnswer ("/customer/register/", R"({"id": 12, "email": "dj@example.org", "password": "mypassword1"})");
    // The empty name is what makes the form send the typed one back to the server.
    server.setAnswer (infoPath, R"({"userId": 12, "name": "", "headline": "Breaks"})");
    server.setAnswer (setInfoPath, "{}");

    auto form = makeForm();
    type (form->emailField, "dj@example.org");
    type (form->userNameField, "dj_12");
    type (form->passwordField, "mypassword1");
    type (form->confirmField, "mypassword1");
    form->submitButton.triggerClick();
    // This is the last of the three requests, after the sign-up and the profile, so waiting for it
    // covers the other two.
    ASSERT_TRUE (server.waitForRequests (setInfoPath, 1));

    const auto signUp = server.requestsFor ("/customer/register/");
    ASSERT_EQ (signUp.size(), 1u);
    // The confirmation is compared locally and is not among the fields sent.
    EXPECT_EQ (signUp[0].fieldNames, juce::StringArray ({ "email", "password", "user_name" }));
    EXPECT_EQ (signUp[0].field ("user_name"), "dj_12");

    EXPECT_EQ (server.requestsFor (infoPath)[0].field ("user_email"), "dj@example.org");
    EXPECT_EQ (noticesSoFar(), juce::StringArray ("Success!!"));
    EXPECT_EQ (sharedData().getUserId(), 12);
    EXPECT_EQ (sharedData().userRecord["headline"].toString(), "Breaks");

    // The profile had no name: the typed one is filled in and sent.
    const auto setInfo = server.requestsFor (setInfoPath);
    ASSERT_EQ (setInfo.size(), 1u);
    EXPECT_EQ (setInfo[0].field ("user_email"), "dj@example.org");
    EXPECT_EQ (setInfo[0].field ("name"), "dj_12");

    ASSERT_TRUE (pumpMessagesUntil ([this] { return changes.count > 0; }));
    // One change has been counted by now; pumping on would let a second one show before the count
    // is checked.
    pumpMessages (50);
    EXPECT_EQ (changes.count, 1);

    // Neither the record nor its file holds the password.
    EXPECT_FALSE (sharedData().userRecord.hasProperty ("password"));
    // Saving here makes sure that the file read next holds the current record.
    sharedData().saveUserRecord();
    juce::MemoryBlock saved;
    ASSERT_TRUE (MySharedData::getUserRecordFile().loadFileAsData (saved));
    EXPECT_FALSE (saved.toString().contains ("mypassword1"));
}

// The login's answers arrive after the submit returned: the record is merged, the named
// profile is not sent back, and the form takes a submit again.
TEST_F (LoginLayoutTest, ALoginSignsInWhenItsAnswersArrive)
{
    server.setAnswer ("/customer/login/", R"({"id": 12, "email": "dj@example.org"})");
    server.setAnswer (infoPath, R"({"userId": 12, "name": "dj", "headline": "Breaks"})");

    auto form = makeForm();
    // No address is stored, so the form opened for sign-up and has to be switched to login first.
    form->buttonClicked (&form->loginTab);
    type (form->userNameField, "dj@example.org");
    type (form->passwordField, "mypassword1");
    // The handler is called directly so that the state can be read before any message is pumped,
    // while the answer cannot yet have been handled.
    form->buttonClicked (&form->submitButton);
    EXPECT_TRUE (form->isRequestUnderWay());

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! form->isRequestUnderWay(); }));
    EXPECT_EQ (noticesSoFar(), juce::StringArray ("Success!!"));
    EXPECT_EQ (sharedData().getUserId(), 12);
    EXPECT_EQ (sharedData().userRecord["headline"].toString(), "Breaks");
    EXPECT_EQ (server.requestsFor (infoPath).at (0).field ("user_email"), "dj@example.org");

    // The extra time would let a second change or a profile sent back by mistake arrive before
    // both are ruled out.
    pumpMessages (200);
    EXPECT_EQ (changes.count, 1);
    EXPECT_TRUE (server.requestsFor (setInfoPath).empty()) << "the profile had a name";
}

TEST_F (LoginLayoutTest, AnswersThatSignNobodyInStoreAndAnnounceNothing)
{
    struct Case { const char* answer; const char* notice; };

    const Case cases[] = {
        { R"({"error_message": "Wrong Password"})", "Wrong Password" },
        { "not json at all", "Network Error" },
        { "", "Network Error" },
    };

    for (const auto& c : cases)
    {
        // The record is filled anew for each case, because the login before has emptied it. The
        // address also puts the form into login mode and fills in the user name, so only the
        // password is typed.
        sharedData().userRecord.setProperty ("email", "old@example.org", nullptr);
        sharedData().userRecord.setProperty ("balance", 3, nullptr);
        { const juce::ScopedLock sl (noticeLock); notices.clear(); }
        server.setAnswer ("/customer/login/", c.answer);

        auto form = makeForm();
        type (form->passwordField, "mypassword1");
        form->submitButton.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! noticesSoFar().isEmpty(); }));
        // The notice has come; a further notice or a change message would turn up during this
        // pause.
        pumpMessages (50);

        EXPECT_EQ (noticesSoFar(), juce::StringArray (c.notice)) << c.answer;
        EXPECT_EQ (sharedData().userRecord.getNumProperties(), 0) << "a login empties the record first";
        // The counter is shared by the three forms of this loop and never reset, so zero holds for
        // all the cases so far.
        EXPECT_EQ (changes.count, 0);
    }

    const auto logins = server.requestsFor ("/customer/login/");
    ASSERT_EQ (logins.size(), 3u);
    // The address comes from the form's prefilled field and is sent even though the login empties
    // the record.
    EXPECT_EQ (logins[0].field ("email"), "old@example.org");
    EXPECT_EQ (logins[0].field ("password"), "mypassword1");
    EXPECT_TRUE (server.requestsFor (infoPath).empty());
}

TEST_F (LoginLayoutTest, PasswordsAreDrawnAndEditedMasked)
{
    // Masking goes by the label's name and its text. A text equal to that label's own placeholder
    // is shown as words, which is why "password" and "password (confirm)" are readable, and a
    // label without a name is not masked.
    EXPECT_TRUE (StyleSheet::masksLabelText ("password", "mypassword1"));
    EXPECT_TRUE (StyleSheet::masksLabelText ("password2", "secret"));
    EXPECT_FALSE (StyleSheet::masksLabelText ("password", "password"));
    EXPECT_FALSE (StyleSheet::masksLabelText ("password2", "password (confirm)"));
    EXPECT_FALSE (StyleSheet::masksLabelText ("", "mypassword1"));

    auto form = makeForm();

    for (auto* field : { &form->passwordField, &form->confirmField })
    {
        // The editor exists only while the field is being edited, so it has to be opened before
        // its password character can be read.
        field->showEditor();
        ASSERT_NE (field->getCurrentTextEditor(), nullptr);
        EXPECT_EQ (field->getCurrentTextEditor()->getPasswordCharacter(), (juce::juce_wchar) '*');
        // True discards what the editor holds, so the label keeps its text.
        field->hideEditor (true);
    }

    form->userNameField.showEditor();
    ASSERT_NE (form->userNameField.getCurrentTextEditor(), nullptr);
    // A password character of 0 means that the editor shows the text as typed.
    EXPECT_EQ (form->userNameField.getCurrentTextEditor()->getPasswordCharacter(), (juce::juce_wchar) 0);
}

TEST_F (LoginLayoutTest, AccessibilityClientsReadTypedPasswordsMaskedAndProtected)
{
    auto form = makeForm();

    for (auto* field : { &form->passwordField, &form->confirmField })
    {
        // The text has seven characters and the mask seven asterisks: the length is kept, the
        // characters are not.
        type (*field, "s3cret!");

        // The handler the framework asks the field for once a client looks at the window.
        const auto handler = field->createAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getTitle(), "*******");
        ASSERT_NE (handler->getValueInterface(), nullptr);
        EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), "*******");
        // Read-only also keeps a client from setting the password through the value interface.
        EXPECT_TRUE (handler->getValueInterface()->isReadOnly());

        auto* text = handler->getTextInterface();
        ASSERT_NE (text, nullptr);
        EXPECT_TRUE (text->isDisplayingProtectedText());
        EXPECT_EQ (text->getAllText(), "*******");

        // Nothing a client reads holds the password.
        for (const auto& read : { handler->getTitle(), handler->getDescription(), handler->getHelp(),
                                  handler->getValueInterface()->getCurrentValueAsString(), text->getAllText() })
            EXPECT_FALSE (read.contains ("s3cret")) << read;
    }

    // A placeholder is reported as it is drawn.
    type (form->confirmField, "");
    EXPECT_EQ (form->confirmField.createAccessibilityHandler()->getTitle(), "password (confirm)");
}

TEST_F (LoginLayoutTest, SwitchingToSignUpShowsItsPlaceholdersAndDropsTheTypedPassword)
{
    sharedData().userRecord.setProperty ("email", "dj@example.org", nullptr);
    auto form = makeForm();
    // The tabs are clicked through UserInput in this test, so the form is first shown in a window.
    ASSERT_TRUE (UserInput::showInWindow (*form, { 100, 100, 200, 322 }));
    ASSERT_FALSE (form->isSignUpMode());
    type (form->passwordField, "secret-for-login");

    UserInput::click (form->signUpTab);
    ASSERT_TRUE (form->isSignUpMode());

    // Naming the element type lets fields of different Label classes share one list, which a bare
    // braced list could not deduce.
    for (auto* field : std::initializer_list<juce::Label*> { &form->userNameField, &form->passwordField, &form->confirmField })
    {
        // Adds the field's text to a failure message, which tells the three fields apart.
        SCOPED_TRACE (field->getText());
        EXPECT_LT (field->findColour (juce::Label::textColourId).getAlpha(), 255) << "a placeholder, drawn dimmed";
        EXPECT_TRUE (field->getFont().isItalic());
    }

    EXPECT_EQ (form->userNameField.getText(), "username");
    EXPECT_EQ (form->passwordField.getText(), "password") << "the login's password is not carried over";
    EXPECT_EQ (form->confirmField.getText(), "password (confirm)");

    EXPECT_GT (expectEveryDrawnTextReadable (*form, "the sign-up form"), 5);
    UserInput::saveScreenshot (*form, "login-switched-to-sign-up");

    // And back: the login starts from its own placeholders too.
    type (form->passwordField, "secret-for-sign-up");
    UserInput::click (form->loginTab);
    EXPECT_EQ (form->passwordField.getText(), "password");
    // The address is back although sign-up had replaced it with the placeholder "username".
    EXPECT_EQ (form->userNameField.getText(), "dj@example.org");
    EXPECT_EQ (form->userNameField.findColour (juce::Label::textColourId).getAlpha(), 255) << "a real address, drawn plainly";
}
