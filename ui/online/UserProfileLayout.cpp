/*
 * Keeps the account panel in step with the shared user record. Profile answers are merged into
 * that record instead of going straight to the panel; the record's listener then runs
 * refreshLoginState, which sets name, picture, button and layout. Edits leave through
 * textEditorFocusLost, and a logout clears the record and tells the panel's own listeners. Nearly
 * every step first asks isSignedIn, because answers and focus changes can still come after a
 * logout.
 */
#include "ui/online/UserProfileLayout.h"

#include "base/style/StyleSheet.h"
#include "service/ServiceSession.h"
#include "ui/online/ProfileEdit.h"

namespace
{
    const juce::String profilePath ("registration/get_user_info/");

    // The client keeps at least this many answers before the panel purges the stale ones.
    constexpr int responsesBeforePurge = 10;

    constexpr int pictureX = 10, pictureY = 20, rowHeight = 20, sideMargin = 10;
    constexpr int captionInset = 10, captionWidth = 100, nameInset = 110, nameRightInset = 130;
    constexpr int editorRowStep = 30;
    constexpr juce::uint8 placeholderAlpha = 128;

    // The bars take the raised colour turned a little and darkened.
    constexpr float barHueTurn = 0.1f, barBrightness = 0.8f;
}

UserProfileLayout::UserProfileLayout()
    : userData (sharedData->userRecord)
{
    // userData is a handle to the shared record, not a copy, so a property set anywhere in the
    // program is reported here. It is initialised from sharedData, which must therefore stay
    // declared before it.
    userData.addListener (this);

    loginButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    loginButton.addListener (this);
    addAndMakeVisible (loginButton);

    addAndMakeVisible (imageBox);
    // The picture box took the signed-in id in its own constructor, so the setUserId below finds
    // the same id and returns early. The stored picture therefore stays visible until the service
    // delivers one; a differing id would grey it out.
    imageBox.loadImageFromFile();
    imageBox.setUserId (sharedData->getUserId());

    // Each editor is paired with its placeholder text and the record property that fills it.
    const std::pair<juce::TextEditor*, std::pair<const char*, const char*>> editors[] = {
        { &nameEditor, { "Your Name", "name" } },
        { &headlineEditor, { "Your headline!", "headline" } },
        { &websiteEditor, { "Your Website!", "url" } }
    };

    const auto placeholderColour = findColour (StyleSheet::schemeTextId).withAlpha (placeholderAlpha);

    for (const auto& [editor, texts] : editors)
    {
        addAndMakeVisible (editor);
        editor->setTextToShowWhenEmpty (texts.first, placeholderColour);
        editor->setText (userData[texts.second].toString(), false);
        editor->addListener (this);
    }

    setRepaintsOnMouseActivity (true);
    toFront (false);

    serviceClient.addChangeListener (this);
    serviceClient.requestUserInfoById (sharedData->getUserId());
    // Comes last because it lays out the children. A new panel has height 0, so resized raises it
    // to 200 and is called again by setSize.
    refreshLoginState();
}

UserProfileLayout::~UserProfileLayout()
{
    // Both sources are members that are still alive here, and neither may call a panel whose parts
    // are being destroyed.
    serviceClient.removeChangeListener (this);
    userData.removeListener (this);
}

bool UserProfileLayout::isSignedIn() const
{
    return sharedData->getUserId() != -1;
}

// Runs for each property change of the record, also in the middle of a merge, so it must be cheap
// to repeat: setUserId ignores an unchanged id, and the name is set without a notification.
void UserProfileLayout::refreshLoginState()
{
    const auto signedIn = isSignedIn();

    nameEditor.setEnabled (signedIn);
    nameEditor.setText (signedIn ? sharedData->getUserName() : juce::String(), false);
    imageBox.setUserId (signedIn ? sharedData->getUserId() : -1);
    loginButton.setButtonText (signedIn ? "Logout" : "Login");

    resized();
    repaint();
}

//==============================================================================
juce::Rectangle<int> UserProfileLayout::nameBar() const
{
    const auto right = imageBox.getRight();
    return { right + sideMargin, imageBox.getY(), getWidth() - right - 2 * sideMargin, rowHeight };
}

void UserProfileLayout::resized()
{
    // setSize calls resized again with the new height, which passes this test, so the layout is
    // done once by the inner call.
    if (getHeight() < minimumHeight)
    {
        setSize (getWidth(), minimumHeight);
        return;
    }

    // Signed out, the children keep the bounds they had.
    if (! isSignedIn())
        return;

    // Width 400 gives a picture of 100 x 100 at (10, 20), whose right edge is 110 and bottom 120.
    // The button is then at (266, 100) with width 123, and the name editor at (220, 22) with width
    // 160, clear of the "Username" caption.
    const auto w = getWidth(), side = (int) (w * 0.25);
    imageBox.setVisible (true);
    nameEditor.setVisible (true);
    imageBox.setBounds (pictureX, pictureY, side, side);
    loginButton.setBounds (2 * w / 3, imageBox.getBottom() - rowHeight, w / 3 - sideMargin, rowHeight);

    const auto right = imageBox.getRight(), top = imageBox.getY();
    nameEditor.setBounds (right + nameInset, top + 2, w - right - nameRightInset, rowHeight - 4);

    // Headline and address, one row each below the name, left of the button.
    const auto bar = nameBar();
    // At width 400 the bar starts at x = 120 and the rows end at 256, ten pixels before the
    // button, with headline at y = 50 and address at y = 80.
    const auto rows = bar.withRight (loginButton.getX() - sideMargin);
    headlineEditor.setBounds (rows.translated (0, editorRowStep));
    websiteEditor.setBounds (rows.translated (0, 2 * editorRowStep));
}

void UserProfileLayout::paint (juce::Graphics& g)
{
    updateShiftedColours();

    // A hue turn of 0.1 is a tenth of the colour circle, 36 degrees. A brightness of 0.5 then
    // becomes 0.4.
    const auto raised = findColour (StyleSheet::schemeRaisedId).withRotatedHue (barHueTurn);
    g.setColour (raised.withBrightness (juce::jmin (1.0f, raised.getBrightness() * barBrightness)));

    const auto bar = nameBar();
    g.fillRect (bar);
    g.fillRect (getWidth() / 2, bar.getY(), getWidth() / 2 - sideMargin, rowHeight);

    g.setColour (findColour (StyleSheet::schemeTextId));
    g.drawText ("Username", bar.getX() + captionInset, bar.getY(), captionWidth, rowHeight, juce::Justification::centredLeft, true);
}

//==============================================================================
void UserProfileLayout::textEditorFocusLost (juce::TextEditor& editor)
{
    // Headline and address editors stay enabled when signed out, so this test is what keeps their
    // text from being stored and sent.
    if (isSignedIn())
        ProfileEdit::apply (editor, *sharedData, serviceClient);
}

void UserProfileLayout::buttonClicked (juce::Button* button)
{
    if (button != &loginButton || ! isSignedIn())
        return;

    // Property changes made by the clearing reach refreshLoginState through the record's listener,
    // so no refresh is called here. The change message is delivered later, when the record has
    // already been cleared.
    sharedData->clearUserData();
    sendChangeMessage();
}

void UserProfileLayout::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (serviceClient.getNumResponses() >= responsesBeforePurge)
        serviceClient.purgeOldResponses();

    const auto responses = serviceClient.snapshotResponses();
    const auto profileAddress = ServiceSession::serviceUrl (profilePath).toString (false);

    // An answer still kept after a logout must not sign the user in again.
    for (int i = responses.size(); --i >= 0 && isSignedIn();)
    {
        const auto& response = responses.getReference (i);

        if (response.request.toString (false) != profileAddress)
            continue;

        // Only the properties are wanted. The children are removed from a copy, since a ValueTree
        // shares its data and the client's kept answer would lose them too.
        auto fields = response.tree.createCopy();
        fields.removeAllChildren (nullptr);
        // Properties that change here call refreshLoginState at once, before the next line runs.
        sharedData->mergeIntoUserRecord (fields);
        nameEditor.setText (userData["user_name"].toString(), false);
        headlineEditor.setText (userData["userHeadline"].toString(), false);
    }

    resized();
    repaint();
}
