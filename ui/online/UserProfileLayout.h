#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "service/API_Adaptor.h"
#include "ui/online/UserImageBox.h"

/**
    The account window's "MY ACCOUNT": the signed-in user's picture, name, headline and web
    address, each editable (leaving an editor stores and sends it), and the "Logout" button.

    The panel follows the user record: any change of it refreshes the panel, so a login made
    elsewhere shows here at once. "Logout" empties the record and sends a change message.
*/
class UserProfileLayout  : public ColorShiftingComponent,
                           public juce::TextEditor::Listener,
                           public juce::Button::Listener,
                           public juce::ChangeListener,
                           public juce::ValueTree::Listener,
                           public juce::ChangeBroadcaster
{
public:
    UserProfileLayout();
    ~UserProfileLayout() override;

    /** Follows the signed-in state: editors, picture, button text, then the layout. */
    void refreshLoginState();

    bool isSignedIn() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override   { refreshLoginState(); }

    API_Adaptor serviceClient;
    UserImageBox imageBox;
    juce::TextButton loginButton { "Login" };
    juce::TextEditor nameEditor { "userName" }, headlineEditor { "userHeadline" }, websiteEditor { "userURL" };

    /** The panel is never lower than this. */
    static constexpr int minimumHeight = 200;

private:
    /** The strip the name sits in, right of the picture. */
    juce::Rectangle<int> nameBar() const;

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::ValueTree userData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserProfileLayout)
};
