/*
 * Fills a form from the plug-in's preset information and, on "save", writes the form back into
 * that information before asking the plug-in to store it. The constructor sets up the fields first
 * and sets the size last, which triggers the first layout; that layout also decides whether "save"
 * is enabled. save() runs as a chain of checks, each of which returns before anything has been
 * changed. Only when the written file is found on disk does it go on to the asset update, the
 * upload and the listing, and the panel then hides.
 */
#include "ui/presets/PresetSavePanel.h"

#include "base/style/StyleSheet.h"
#include "ui/widgets/DisplayWindow.h"
#include "plugin/frame/InternalPlugin.h"
#include "plugin/presets/PresetFiles.h"

namespace
{
    // The title is kept under two keys: the form reads "preset_name" first and falls back on
    // "name", while saving writes the same title to both.
    const juce::Identifier presetNameProperty ("preset_name"), nameProperty ("name"), tagsProperty ("tags"),
                           commentsProperty ("comments"), packProperty ("pack"), sharedProperty ("shared"),
                           groupProperty ("group"), productNameProperty ("product_name"),
                           productVersionProperty ("product_version");

    const juce::String userPackName ("User");

    constexpr int fieldHeight = 20;
    // With these values the title spans 30 to 50, the pack 75 to 95, the tags 120 to 140 and the
    // comments 165 to 225. The gaps of 25 leave room for the 15 pixel captions.
    constexpr int nameTop = 30, packTop = 75, tagsTop = 120, commentsTop = 165, commentsHeight = 60;
    constexpr int shareGap = 2, saveGap = 4, saveHeight = 30;

    // The signed-in user's profile sits at the bottom, inset by this much.
    constexpr int profileInset = 4, profileHeight = 100;

    constexpr float captionFontHeight = 15.0f;
    constexpr juce::uint8 captionAlpha = 168;
    constexpr int captionHeight = 15;

    // The why of a grey "save" stands this far under it, a little smaller than the captions.
    constexpr int hintGap = 4;
    constexpr float hintFontHeight = 13.0f;

    // Placeholders are drawn at half the text's opacity, as in the login form.
    constexpr juce::uint8 placeholderAlpha = 128;

    const juce::String tagsPlaceholder ("tags"), commentsPlaceholder ("comments");

    bool isOnlyDots (const juce::String& text)
    {
        // containsOnly() is also true for empty text, hence the first test. Names such as "." and
        // ".." mean the folder itself and its parent, so they cannot name a preset or a pack.
        return text.isNotEmpty() && text.containsOnly (".");
    }

    /** The title as the preset's file name; empty when nothing usable is left. */
    juce::String legalTitle (const juce::String& title)
    {
        // Illegal characters are dropped, not replaced: "Bass/Lead" becomes "BassLead". The dots
        // are tested afterwards because dropping can leave nothing else: "../.." becomes "....",
        // which yields an empty title.
        const auto legal = juce::File::createLegalFileName (title);
        return isOnlyDots (legal) ? juce::String() : legal;
    }
}

PresetSavePanel::PresetSavePanel (InternalPlugin* p)
    : plugin (p)
{
    // The "::" is needed: inside the class the plain name means this member, not the program's
    // function. An owner can assign another function after construction to receive the notices
    // itself.
    showNotice = [] (const juce::String& text) { ::showNotice (text); };
    presetInfo = plugin->getPresetInfo();
    plugin->addChangeListener (this);

    // The words "name", "tags" and "comments" are what an empty field shows, never its text:
    // a user would otherwise have to delete them, and a preset would be saved tagged "tags".
    const auto title = presetInfo[presetNameProperty].toString();
    const auto shownTitle = title.isNotEmpty() ? title : presetInfo[nameProperty].toString();
    // A stored title equal to the placeholder is shown as an empty field, since save() would
    // refuse that text anyway.
    setUpField (nameEditor, shownTitle == unnamedTitle ? juce::String() : shownTitle, unnamedTitle);
    nameEditor.addListener (this);

    setUpPackBox();

    setUpField (tagsEditor, presetInfo[tagsProperty].toString(), tagsPlaceholder);

    commentsEditor.setMultiLine (true, true);
    setUpField (commentsEditor, presetInfo[commentsProperty].toString(), commentsPlaceholder);

    saveButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    saveButton.addListener (this);
    addAndMakeVisible (saveButton);

    addAndMakeVisible (shareButton);
    shareButton.setToggleState ((bool) presetInfo.getProperty (sharedProperty, true), juce::dontSendNotification);

    userInfoBox.setUser (sharedData->userRecord);
    addAndMakeVisible (userInfoBox);

    setRepaintsOnMouseActivity (true);
    // Comes last because it calls resized(), which places the components and sets the state of
    // "save".
    setSize (panelWidth, panelHeight);
}

PresetSavePanel::~PresetSavePanel()
{
    // Without this the plug-in would keep calling a deleted panel.
    if (plugin != nullptr)
        plugin->removeChangeListener (this);
}

void PresetSavePanel::setUpField (juce::TextEditor& field, const juce::String& text, const juce::String& placeholder)
{
    field.setText (text, false);
    field.setTextToShowWhenEmpty (placeholder, findColour (StyleSheet::schemeTextId).withAlpha (placeholderAlpha));

    // Esc reaches the settings window, which closes the panel as from anywhere else in it.
    field.setEscapeAndReturnKeysConsumed (false);
    addAndMakeVisible (field);
}

void PresetSavePanel::setUpPackBox()
{
    addAndMakeVisible (packBox);

    // Item ids start at 1 because a combo box reserves 0 for "nothing selected". Packs "Bass" and
    // "Lead" get 1 and 2, and "User" follows with 3.
    for (const auto& pack : plugin->getPackNames())
        if (pack.isNotEmpty())
            packBox.addItem (pack, packBox.getNumItems() + 1);

    packBox.addItem (userPackName, packBox.getNumItems() + 1);

    if (sharedData->isPrivilegedAccount())
    {
        packBox.setEditableText (true);
        const auto current = presetInfo.getProperty (packProperty, userPackName).toString();

        // If the current pack is not in the list nothing is selected here, and save() refuses an
        // empty pack text. If a name occurs twice, the later item ends up selected.
        for (int i = 0; i < packBox.getNumItems(); ++i)
            if (packBox.getItemText (i) == current)
                packBox.setSelectedItemIndex (i, juce::sendNotificationAsync);
    }
    else
    {
        packBox.setEditableText (false);
        packBox.setEnabled (false);
        // "User" was added last, so the last index is the right one whatever packs the plug-in
        // lists.
        packBox.setSelectedItemIndex (packBox.getNumItems() - 1, juce::sendNotificationAsync);
    }
}

bool PresetSavePanel::isUsablePackName (const juce::String& text)
{
    // A pack name is refused where a title would be cleaned: it passes only if both clean-ups
    // leave it unchanged. "Pads/Soft" would become "PadsSoft", so it does not pass.
    return text.isNotEmpty() && ! isOnlyDots (text) && PresetFiles::fileNameFor (text) == text
        && juce::File::createLegalFileName (text) == text;
}

//==============================================================================
juce::Rectangle<int> PresetSavePanel::profileArea() const
{
    // In the 300 by 420 panel this is x 4, y 316, width 292, height 100. Layout and painting both
    // take it from here, so the line and "Preset by" stay with the box.
    return { profileInset, (int) (getHeight() - profileInset - profileHeight), (int) (getWidth() - 2.0 * profileInset), profileHeight };
}

void PresetSavePanel::resized()
{
    const auto w = getWidth();
    nameEditor.setBounds (0, nameTop, w, fieldHeight);
    packBox.setBounds (0, packTop, w, fieldHeight);
    tagsEditor.setBounds (0, tagsTop, w, fieldHeight);
    commentsEditor.setBounds (0, commentsTop, w, commentsHeight);

    // Sharing is always on for now: the toggle is laid out, switched on and hidden again.
    const auto b = commentsEditor.getBottom();
    // The hidden toggle lies at 227 to 247, under the "save" button at 229 to 259. Showing it
    // again means moving the button down.
    shareButton.setBounds (0, b + shareGap, w, fieldHeight);
    shareButton.setToggleState (true, juce::dontSendNotification);
    shareButton.setVisible (false);

    // A user id of -1 means nobody is signed in. The id is read at each layout, so the button
    // follows the sign-in state as of the last one.
    const auto signedIn = sharedData->getUserId() != -1;
    saveButton.setEnabled (signedIn);
    saveButton.setTooltip (signedIn ? juce::String() : juce::String (signInHint));
    saveButton.setBounds (0, b + saveGap, w, saveHeight);
    userInfoBox.setBounds (profileArea());
}

void PresetSavePanel::paint (juce::Graphics& g)
{
    updateShiftedColours();
    g.setFont (juce::Font (captionFontHeight, juce::Font::italic));
    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (captionAlpha));

    const auto caption = [&g, this] (const juce::String& text, int y)
    {
        g.drawText (text, 0, y, nameEditor.getWidth(), captionHeight, juce::Justification::centredLeft, true);
    };

    caption ("Title ", nameEditor.getY() - 17);
    caption ("Pack", packBox.getY() - captionHeight);
    caption ("Tags", tagsEditor.getY() - captionHeight);
    caption ("Comments ", commentsEditor.getY() - captionHeight);

    // A grey "save" says why beside itself.
    if (! saveButton.isEnabled())
    {
        g.setFont (juce::Font (hintFontHeight, juce::Font::italic));
        g.drawText (signInHint, 0, saveButton.getBottom() + hintGap, getWidth(), captionHeight, juce::Justification::centred, true);
    }

    const auto profile = profileArea();
    g.drawText ("Preset by ", profileInset, profile.getY() - 16, (int) (getWidth() - 2.0 * profileInset), captionHeight,
                juce::Justification::centredLeft, true);

    if (getWidth() > 0)
    {
        g.setColour (findColour (StyleSheet::schemeRaisedId));
        g.fillRect (0, profile.getY() - 1, getWidth(), 1);
    }
}

void PresetSavePanel::mouseDown (const juce::MouseEvent&)
{
    // Also takes the keyboard focus, so a click on the bare panel leaves the text field being
    // edited.
    toFront (true);
}

void PresetSavePanel::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Return does not save. Only the title field reports here.
    repaint();
}

// Only the reference is exchanged: the fields keep what the user has typed.
void PresetSavePanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A load gives the plug-in a different information tree: follow it.
    if (plugin != nullptr)
        presetInfo = plugin->getPresetInfo();
}

//==============================================================================
void PresetSavePanel::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        save();
}

void PresetSavePanel::save()
{
    if (plugin == nullptr)
    {
        setVisible (false);
        return;
    }

    const auto name = legalTitle (nameEditor.getText());

    // The raw text is compared with the placeholder, the cleaned title with empty, so both "name"
    // and "///" are refused.
    if (nameEditor.getText() == unnamedTitle || name.isEmpty())
    {
        showNotice (mustNameNotice);
        return;
    }

    // Returns without a notice and leaves the panel open, so the user can press "save" again.
    if (plugin->isBusyLoading() || plugin->isBusySaving())
        return;

    const auto pack = packBox.getText();

    if (! isUsablePackName (pack))
    {
        showNotice (unusablePackNotice);
        return;
    }

    // Set only after the last refusal, because savePreset() is what clears it: a return added
    // between here and that call would leave the flag set.
    plugin->isSavingPreset = true;

    // savePreset() takes no arguments and the upload sends this tree, so the values must be in
    // place before either runs.
    auto info = plugin->getPresetInfo();
    info.setProperty (nameProperty, name, nullptr);
    info.setProperty (presetNameProperty, name, nullptr);
    info.setProperty (tagsProperty, tagsEditor.getText(), nullptr);
    info.setProperty (groupProperty, juce::String(), nullptr);
    info.setProperty (commentsProperty, commentsEditor.getText(), nullptr);
    info.setProperty (packProperty, pack, nullptr);
    info.setProperty (productNameProperty, plugin->getName(), nullptr);
    // Always two decimals: 1.5 is stored as "1.50".
    info.setProperty (productVersionProperty, juce::String (MySharedData::getVersionNumber(), 2), nullptr);

    // The plug-in clears the saving flag on every way out of its save.
    const auto written = plugin->savePreset();
    // Built from the cleaned title, not the typed text, as folder, then pack, then file. An empty
    // file counts as a failed save below.
    const auto file = PresetFiles::childWithin (PresetFiles::childWithin (plugin->getPluginPresetFolder(), pack), name, PresetFiles::extension);

    // The plug-in's own report is not enough: the file must also exist and be readable, since the
    // upload is given its path.
    if (! written || file == juce::File() || ! file.existsAsFile() || ! file.hasReadAccess())
    {
        showNotice (notSavedNotice);
        return;
    }

    plugin->updateAsset (shareButton.getToggleState());
    plugin->serviceClient.uploadPreset (info, file.getFullPathName());
    plugin->registerPresetFile (file);
    // Hiding stays the last step because it closes the window that holds the panel; nothing here
    // should touch a member after it.
    setVisible (false);
}
