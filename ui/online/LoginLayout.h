#pragma once

#include "appdata/MySharedData.h"
#include "service/API_Adaptor.h"
#include "ui/online/PasswordField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/**
    The sign-up and login form of the account window.

    Two tabs switch between signing up (e-mail, user name, password twice, "Register") and
    logging in (user name or e-mail, password, "Login"). Each field shows a placeholder while it
    holds nothing; the two password fields are drawn and edited masked. A submit checks the
    sign-up fields locally and sends them in the background; when the answer comes it is merged
    into the user record and the user's profile is fetched and stored the same way. While a
    submit is under way the submit button is disabled; an answer for a form that has gone is
    dropped with the form's service client. The typed password never reaches the record.

    A change message goes out for each answer that signed somebody in. Message thread only.
*/
class LoginLayout  : public juce::Component,
                     public juce::ChangeBroadcaster,
                     public juce::Button::Listener,
                     public juce::Label::Listener
{
public:
    LoginLayout();
    ~LoginLayout() override;

    /** Applies the tabs' mode to the fields, their looks and the submit button. */
    void updateMode();

    /** Gives fields that hold their placeholder word the placeholder look. */
    void updateFieldStyles();

    /** Shows a message about a field the user must correct. */
    void showError (const juce::String& message);

    /** True from a submit until its last answer came. */
    bool isRequestUnderWay() const noexcept                 { return ! submitButton.isEnabled(); }

    /** True in sign-up mode. */
    bool isSignUpMode() const noexcept                      { return signUpTab.getToggleState(); }

    /** The sign-up checks, in order; the first failing one's message, or an empty text. */
    static juce::String checkSignUp (const juce::String& email, const juce::String& userName,
                                     const juce::String& password, const juce::String& confirmation);

    void resized() override;
    void visibilityChanged() override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;

    juce::Label emailField, userNameField;
    PasswordField passwordField { "password" }, confirmField { "password2" };
    juce::TextButton signUpTab { "Sign Up" }, loginTab { "Login" }, submitButton { "Login" };

    /** The service client the form's requests go through. */
    API_Adaptor serviceClient;

    /** Height and vertical step of the fields. */
    static constexpr int rowHeight = 20, rowStep = 30;

private:
    /** Selects a tab's mode; the password fields start again from their placeholders. */
    void switchMode (juce::Button& tab);

    /** The four fields, top to bottom. */
    std::array<juce::Label*, 4> fields() noexcept;

    void submit();
    void setRequestUnderWay (bool underWay);
    void takeAnswer (const juce::ValueTree& answer);
    void takeUserInfo (juce::ValueTree info);
    juce::String storedEmail() const;

    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoginLayout)
};
