/*
 * Looks an editor's name up in a fixed table and writes its text first to the saved user record,
 * then to the service.
 */
#include "ui/online/ProfileEdit.h"

namespace
{
    // The two keys can differ: "userName" text is stored as "user_name" but sent as "name".
    const ProfileEdit edits[] = {
        { "userName", "user_name", "name" },
        { "userHeadline", "userHeadline", "headline" },
        { "userURL", "userURL", "url" }
    };
}

const ProfileEdit* ProfileEdit::forEditor (const juce::String& name)
{
    // The pointer returned stays valid, since the table is static.
    for (const auto& edit : edits)
        if (name == edit.editorName)
            return &edit;

    return nullptr;
}

void ProfileEdit::apply (const juce::TextEditor& editor, MySharedData& shared, API_Adaptor& client)
{
    const auto* edit = forEditor (editor.getName());

    if (edit == nullptr)
        return;

    const auto text = editor.getText();
    shared.userRecord.setProperty (edit->recordKey, text, nullptr);
    shared.saveUserRecord();

    juce::ValueTree profile ("userInfo");
    profile.setProperty (edit->profileKey, text, nullptr);
    client.setUserInfo (profile);
}
