#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "ui/online/UserInfoBox.h"
#include "ui/widgets/VL_ComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

class InternalPlugin;

/** The form that saves a plug-in's current state as a named preset: title, pack, tags and
    comments, pre-filled from the current preset information (an empty field shows its
    placeholder word), and a "save" button that works only while a user is signed in and
    otherwise says so.

    Saving writes the preset file into the plug-in's preset folder, uploads it to the web service
    through the plug-in's service client, lists it, and hides the panel (which closes the settings
    window that holds it). Ordinary accounts always save into the pack "User"; privileged ones may
    type a pack, which must be one legal folder name.

    The panel holds the plug-in weakly: a panel that outlives its plug-in only hides when "save"
    is pressed. Message thread only.
*/
class PresetSavePanel  : public ColorShiftingComponent,
                         public juce::ChangeListener,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener,
                         public juce::DeletedAtShutdown
{
public:
    explicit PresetSavePanel (InternalPlugin* plugin);
    ~PresetSavePanel() override;

    static constexpr int panelWidth = 300;
    static constexpr int panelHeight = 420;

    /** The title's placeholder, shown while the title is empty: saving under it is refused. */
    static constexpr const char* unnamedTitle = "name";

    /** Shown beside and over "save" while nobody is signed in, the one reason it is grey. */
    static constexpr const char* signInHint = "Log in under \"My Account\" to save";

    static constexpr const char* mustNameNotice = "You must name the preset";
    static constexpr const char* unusablePackNotice = "The pack name cannot be used as a folder name";
    static constexpr const char* notSavedNotice = "The preset could not be saved";

    /** Where the notices go; by default the program's notice windows. */
    std::function<void (const juce::String&)> showNotice;

    /** True when the text can name one folder as it stands: not empty, not only dots, and
        without a separator or a character a file name cannot hold.
    */
    static bool isUsablePackName (const juce::String& text);

    VL_ComboBox packBox { "pack" };
    juce::TextEditor nameEditor { "name" }, tagsEditor { "tags" }, commentsEditor { "comments" };

    /** The signed-in user, as the preset will name its author. */
    UserInfoBox userInfoBox;
    juce::TextButton saveButton { "save" };
    juce::ToggleButton shareButton { "share online" };

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

private:
    void setUpField (juce::TextEditor& field, const juce::String& text, const juce::String& placeholder);
    void setUpPackBox();
    void save();
    juce::Rectangle<int> profileArea() const;

    juce::ValueTree presetInfo;
    juce::WeakReference<InternalPlugin> plugin;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSavePanel)
};
