#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "service/API_Adaptor.h"
#include "ui/online/UserImageBox.h"

/**
    A user's public profile: picture, name (its "label_name" when it has one), headline and web
    address, "-" where one is missing.

    The box owns its own service client: `requestUserInfo` asks the service for a profile and the
    box shows the answer by itself when it arrives. `setUser` shows a profile tree at once. When
    the profile is the signed-in user's own, the three fields can be edited: leaving one stores
    that field in the user record and sends it to the service (`ProfileEdit::apply`).
*/
class UserInfoBox  : public ColorShiftingComponent,
                     public juce::TextEditor::Listener,
                     public juce::ChangeListener
{
public:
    UserInfoBox();
    ~UserInfoBox() override;

    /** Shows the profile tree's fields and picture, then `updateEditability`. */
    void setUser (const juce::ValueTree& userRecord);

    /** Asks the service for the profile of the user with that id (nothing for 0 or less). */
    void requestUserInfo (int userId);

    /** The fields can be edited, and the headline and address show, for the own profile only. */
    void updateEditability();

    /** True when the profile shown is the signed-in user's. */
    bool showsOwnProfile() const;

    /** The profile shown. */
    const juce::ValueTree& getUser() const noexcept    { return user; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The box's own client; its owner may use it for profile requests. */
    API_Adaptor serviceClient;

    UserImageBox imageBox;
    juce::TextEditor nameEditor { "userName" }, headlineEditor { "userHeadline" }, websiteEditor { "userURL" };

    /** From this height on the box lists headline and address under the name. */
    static constexpr int tallHeight = 90;

private:
    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::ValueTree user;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserInfoBox)
};
