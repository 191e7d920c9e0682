/*
 * Takes the account form from typed text to a stored user record. A tab press runs through
 * switchMode to updateMode, which sets visibility, texts and looks. A submit sends one request,
 * whose answer reaches takeAnswer, and after a success a second one for the profile, which ends in
 * takeUserInfo. Placeholders are ordinary label text, not a separate state, so code that reads a
 * field can meet them.
 */
#include "ui/online/LoginLayout.h"

#include "base/style/StyleSheet.h"
#include "service/ServiceSession.h"

namespace
{
    const juce::String emailPlaceholder ("email"), userNamePlaceholder ("username or email"),
                       signUpUserName ("username"), passwordPlaceholder ("password"),
                       confirmPlaceholder ("password (confirm)");

    const juce::String userNameCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");

    // The tabs and the submit button share the form's purple.
    const juce::Colour buttonColour (0xff800080);

    constexpr float fieldPoints = 12.0f;
    constexpr juce::uint8 placeholderAlpha = 128;

    struct FieldText
    {
        juce::Label& field;
        const juce::String& placeholder;
        const char* marker;
    };
}

LoginLayout::LoginLayout()
{
    const auto email = storedEmail();
    const auto shownEmail = email.isEmpty() ? emailPlaceholder : email;
    const auto text = findColour (StyleSheet::schemeTextId);

    for (auto* field : fields())
    {
        field->setColour (juce::TextEditor::textColourId, text);
        field->setColour (juce::Label::outlineColourId, text);
        field->setEditable (true, false, false);
        field->addListener (this);
        addAndMakeVisible (field);
    }

    emailField.setText (shownEmail, juce::dontSendNotification);
    userNameField.setText (userNamePlaceholder, juce::dontSendNotification);
    passwordField.setText (passwordPlaceholder, juce::dontSendNotification);
    confirmField.setText (confirmPlaceholder, juce::dontSendNotification);

    for (auto* button : { &signUpTab, &loginTab, &submitButton })
    {
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button->addListener (this);
        button->setColour (juce::TextButton::buttonColourId, buttonColour);
        addAndMakeVisible (button);
    }

    // Somebody signed in on this machine before: the form opens for logging in.
    const auto knownUser = email.isNotEmpty();
    signUpTab.setToggleState (! knownUser, juce::dontSendNotification);
    loginTab.setToggleState (knownUser, juce::dontSendNotification);

    updateMode();
}

LoginLayout::~LoginLayout() = default;

// The order fixes the layout: resized hands out the rows in it, so swapping two entries swaps
// their places on screen.
std::array<juce::Label*, 4> LoginLayout::fields() noexcept
{
    return { &emailField, &userNameField, &passwordField, &confirmField };
}

juce::String LoginLayout::storedEmail() const
{
    // The address that marks nobody as signed in becomes an empty text, so callers need one test
    // for both cases.
    const auto email = sharedData->getUserEmail();
    return email == MySharedData::notSignedInAddress ? juce::String() : email;
}

//==============================================================================
void LoginLayout::updateMode()
{
    const auto signUp = sharedData->getUserId() != -1 || signUpTab.getToggleState();
    const auto email = storedEmail();

    confirmField.setVisible (signUp);
    emailField.setVisible (signUp);
    // Replaces whatever the field holds, typed text included; login mode offers the stored e-mail
    // when there is one. Code that needs the typed name must read it before calling this method,
    // as takeUserInfo does.
    userNameField.setText (signUp ? signUpUserName : (email.isEmpty() ? userNamePlaceholder : email), juce::dontSendNotification);
    submitButton.setButtonText (signUp ? "Register" : "Login");
    updateFieldStyles();
    resized();
}

void LoginLayout::switchMode (juce::Button& tab)
{
    // Comparing addresses leaves exactly one tab on. Pressing the tab that is already on comes
    // here too and also resets the password fields.
    signUpTab.setToggleState (&tab == &signUpTab, juce::dontSendNotification);
    loginTab.setToggleState (&tab == &loginTab, juce::dontSendNotification);

    // A password typed for the other form is not the one this form asks for.
    passwordField.setText (passwordPlaceholder, juce::dontSendNotification);
    confirmField.setText (confirmPlaceholder, juce::dontSendNotification);
    updateMode();
}

void LoginLayout::updateFieldStyles()
{
    const juce::Font placeholderFont (juce::Font::getDefaultSansSerifFontName(), "Italic", fieldPoints);
    const juce::Font plainFont (fieldPoints);
    const auto text = findColour (StyleSheet::schemeTextId);

    const FieldText fields[] = {
        { userNameField, userNamePlaceholder, "username" },
        { passwordField, passwordPlaceholder, "password" },
        { confirmField, confirmPlaceholder, "password" },
        { emailField, emailPlaceholder, "email" }
    };

    for (const auto& f : fields)
    {
        // A fragment is looked for, not the whole placeholder, because the user name field shows
        // "username" in one mode and "username or email" in the other, and both must match.
        const auto isPlaceholder = f.field.getText().contains (f.marker);
        f.field.setFont (isPlaceholder ? placeholderFont : plainFont);
        f.field.setColour (juce::Label::textColourId, isPlaceholder ? text.withAlpha (placeholderAlpha) : text);
    }
}

void LoginLayout::showError (const juce::String& message)
{
    ServiceSession::showNotice (message);
}

//==============================================================================
void LoginLayout::resized()
{
    if (sharedData->getUserId() != -1)
        return;

    // An odd width leaves one pixel free on the right: 301 gives two tabs of 150.
    const auto w = getWidth(), half = (int) (w * 0.5);
    signUpTab.setBounds (0, 0, half, rowHeight);
    loginTab.setBounds (half, 0, half, rowHeight);

    // Hidden fields keep their rows, so that the visible ones never move.
    auto y = rowStep;

    for (auto* field : fields())
    {
        // With a step of 30 the fields lie at y = 30, 60, 90 and 120, which puts the submit button
        // at 150.
        field->setBounds (0, y, w, rowHeight);
        y += rowStep;
    }

    submitButton.setVisible (true);
    submitButton.setBounds (0, y, w, rowHeight);
}

void LoginLayout::visibilityChanged()
{
    updateMode();
}

void LoginLayout::labelTextChanged (juce::Label* label)
{
    const std::pair<juce::Label*, const juce::String*> placeholders[] = {
        { &emailField, &emailPlaceholder }, { &userNameField, &userNamePlaceholder },
        { &passwordField, &passwordPlaceholder }, { &confirmField, &confirmPlaceholder }
    };

    // An emptied field gets its placeholder back. In sign-up mode a cleared user name thus reads
    // "username or email", which checkSignUp refuses. The text is set silently so that this
    // callback does not trigger itself.
    for (const auto& [field, placeholder] : placeholders)
        if (field == label && label->getText().isEmpty())
            label->setText (*placeholder, juce::dontSendNotification);

    updateFieldStyles();
}

void LoginLayout::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if ((label == &passwordField || label == &confirmField) && editor.getPasswordCharacter() != '*')
        editor.setPasswordCharacter ('*');
}

void LoginLayout::buttonClicked (juce::Button* button)
{
    if (button == &signUpTab || button == &loginTab)
    {
        switchMode (*button);
    }
    else if (button == &submitButton)
    {
        submit();
    }
}

//==============================================================================
juce::String LoginLayout::checkSignUp (const juce::String& email, const juce::String& userName,
                                       const juce::String& password, const juce::String& confirmation)
{
    if (email.isEmpty() || ! email.contains ("@") || ! email.contains (".") || email.contains (" "))
        return "Invalid Email";

    // retainCharacters drops whatever is not in the list, so a changed text reveals a foreign
    // character: "jo-e" becomes "joe" and is refused.
    if (userName.isEmpty() || userName == userNamePlaceholder || userName.retainCharacters (userNameCharacters) != userName)
        return "User Name Invalid";

    // Two untouched fields fail here too, as "password" differs from "password (confirm)".
    if (password != confirmation)
        return "Passwords Don't Match";

    return {};
}

void LoginLayout::submit()
{
    if (isRequestUnderWay())
        return;

    const auto onAnswer = [this] (const juce::ValueTree& answer) { takeAnswer (answer); };

    if (signUpTab.getToggleState())
    {
        const auto problem = checkSignUp (emailField.getText(), userNameField.getText(),
                                          passwordField.getText(), confirmField.getText());

        if (problem.isNotEmpty())
        {
            showError (problem);
            return;
        }

        setRequestUnderWay (true);
        serviceClient.registerUser (emailField.getText(), userNameField.getText(), passwordField.getText(), onAnswer);
        return;
    }

    // Login clears the record before asking, and a failed answer does not restore it; the sign-up
    // branch leaves the record alone until an answer is merged.
    sharedData->clearUserData();
    setRequestUnderWay (true);
    serviceClient.loginUser (userNameField.getText(), passwordField.getText(), onAnswer);
}

void LoginLayout::setRequestUnderWay (bool underWay)
{
    // The button's enabled state is the only record of a running request. isRequestUnderWay reads
    // it back, so enabling the button elsewhere would let a second submit through.
    submitButton.setEnabled (! underWay);
}

void LoginLayout::takeAnswer (const juce::ValueTree& answer)
{
    // Tested first, since an answer that carries an error has a property and would pass the
    // emptiness test below as a success.
    if (answer.hasProperty ("error_message"))
    {
        setRequestUnderWay (false);
        ServiceSession::showNotice (answer["error_message"].toString());
        return;
    }

    // No connection, or an answer that is no JSON, signs nobody in.
    if (answer.getNumProperties() == 0 && answer.getNumChildren() == 0)
    {
        setRequestUnderWay (false);
        ServiceSession::showNotice ("Network Error");
        return;
    }

    ServiceSession::showNotice ("Success!!");
    // Merged first, because the next request asks by the e-mail in the record. The submit button
    // stays disabled until takeUserInfo, and change listeners are called asynchronously, perhaps
    // before the profile has come.
    sharedData->mergeIntoUserRecord (answer);
    sendChangeMessage();

    serviceClient.requestUserInfoByEmail (sharedData->getUserEmail(),
                                          [this] (const juce::ValueTree& info) { takeUserInfo (info); });
}

void LoginLayout::takeUserInfo (juce::ValueTree info)
{
    setRequestUnderWay (false);

    // A failed profile request ends the wait but undoes nothing: what takeAnswer merged stays, and
    // its change message is already sent.
    if (! info.hasProperty ("userId"))
    {
        ServiceSession::showNotice ("Network Error");
        return;
    }

    sharedData->mergeIntoUserRecord (info);

    // A missing "name" reads as empty as well. The whole profile then goes back with the user name
    // field's text as its name.
    if (info["name"].toString().isEmpty())
    {
        info.setProperty ("name", userNameField.getText(), nullptr);
        serviceClient.setUserInfo (info);
    }

    updateMode();
    updateFieldStyles();
}
