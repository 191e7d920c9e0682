#include "ViewLifetimeChecks.h"

#include "ui/online/SearchViewFixture.h"

#include "library/LibraryManager.h"
#include "support/UserInput.h"
#include "ui/editor/AP_Layout.h"
#include "ui/online/AccountUI.h"
#include "ui/online/PresetBrowserLayout.h"
#include "ui/online/SearchColumnView.h"
#include "ui/online/SearchLayout.h"

namespace
{
    /** The browsed effect, whose record of what it was asked outlives it. */
    class DoomedEffect  : public BrowsedEffect
    {
    public:
        explicit DoomedEffect (juce::StringArray& logToFill) : log (logToFill) {}

        void loadPreset (const juce::String& name) override             { log.add ("load " + name); }
        void openDownloadedFile (const juce::String& path) override     { log.add ("open " + path); }

        juce::StringArray& log;
    };

    // A store answer that arrives after the effect has gone.
    const juce::String latePresets (R"({"presets":[{"id":5,"name":"Late","pack":"Brand New Pack"}]})");

    class OnlineViewLifetimes  : public SearchViewTest
    {
    protected:
        void SetUp() override
        {
            SearchViewTest::SetUp();
            juce::LookAndFeel::setDefaultLookAndFeel (&sheet);
            effect = std::make_unique<DoomedEffect> (log);
            effect->presetList.appendChild (node ("preset", { { "name", "Warm Hall" }, { "pack", "Rooms" }, { "id", 1 } }), nullptr);
        }

        void TearDown() override
        {
            server.releaseHeldAnswers();
            effect.reset();
            pumpMessages (50);
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            SearchViewTest::TearDown();
        }

        /** The store's preset search answers only when released. */
        void holdPresetAnswers()
        {
            LoopbackServer::Answer held;
            held.body = latePresets;
            held.behaviour = LoopbackServer::Behaviour::hold;
            server.setAnswer ("/presets/get_presets/", held);
        }

        /** Lets the held answers go and waits until the service client has announced them. */
        void deliverLateAnswers()
        {
            auto& client = sharedData().getLibraryManager()->serviceClient;
            const auto before = client.getNumResponses();
            server.releaseHeldAnswers();
            pumpMessagesUntil ([&] { return client.getNumResponses() > before; }, 5000);
            pumpMessages (100);
        }

        StyleSheet sheet;
        juce::StringArray log;
        std::unique_ptr<DoomedEffect> effect;
    };
}

TEST_F (OnlineViewLifetimes, ASearchPanelWhoseEffectWentTakesNoAnswerTypingOrPaintFromIt)
{
    holdPresetAnswers();
    SearchLayout layout (effect.get());
    ASSERT_TRUE (UserInput::showInWindow (layout, { 60, 60, 900, 300 }));
    ASSERT_TRUE (server.waitForRequests ("/presets/get_presets/", 1));

    effect.reset();
    EXPECT_FALSE (layout.showsPlugin());

    // The held answer arrives, the user types, the timers tick and every child paints.
    deliverLateAnswers();
    layout.getSearchBox().setText ("warm", juce::sendNotificationSync);
    pumpMessages (100);
    UserInput::saveScreenshot (layout, "lifetime-search-panel-after-effect");
    tickAndPaintEveryChild (layout);

    EXPECT_FALSE (layout.isSearchingLocally());
    EXPECT_FALSE (layout.getResultsTree().getChildWithName ("packs").isValid()) << "the panel shows nothing";
    EXPECT_EQ (server.requestsFor ("/presets/get_presets/").size(), 1u) << "typing starts no search";
    EXPECT_TRUE (log.isEmpty());
}

TEST_F (OnlineViewLifetimes, AColumnViewWhoseEffectWentIgnoresPressesAndNewEntries)
{
    // The results outlive the view, which listens to the tree object.
    juce::ValueTree results ("Results");
    SearchColumnView view (effect.get());
    view.setResultsTree (results);
    results.getOrCreateChildWithName ("packs", nullptr).appendChild (pack (7, "Rooms", 3), nullptr);
    ASSERT_TRUE (UserInput::showInWindow (view, { 60, 60, 400, 300 }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return view.getPresetColumn().getItems().size() == 3; }));

    effect.reset();

    // A double click on an entry's name, then a pack the layout adds late.
    auto* entry = view.getPresetColumn().getItems()[0];
    ASSERT_NE (entry, nullptr);
    press (*entry, view, { 20.0f, 5.0f }, juce::ModifierKeys::leftButtonModifier, 2);
    EXPECT_TRUE (view.getPresetColumn().getItems().isEmpty()) << "the view empties instead";
    EXPECT_TRUE (view.getPackColumn().getItems().isEmpty());

    results.getChildWithName ("packs").appendChild (pack (8, "Late", 2), nullptr);
    tickAndPaintEveryChild (view);
    UserInput::saveScreenshot (view, "lifetime-column-view-after-effect");

    EXPECT_TRUE (log.isEmpty()) << "a double click loads nothing into an effect that is gone";
    EXPECT_TRUE (view.getPackColumn().getItems().isEmpty()) << "packs that arrive later are not added";
}

TEST_F (OnlineViewLifetimes, TheBrowserAndAccountWindowsOfAnEffectCloseWithItAndLateAnswersReachNothing)
{
    holdPresetAnswers();
    const auto browserTitle = PresetBrowserLayout::windowTitleFor (*effect);

    // Two browsers on one effect, one of them dragged out of its screen, and the account window
    // with its latest presets.
    PresetBrowserLayout::open (*effect);
    auto* detached = SettingsWindow::showOverScreen (browserTitle, new PresetBrowserLayout (*effect), effect.get());
    detached->mouseDown (mouseEventOn (*detached, { 40.0f, 10.0f }, { 40.0f, 10.0f }));
    AP_Layout::showInWindow (std::make_unique<AccountUI> (effect.get()), "My Account", effect.get());
    pumpMessages (200);

    ASSERT_TRUE (detached->isDetached());
    ASSERT_EQ (countSettingsWindows (browserTitle), 2);
    ASSERT_EQ (countSettingsWindows ("My Account"), 1);
    ASSERT_TRUE (server.waitForRequests ("/presets/get_presets/", 1));

    effect.reset();

    EXPECT_EQ (countSettingsWindows (browserTitle), 0);
    EXPECT_EQ (countSettingsWindows ("My Account"), 0);
    EXPECT_TRUE (SettingsWindow::detachedWindows.isEmpty());

    deliverLateAnswers();
    EXPECT_TRUE (log.isEmpty());
}

TEST_F (OnlineViewLifetimes, ABrowserWhoseEffectWentClosesOnItsNextLookEvenWithoutTheHook)
{
    // A browser that no processor's end closed (a window shown without its subject) hides itself.
    SettingsWindow::showOverScreen ("Loose Browser", new PresetBrowserLayout (*effect));
    ASSERT_EQ (countSettingsWindows ("Loose Browser"), 1);

    effect.reset();
    EXPECT_EQ (countSettingsWindows ("Loose Browser"), 1) << "no subject named: the end leaves it";
    EXPECT_TRUE (pumpMessagesUntil ([] { return countSettingsWindows ("Loose Browser") == 0; }, 2000));
}

TEST_F (OnlineViewLifetimes, AProcessorsEndClosesItsOwnWindowsAndLeavesAnotherInstancesOpen)
{
    // Two instances of the program in one host, each with its main menu's windows open.
    juce::StringArray otherLog;
    DoomedEffect other (otherLog);
    effect->isRootProcessor = other.isRootProcessor = true;

    for (auto* instance : { (InternalPlugin*) effect.get(), (InternalPlugin*) &other })
    {
        AP_Layout::showInWindow (std::make_unique<juce::Label> ("page", "Audio & Midi"), "Audio & Midi", instance);
        AP_Layout::showInWindow (std::make_unique<juce::Label> ("page", "Updates"), "Velmora Software Plugins", instance);
    }

    ASSERT_EQ (countSettingsWindows ("Audio & Midi"), 2);

    effect.reset();
    EXPECT_EQ (countSettingsWindows ("Audio & Midi"), 1);
    EXPECT_EQ (countSettingsWindows ("Velmora Software Plugins"), 1);

    // The windows a processor opened without naming itself stay until the user closes them.
    auto* loose = SettingsWindow::showOverScreen ("Loose", new juce::Label ("page", "loose"));
    SettingsWindow::closeWindowsOfGoneSubjects();
    EXPECT_EQ (countSettingsWindows ("Loose"), 1);
    loose->deleteNow();
}
