/*
 * Drives SampleLoadCommands through its menu result ids and checks what reaches the player, which
 * windows open and which file chooser is launched. The fixture replaces the chooser launch with a
 * recording lambda and fills the shared library with four entries of known UID. A test passes an
 * id to handleLoadMenuResult, then reads the outcome from the recording player, the stored
 * launches or the desktop's windows.
 */
#include "appdata/MySharedData.h"
#include "library/LibraryManager.h"
#include "plugin/frame/InternalPlugin.h"
#include "plugin/frame/PlugLoadSave.h"
#include "ui/online/PresetBrowserLayout.h"
#include "ui/sampler/SampleLoadCommands.h"
#include "ui/windows/SettingsWindow.h"
#include "support/MessagePump.h"
#include "support/ServiceSwitchedOff.h"

#include <gtest/gtest.h>

namespace
{
    /** Records what the commands ask the sample player to load. */
    struct RecordingPlayer  : public SampleLoadTarget
    {
        // An empty file is recorded too, which is how the cancelled dialog becomes visible to the
        // last test.
        bool loadAudioFile (const juce::File& file) override               { files.push_back (file); return true; }
        // The tree is stored whether valid or not, so a lookup that finds nothing still leaves one
        // entry to inspect.
        void loadLibraryEntry (const juce::ValueTree& entry) override      { entries.push_back (entry); }
        const juce::String getName() const override                        { return "Sample Player"; }

        std::vector<juce::File> files;
        std::vector<juce::ValueTree> entries;
    };

    /** A launch that never opens a dialog: it keeps what it was given for the test to finish. */
    struct Launch
    {
        // Borrowed, not owned: once a later launch replaces the chooser, this pointer must not be
        // followed.
        juce::FileChooser* chooser;
        int flags;
        // Calling this stands for the dialog closing, so the test decides when that happens, if at
        // all.
        SampleLoadCommands::ChooserCallback done;
    };

    class SampleLoadCommandsTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            commands.launchChooser = [this] (juce::FileChooser& chooser, int flags, SampleLoadCommands::ChooserCallback done)
            {
                launches.push_back ({ &chooser, flags, std::move (done) });
            };

            auto& library = *shared->getLibraryManager();
            // Held while both lists are emptied and refilled, so other code that takes the same
            // lock cannot see a half-built library.
            const juce::ScopedLock sl (library.lock);
            library.samples.removeAllChildren (nullptr);
            library.tracks.removeAllChildren (nullptr);
            library.samples.appendChild (entry ("kick", 10001), nullptr);
            library.samples.appendChild (entry ("snare", 10002), nullptr);
            // UID 10002 now exists twice, as "snare" in the samples and "intro" in the tracks. The
            // lookup test relies on this duplicate.
            library.tracks.appendChild (entry ("intro", 10002), nullptr);
            library.tracks.appendChild (entry ("outro", 19999), nullptr);
        }

        static juce::ValueTree entry (const juce::String& name, int uid)
        {
            juce::ValueTree tree ("Entry");
            tree.setProperty ("name", name, nullptr);
            tree.setProperty ("UID", uid, nullptr);
            return tree;
        }

        // The preset browser's searches ask the store, also while the windows and the shared
        // data go at the test's end: nothing may leave the machine.
        const ServiceSwitchedOff serviceOff;
        // Declared after serviceOff because members are destroyed in reverse order: this reference
        // goes first, while the service is still off.
        juce::SharedResourcePointer<MySharedData> shared;
        RecordingPlayer player;
        // Needs the player declared before it. The launches come after it and are destroyed
        // earlier, so no stored callback outlives the commands.
        SampleLoadCommands commands { player };
        std::vector<Launch> launches;
    };
}

// The ids sit close to the valid ones: 218 lies between two commands, and 9999 and 20000 lie just
// outside the library's 10000 to 19999.
TEST_F (SampleLoadCommandsTest, MenuResultsOutsideTheTableDoNothing)
{
    // 220 opens the browser only for a player that is an internal plug-in; this one is none.
    for (int id : { 0, -1, -217, 218, 220, 221, 222, 223, 9999, 20000, 1 << 30 })
        commands.handleLoadMenuResult (id);

    // Gives anything posted to the message loop time to appear, so the checks also catch a delayed
    // window or launch.
    pumpMessages (50);
    EXPECT_TRUE (launches.empty());
    EXPECT_EQ (commands.getFileChooser(), nullptr);
    EXPECT_TRUE (player.files.empty());
    EXPECT_TRUE (player.entries.empty());
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

TEST_F (SampleLoadCommandsTest, BrowseOnlineOpensThePresetBrowserForThePlayer)
{
    // Being an InternalPlugin as well as a load target is what lets the browse command through.
    struct BrowsablePlayer  : public InternalPlugin,
                              public RecordingPlayer
    {
        BrowsablePlayer() : InternalPlugin (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)) {}
        // Stops the thread while the object is still whole, before the base class destructors run.
        ~BrowsablePlayer() override     { loadSaveThread->stopThread (PlugLoadSave::ownerStopTimeoutMs); }

        // One override serves both bases. The name is also the start of the window title searched
        // for below.
        const juce::String getName() const override                                  { return "Sample Player"; }
        void prepareInternal (double, int) override                                  {}
        void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        juce::Component* createPanel() override                                      { return nullptr; }
    };

    BrowsablePlayer browsable;
    SampleLoadCommands browsing { browsable };
    browsing.handleLoadMenuResult (SampleLoadCommands::browseOnlineId);

    SettingsWindow* window = nullptr;
    auto& desktop = juce::Desktop::getInstance();

    // The settings window is a child of a desktop component, so the search goes one level down.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        for (auto* child : desktop.getComponent (i)->getChildren())
            if (auto* w = dynamic_cast<SettingsWindow*> (child); w != nullptr && w->getTitle() == "Sample Player Presets")
                window = w;

    ASSERT_NE (window, nullptr);
    EXPECT_NE (dynamic_cast<PresetBrowserLayout*> (window->getContent()), nullptr);

    // triggerClick only posts the click. The pumping delivers it while the player and its commands
    // still exist.
    window->getCloseButton().triggerClick();
    pumpMessages (100);
}

TEST_F (SampleLoadCommandsTest, ScanForAudioOpensTheScanWindowOnTheSharedLibrary)
{
    commands.handleLoadMenuResult (SampleLoadCommands::scanForAudioId);

    ASSERT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 1);
    auto* window = dynamic_cast<juce::DocumentWindow*> (juce::TopLevelWindow::getTopLevelWindow (0));
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Scan for Audio");
    EXPECT_TRUE (player.files.empty());

    // No messages are pumped before the count is read, so the close has to take effect at once.
    // The window pointer must not be used after this call.
    window->closeButtonPressed();
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

TEST_F (SampleLoadCommandsTest, LibraryIdsLoadTheEntryWithThatUid)
{
    struct Case { int id; const char* expectedName; };
    // A null name marks an id inside the library range that no entry has. For the duplicate 10002
    // the track "intro" is expected, so tracks win over samples.
    const Case cases[] = { { 10001, "kick" }, { 10002, "intro" }, { 19999, "outro" }, { 10000, nullptr }, { 15000, nullptr } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        player.entries.clear();
        commands.handleLoadMenuResult (c.id);

        // An unknown id such as 15000 still causes one call, with an invalid tree. Stopping here
        // on a wrong count keeps the index below in range.
        ASSERT_EQ (player.entries.size(), 1u);

        if (c.expectedName == nullptr)
            EXPECT_FALSE (player.entries[0].isValid());
        else
            EXPECT_EQ (player.entries[0]["name"].toString(), c.expectedName);
    }
}

TEST_F (SampleLoadCommandsTest, OpenFileLaunchesOneLoadAudioChooserAtATime)
{
    commands.handleLoadMenuResult (SampleLoadCommands::openFileId);
    ASSERT_EQ (launches.size(), 1u);

    auto* first = commands.getFileChooser();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (launches[0].chooser, first);
    EXPECT_EQ (launches[0].flags, 13);
    // The result is empty because the recording lambda ran no dialog.
    EXPECT_EQ (first->getResult(), juce::File());

    // A second "Open File" replaces the chooser; the first is gone with its callback.
    commands.handleLoadMenuResult (SampleLoadCommands::openFileId);
    // From here only launches[1] may be used, as launches[0] still holds the pointer to the
    // replaced chooser.
    ASSERT_EQ (launches.size(), 2u);
    EXPECT_EQ (launches[1].chooser, commands.getFileChooser());
    EXPECT_EQ (juce::String (SampleLoadCommands::audioFilePatterns), "*.wav;*.aif;*.aiff;*.mp3");

    // A cancelled dialog hands over an empty file, which the player ignores.
    launches[1].done (*commands.getFileChooser());
    ASSERT_EQ (player.files.size(), 1u);
    EXPECT_EQ (player.files[0], juce::File());
}
