/*
 * Exercises the panel that saves the loaded preset under a title, tags, comments and a pack. A
 * save checks title and pack, writes an .fx file into the pack's folder, uploads that file and
 * closes the panel; a refusal or a failed write ends in a notice, which the fixture collects in a
 * list. The signed-in account decides whether saving is enabled and whether the pack can be
 * chosen. Uploads go to a loopback server through a static base address, so a test that sets the
 * address also resets it.
 */
#include "PresetControlsFixture.h"

#include "ui/presets/PresetSavePanel.h"
#include "ui/windows/Screen.h"
#include "ui/windows/SettingsWindow.h"
#include "service/ServiceSession.h"
#include "service/net/LoopbackServer.h"
#include "support/DrawnTextCheck.h"
#include "support/GuiTestSupport.h"
#include "support/UserInput.h"

#include <AccountSettings.h>

namespace
{
    /** Notes whether the saving flag was up while the state for the file was being built. */
    class SavingProbe  : public PresetTestProcessor
    {
    public:
        void saveExtraState (juce::ValueTree tree) override
        {
            // Once true it stays true, so a later build of the state with the flag down cannot
            // hide an earlier one with the flag up.
            savingSeen = savingSeen || isSavingPreset.load();
            PresetTestProcessor::saveExtraState (tree);
        }

        bool savingSeen = false;
    };

    const juce::String uploadPath ("/presets/upload_preset/");
}

class SavePanel  : public PresetControlsFixture
{
protected:
    void SetUp() override
    {
        signIn (5, "dj@example.com");
    }

    // Swaps the notice callback for one that adds the text to notices, so a test can compare the
    // wording. The callback captures the fixture, so the panel must not show a notice after the
    // fixture is gone.
    std::unique_ptr<PresetSavePanel> makePanel (InternalPlugin& plugin)
    {
        auto panel = std::make_unique<PresetSavePanel> (&plugin);
        panel->showNotice = [this] (const juce::String& text) { notices.add (text); };
        return panel;
    }

    // Calls the click handler directly, without going through the button. The handler writes the
    // file before it returns, so tests can look at the disk right away; only the upload and the
    // closing of the window need the message loop.
    static void save (PresetSavePanel& panel)
    {
        panel.buttonClicked (&panel.saveButton);
    }

    juce::StringArray notices;
};

TEST_F (SavePanel, TheTitleComesFromThePresetNameThenTheNameThenTheWordName)
{
    // Without either the title is empty and shows the word "name" as its placeholder.
    struct Case { const char* presetName; const char* name; const char* title; };
    // A null entry leaves the property out, while "" sets it to an empty text. An empty
    // preset_name falls through to name, and a stored name of "name" counts as no title at all.
    const Case cases[] = { { nullptr, nullptr, "" }, { nullptr, "name", "" }, { nullptr, "Deep", "Deep" }, { "", "Deep", "Deep" },
                           { "Wide", "Deep", "Wide" } };

    for (const auto& c : cases)
    {
        auto info = processor.getPresetInfo();
        // A ValueTree refers to shared data, so clearing this copy clears the processor's own
        // preset info.
        info.removeAllProperties (nullptr);

        if (c.presetName != nullptr)
            info.setProperty ("preset_name", c.presetName, nullptr);

        if (c.name != nullptr)
            info.setProperty ("name", c.name, nullptr);

        const auto panel = makePanel (processor);
        EXPECT_EQ (panel->nameEditor.getText(), c.title);
        EXPECT_EQ (panel->nameEditor.getTextToShowWhenEmpty(), "name");
    }
}

TEST_F (SavePanel, AnUnnamedOrUnusableTitleSavesNothing)
{
    auto panel = makePanel (processor);

    // "name" is the placeholder word and counts as unnamed. "/" and ":*?" have nothing left once
    // characters that cannot stand in a file name are dropped, and titles made only of dots are
    // refused too.
    for (const auto* title : { "name", "", "...", "..", "/", ":*?" })
    {
        notices.clear();
        panel->nameEditor.setText (title);
        save (*panel);

        EXPECT_EQ (notices, juce::StringArray (PresetSavePanel::mustNameNotice)) << title;
        EXPECT_TRUE (filesOnDisk().isEmpty()) << title;
        EXPECT_FALSE (processor.isSavingPreset.load());
    }

    // The comparison with the placeholder word is case-sensitive: "Name" is a title like any
    // other.
    panel->nameEditor.setText ("Name");
    save (*panel);
    EXPECT_EQ (filesOnDisk(), juce::StringArray ("User/Name.fx"));
}

TEST_F (SavePanel, PrivilegedAccountsPickOrTypeThePackOthersSaveToUser)
{
    ASSERT_TRUE (fileAt ("A").createDirectory());
    ASSERT_TRUE (fileAt ("B").createDirectory());
    processor.getPresetInfo().setProperty ("pack", "B", nullptr);

    {
        const auto panel = makePanel (processor);
        pumpMessages (20);
        EXPECT_FALSE (panel->packBox.isEnabled());
        EXPECT_FALSE (panel->packBox.isTextEditable());
        // The preset's own pack "B" is passed over for "User" here, and the list has one entry
        // more than the two folders made above. The privileged account below does start at "B".
        EXPECT_EQ (panel->packBox.getText(), "User");
        EXPECT_EQ (panel->packBox.getNumItems(), 3);
    }

    signIn (7, AccountSettings::privilegedAccounts[0]);
    const auto panel = makePanel (processor);
    pumpMessages (20);
    EXPECT_TRUE (panel->packBox.isEnabled());
    EXPECT_TRUE (panel->packBox.isTextEditable());
    EXPECT_EQ (panel->packBox.getText(), "B");

    panel->nameEditor.setText ("Deep");
    // "Fresh" is typed, not picked: no such folder exists yet, and the save has to create it.
    panel->packBox.setText ("Fresh", juce::dontSendNotification);
    save (*panel);
    EXPECT_EQ (filesOnDisk(), juce::StringArray ("Fresh/Deep.fx"));
}

TEST_F (SavePanel, APackTextThatIsNoSingleFolderNameSavesNothing)
{
    signIn (7, AccountSettings::privilegedAccounts[0]);
    const auto panel = makePanel (processor);
    panel->nameEditor.setText ("Deep");

    // A pack is refused where a title would be cleaned up: the title "A/B:C" is saved as "ABC",
    // but a pack of "a/b" or "a:b" saves nothing.
    for (const auto* pack : { "", ".", "..", "...", "a/b", "a\\b", "../x", "a:b", "/abs" })
    {
        notices.clear();
        panel->packBox.setText (pack, juce::dontSendNotification);
        save (*panel);

        EXPECT_EQ (notices, juce::StringArray (PresetSavePanel::unusablePackNotice)) << pack << " -> " << notices.joinIntoString ("|");
        EXPECT_TRUE (filesOnDisk().isEmpty()) << pack;
        // Searches from the folder above the plug-in's own, because a pack of "../x" would put the
        // file beside that folder instead of inside it.
        EXPECT_TRUE (userPresetsFolder.findChildFiles (juce::File::findFiles, true, "*.fx").isEmpty()) << pack;
    }
}

TEST_F (SavePanel, ShareStaysHiddenAndSaveFollowsTheSignIn)
{
    const auto panel = makePanel (processor);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 300, 420));
    EXPECT_EQ (panel->saveButton.getBounds(), juce::Rectangle<int> (0, 229, 300, 30));
    EXPECT_EQ (panel->saveButton.getButtonText(), "save");
    EXPECT_TRUE (panel->saveButton.isEnabled());

    // Each step changes the size, so the panel lays itself out again every time and must not bring
    // the share button back. The last step returns to the size the panel starts with.
    for (const auto size : { juce::Point<int> (500, 700), juce::Point<int> (10, 10), juce::Point<int> (300, 420) })
    {
        panel->setSize (size.x, size.y);
        EXPECT_FALSE (panel->shareButton.isVisible());
        EXPECT_TRUE (panel->shareButton.getToggleState());
    }

    signOut();
    // JUCE calls resized() only when the size really changes, and the panel looks at the sign-in
    // again there. Hence the 10 px more here and the step back to 300 below.
    panel->setSize (310, 420);
    EXPECT_FALSE (panel->saveButton.isEnabled());

    // A user id of 0 does not count as signed out: together with an address it still enables
    // saving.
    signIn (0, "dj@example.com");
    panel->setSize (300, 420);
    EXPECT_TRUE (panel->saveButton.isEnabled());
}

TEST_F (SavePanel, ASaveWritesUploadsListsAndClosesItsWindow)
{
    LoopbackServer server;
    server.setAnswer (uploadPath, "{\"result\": {\"id\": 12}}");
    ServiceSession::setBaseAddress (server.getBaseAddress());

    SavingProbe probe;
    // Both properties go into the preset info, but the upload carries only the price: owned must
    // be missing from the form fields.
    probe.getPresetInfo().setProperty ("owned", true, nullptr);
    probe.getPresetInfo().setProperty ("price", 0, nullptr);

    // The window takes over the panel, and both disappear by themselves after the save. The raw
    // pointer is therefore used only up to the click; the SafePointers turn null when their
    // components are deleted.
    auto* panel = makePanel (probe).release();
    juce::Component::SafePointer<SettingsWindow> window (new SettingsWindow ("Save Preset", panel));
    juce::Component::SafePointer<Screen> screen (new Screen (window));
    juce::Component::SafePointer<PresetSavePanel> safePanel (panel);

    // The slash and the colon are dropped, and the result "ABC" must be the same in the file name,
    // in both name properties and in the uploaded field.
    panel->nameEditor.setText ("A/B:C");
    panel->tagsEditor.setText ("warm dub");
    panel->commentsEditor.setText ("late night");
    save (*panel);

    const auto file = pluginFolder().getChildFile ("User/ABC.fx");
    ASSERT_TRUE (file.existsAsFile());
    // The flag has to be up while the state is built and down again by the time the click handler
    // returns.
    EXPECT_TRUE (probe.savingSeen);
    EXPECT_FALSE (probe.isSavingPreset.load());

    const auto info = probe.getPresetInfo();
    EXPECT_EQ (info["name"].toString(), "ABC");
    EXPECT_EQ (info["preset_name"].toString(), "ABC");
    EXPECT_EQ (info["product_name"].toString(), "Reverb");
    EXPECT_EQ (info["product_version"].toString(), "8.09");
    EXPECT_EQ (info["pack"].toString(), "User");
    EXPECT_TRUE (probe.getPresetFileNames().contains ("ABC"));

    ASSERT_TRUE (server.waitForRequests (uploadPath, 1));
    // The request has already arrived. The extra 100 ms give a second one time to show up, so that
    // the count of 1 below means something.
    pumpMessages (100);
    const auto requests = server.requestsFor (uploadPath);
    ASSERT_EQ (requests.size(), 1u);
    const auto& request = requests.front();
    EXPECT_EQ (request.method, "POST");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto* part = request.part ("preset_file");
    ASSERT_NE (part, nullptr);
    // The server must receive byte for byte what lies on disk.
    EXPECT_EQ (part->data, bytes);

    EXPECT_EQ (request.field ("user_email"), "dj@example.com");
    EXPECT_EQ (request.field ("name"), "ABC");
    EXPECT_EQ (request.field ("tags"), "warm dub");
    EXPECT_EQ (request.field ("comments"), "late night");
    EXPECT_EQ (request.field ("price"), "0");
    EXPECT_EQ (request.field ("product_version"), "8.09");
    EXPECT_FALSE (request.hasField ("state"));
    EXPECT_FALSE (request.hasField ("owned"));
    EXPECT_FALSE (request.hasField ("group"));

    // The window, its screen and the panel are deleted from the message loop, not inside the
    // click, so this has to pump until all three pointers are null.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return window == nullptr && screen == nullptr && safePanel == nullptr; }));
    ServiceSession::setBaseAddress ({});
}

TEST_F (SavePanel, AClickWhileTheUploadAnswerIsAnErrorOrNoJsonStillSaves)
{
    for (const auto* body : { "{\"error_message\": \"nope\"}", "<html>gateway</html>" })
    {
        LoopbackServer server;
        // Status and content type are the same in both rounds. Only the body differs: JSON with an
        // error message first, then text that is no JSON.
        server.setAnswer (uploadPath, { 500, body, "text/html" });
        ServiceSession::setBaseAddress (server.getBaseAddress());

        const auto panel = makePanel (processor);
        panel->nameEditor.setText ("Deep");
        save (*panel);

        EXPECT_TRUE (fileAt ("User/Deep.fx").existsAsFile());
        EXPECT_TRUE (server.waitForRequests (uploadPath, 1));
        pumpMessages (100);
        // The address is static and would outlive this round's server, so it is reset before the
        // server is destroyed.
        ServiceSession::setBaseAddress ({});
        // With the file left in place, the next round would find it even if its own save wrote
        // nothing.
        ASSERT_TRUE (fileAt ("User/Deep.fx").deleteFile());
    }
}

TEST_F (SavePanel, AClickWhileALoadOrSaveRunsIsIgnored)
{
    const auto panel = makePanel (processor);
    panel->nameEditor.setText ("Deep");
    // JUCE components start out invisible, so without this the visibility check at the end could
    // not tell an ignored click from a closed panel.
    panel->setVisible (true);

    // Each flag is raised alone and only around the click, so either one must be enough to stop
    // the save.
    for (auto* flag : { &processor.isLoadingPreset, &processor.isSavingPreset })
    {
        *flag = true;
        save (*panel);
        *flag = false;

        EXPECT_TRUE (filesOnDisk().isEmpty());
        // The click is dropped silently: no notice appears and the panel stays open for another
        // try.
        EXPECT_TRUE (notices.isEmpty());
        EXPECT_TRUE (panel->isVisible());
    }
}

TEST_F (SavePanel, AFailedWriteKeepsThePanelOpenAndSaysSo)
{
    // A plain file where the pack folder belongs: the preset cannot be written.
    writeFile ("User", "not a folder");
    const auto panel = makePanel (processor);
    panel->setVisible (true);
    panel->nameEditor.setText ("Deep");
    save (*panel);

    EXPECT_EQ (notices, juce::StringArray (PresetSavePanel::notSavedNotice));
    EXPECT_TRUE (panel->isVisible());
    // The flag must come down after a failure too. Left up, it would make the panel ignore every
    // further click, as the test above shows.
    EXPECT_FALSE (processor.isSavingPreset.load());
    // The one entry is the plain file itself, so the failed save left nothing else behind.
    EXPECT_EQ (filesOnDisk(), juce::StringArray ("User"));
}

TEST_F (SavePanel, APanelThatOutlivesItsPluginOnlyHides)
{
    auto plugin = std::make_unique<PresetTestProcessor> ("Delay");
    const auto panel = makePanel (*plugin);
    panel->setVisible (true);
    panel->nameEditor.setText ("Deep");
    // From here on the panel's plug-in is gone. The click must notice that before it reads any
    // preset info.
    plugin.reset();

    save (*panel);
    EXPECT_FALSE (panel->isVisible());
    EXPECT_TRUE (userPresetsFolder.findChildFiles (juce::File::findFiles, true, "*.fx").isEmpty());
}

TEST_F (SavePanel, DrawsItsCaptions)
{
    const auto panel = makePanel (processor);

    // The author's profile fills the band under "Preset by ".
    EXPECT_EQ (panel->userInfoBox.getBounds(), juce::Rectangle<int> (4, 316, 292, 100));
    EXPECT_TRUE (panel->userInfoBox.isVisible());
    EXPECT_EQ (panel->userInfoBox.getUser(), shared->userRecord);

    const auto image = panel->createComponentSnapshot (panel->getLocalBounds());
    saveArtifact (image, "PresetSavePanel");
    // Every pixel that differs from this one counts as caption, so the sample is taken far to the
    // right of the 60 columns searched below.
    const auto background = image.getPixelAt (250, 5);
    int captionPixels = 0;

    // "Title " sits in the 15 pixels above the title editor.
    for (int y = 13; y < 28; ++y)
        for (int x = 0; x < 60; ++x)
            captionPixels += image.getPixelAt (x, y) != background ? 1 : 0;

    EXPECT_GT (captionPixels, 10);
}

TEST_F (SavePanel, EmptyFieldsShowTheirPlaceholdersAndSaveNone)
{
    auto info = processor.getPresetInfo();
    info.removeAllProperties (nullptr);
    const auto panel = makePanel (processor);

    const std::pair<juce::TextEditor*, const char*> fields[] = {
        { &panel->nameEditor, "name" }, { &panel->tagsEditor, "tags" }, { &panel->commentsEditor, "comments" }
    };

    for (const auto& [field, placeholder] : fields)
    {
        EXPECT_TRUE (field->getText().isEmpty()) << placeholder;
        EXPECT_EQ (field->getTextToShowWhenEmpty(), placeholder);
    }

    panel->setBounds (0, 0, 300, 420);
    juce::StringArray shown;

    // Checks what is really painted: a placeholder that is set on an editor but not drawn would
    // pass the loop above and fail here.
    for (const auto& t : drawnTextsOf (*panel))
        shown.add (t.text);

    for (const auto& [field, placeholder] : fields)
        EXPECT_TRUE (shown.contains (placeholder)) << placeholder << " among " << shown.joinIntoString (" | ").toStdString();

    panel->nameEditor.setText ("Dub");
    save (*panel);
    ASSERT_EQ (filesOnDisk(), juce::StringArray ("User/Dub.fx"));
    // The placeholder words are only a display. Fields left empty must be stored as empty text,
    // not as "tags" or "comments".
    EXPECT_EQ (processor.getPresetInfo()["tags"].toString(), "");
    EXPECT_EQ (processor.getPresetInfo()["comments"].toString(), "");
}

TEST_F (SavePanel, AGreySaveSaysWhyAndEscInAFieldClosesThePanel)
{
    signOut();
    auto* panel = makePanel (processor).release();
    juce::Component::SafePointer<SettingsWindow> window (new SettingsWindow ("Save Preset", panel));
    juce::Component::SafePointer<PresetSavePanel> safePanel (panel);
    ASSERT_TRUE (UserInput::showInWindow (*window, { 100, 100, window->getWidth(), window->getHeight() }));

    ASSERT_FALSE (panel->saveButton.isEnabled());
    EXPECT_EQ (panel->saveButton.getTooltip(), PresetSavePanel::signInHint);

    const auto texts = drawnTextsOf (*panel);
    const auto hint = std::find_if (texts.begin(), texts.end(), [] (const DrawnText& t) { return t.text == PresetSavePanel::signInHint; });
    ASSERT_NE (hint, texts.end()) << "the reason is written beside the grey button: " << [&] { juce::StringArray a; for (auto& t : texts) a.add (t.text); return a.joinIntoString (" | "); }();
    // The hint has to fit between the save button and the author's profile, which at 300 by 420 is
    // the band from y = 229 + 30 = 259 to y = 316.
    EXPECT_GE (hint->bounds.getY(), (float) panel->saveButton.getBottom());
    EXPECT_LT (hint->bounds.getBottom(), (float) panel->userInfoBox.getY());
    EXPECT_GT (expectEveryDrawnTextReadable (*panel, "the save panel signed out"), 4);
    UserInput::saveScreenshot (*window, "preset-save-panel-signed-out");

    signIn (5, "dj@example.com");
    // Called by hand because the size stays the same: the new sign-in reaches the save button and
    // its tooltip only through resized().
    panel->resized();
    EXPECT_TRUE (panel->saveButton.isEnabled());
    EXPECT_TRUE (panel->saveButton.getTooltip().isEmpty());

    UserInput::click (panel->nameEditor);
    ASSERT_TRUE (panel->nameEditor.hasKeyboardFocus (true));
    // The key goes to the focused editor, so the panel closes only if the field does not keep Esc
    // for itself.
    UserInput::press (panel->nameEditor, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return window == nullptr || ! window->isVisible(); })) << "Esc in the title closes the panel";

    // The wait above also accepts a window that is merely hidden. Such a window still exists and
    // owns the panel, so it is deleted here.
    if (window != nullptr)
        delete window.getComponent();
}
