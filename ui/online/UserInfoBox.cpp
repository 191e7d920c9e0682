/*
 * Shows a user's profile in three text editors and a nested picture box, which fetches its picture
 * through a client of its own. A request leaves through requestUserInfo, its answer comes back as
 * a change message, and changeListenerCallback passes the tree to setUser, which fills the
 * editors. Whether the profile belongs to the signed-in user decides what can be edited and sent
 * when an editor loses focus.
 */
#include "ui/online/UserInfoBox.h"

#include "base/style/StyleSheet.h"
#include "service/ServiceSession.h"
#include "ui/online/ProfileEdit.h"

namespace
{
    const juce::String profilePath ("registration/get_user_info/");

    // The client keeps at least this many answers before the box purges the stale ones.
    constexpr int responsesBeforePurge = 10;

    constexpr int fieldHeight = 20, fieldStep = 25, gap = 4;

    // Only a missing field becomes "-". One that exists but is empty stays empty, and
    // updateEditability treats the two differently.
    juce::String shownValue (const juce::ValueTree& tree, const char* field)
    {
        return tree.hasProperty (field) ? tree[field].toString() : juce::String ("-");
    }
}

UserInfoBox::UserInfoBox()
{
    imageBox.setUserId (-1);
    addAndMakeVisible (imageBox);

    for (auto* editor : { &nameEditor, &headlineEditor, &websiteEditor })
    {
        editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
        editor->addListener (this);
        addAndMakeVisible (editor);
    }

    setAlwaysOnTop (true);
    // Repainting when the mouse enters or leaves lets paint bring the shifted colours up to date.
    setRepaintsOnMouseActivity (true);
    toFront (false);
    serviceClient.addChangeListener (this);
    // No profile is set yet, so this disables the editors and hides headline and address, whose
    // texts are still empty.
    updateEditability();
}

UserInfoBox::~UserInfoBox()
{
    serviceClient.removeChangeListener (this);
}

void UserInfoBox::setUser (const juce::ValueTree& userRecord)
{
    // A ValueTree is a handle to shared data, so this keeps the caller's tree, not a copy of it.
    user = userRecord;

    // The false keeps the editors from reporting these texts as changes made by the user.
    nameEditor.setText (user.hasProperty ("label_name") ? user["label_name"].toString() : shownValue (user, "name"), false);
    headlineEditor.setText (shownValue (user, "headline"), false);
    websiteEditor.setText (shownValue (user, "url"), false);

    imageBox.setUserId ((int) user.getProperty ("id", -1));
    // Has to follow the texts, since visibility depends on whether they are empty.
    updateEditability();
    repaint();
}

void UserInfoBox::requestUserInfo (int userId)
{
    serviceClient.requestUserInfoById (userId);
}

bool UserInfoBox::showsOwnProfile() const
{
    const auto signedIn = sharedData->getUserId();
    // The test for -1 is needed because a profile without "userId" also reads as -1 and would
    // otherwise count as one's own when nobody is signed in.
    return signedIn != -1 && (int) user.getProperty ("userId", -1) == signedIn;
}

void UserInfoBox::updateEditability()
{
    const auto own = showsOwnProfile();

    for (auto* editor : { &nameEditor, &headlineEditor, &websiteEditor })
        editor->setEnabled (own);

    // On another user's profile an empty headline is hidden, but a missing one shows, because its
    // "-" is not empty.
    headlineEditor.setVisible (own || headlineEditor.getText().isNotEmpty());
    websiteEditor.setVisible (own || websiteEditor.getText().isNotEmpty());
}

void UserInfoBox::textEditorFocusLost (juce::TextEditor& editor)
{
    // Edits leave the box only for the own profile, whose editors alone are enabled.
    if (! showsOwnProfile())
        return;

    ProfileEdit::apply (editor, *sharedData, serviceClient);
}

void UserInfoBox::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &serviceClient)
    {
        repaint();
        return;
    }

    if (serviceClient.getNumResponses() >= responsesBeforePurge)
        serviceClient.purgeOldResponses();

    const auto response = serviceClient.getResponse (ServiceSession::serviceUrl (profilePath));

    // A receivedAt of 0 is taken as no profile answer, so a change about some other request leaves
    // the shown profile alone.
    if (response.receivedAt != 0)
        setUser (response.tree);
}

void UserInfoBox::resized()
{
    const auto w = getWidth(), h = getHeight();

    // The low layout has room for picture and name only: 300 x 60 gives a picture of 60 x 60 and a
    // name at (64, 4) of 232 x 52. The other two editors keep their bounds.
    if (h < tallHeight)
    {
        imageBox.setBounds (0, 0, h, h);
        const auto right = imageBox.getRight();
        nameEditor.setBounds (right + gap, gap, w - right - 2 * gap, h - 2 * gap);
        return;
    }

    // At 300 x 100 the picture is 92 x 92 at (4, 4), and the rows start at x = 100 with width 195
    // and y = 4, 29 and 54.
    imageBox.setBounds (gap, gap, h - 2 * gap, h - 2 * gap);
    const auto right = imageBox.getRight(), top = imageBox.getY(), width = w - right - 9;
    nameEditor.setBounds (right + gap, top, width, fieldHeight);
    headlineEditor.setBounds (right + gap, top + fieldStep, width, fieldHeight);
    websiteEditor.setBounds (right + gap, top + 2 * fieldStep, width, fieldHeight);

    // Only `updateEditability` shows the address again.
    websiteEditor.setVisible (false);
}

void UserInfoBox::paint (juce::Graphics& g)
{
    updateShiftedColours();
    g.fillAll (findColour (StyleSheet::schemePanelId));
}
