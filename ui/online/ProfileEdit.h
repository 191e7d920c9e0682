#pragma once

#include "appdata/MySharedData.h"
#include "service/API_Adaptor.h"

/**
    What leaving one of the profile editors does, wherever the editor sits: its text goes into
    the user record under the record's key and the record is saved, then the text is sent to
    the service in the background under the profile's key ("name", "headline" or "url"; an empty text sends only the
    user's address). The editor is known by its name: "userName", "userHeadline" or "userURL".
*/
struct ProfileEdit
{
    const char* editorName;
    const char* recordKey;
    const char* profileKey;

    /** The edit of an editor of that name, or null for any other name. */
    static const ProfileEdit* forEditor (const juce::String& name);

    /** Stores and sends the editor's text; an editor of another name changes nothing. */
    static void apply (const juce::TextEditor& editor, MySharedData& shared, API_Adaptor& client);
};
