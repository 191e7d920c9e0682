/*
 * Exercises the preset browser as a view of its own and inside its settings window, with a
 * loopback server as the store and an effect object that records what it is told to load or open.
 * Most tests focus an item in the results table, let the browser take it over, set the search mode
 * and ask for a load, then read the effect's records and the server's requests. The browser is
 * built after the account fixture is up and destroyed before it is taken down. The offline test
 * moves the fixture's clock by hand, while its time limits are measured in real milliseconds.
 */
#include "AccountFixture.h"
#include "library/LibraryManager.h"
#include "service/net/UnreachableService.h"

#include "ui/online/PresetBrowserLayout.h"
#include "ui/windows/SettingsWindow.h"

namespace
{
    class PresetBrowserLayoutTest  : public AccountTest
    {
    protected:
        void SetUp() override
        {
            // The base comes first because the browser is built on what the account fixture sets
            // up; TearDown undoes the two in reverse.
            AccountTest::SetUp();
            browser = std::make_unique<PresetBrowserLayout> (effect);
            browser->setVisible (true);
        }

        void TearDown() override
        {
            browser.reset();
            AccountTest::TearDown();
        }

        /** Focuses a copy of the item in the results table and lets the browser see it. */
        juce::ValueTree focus (const juce::ValueTree& item)
        {
            // The tree handed back is the table's own focused one, not item. A test that wants to
            // change the focused entry must change the returned tree.
            browser->searchPanel.getResultsTable().focusRow (item, false);
            browser->followFocus();
            return browser->searchPanel.getResultsTable().getFocusedItem();
        }

        void load (int mode)
        {
            // The mode has to be set before the load, because it decides what the focused item is
            // loaded as, or whether it is loaded at all.
            browser->searchPanel.getCurrentSearch().kind = mode;
            browser->loadFocusedItem();
        }

        // Declared before browser, which is built with a reference to it, so the effect is
        // destroyed after the browser.
        BrowsedEffect effect;
        std::unique_ptr<PresetBrowserLayout> browser;
    };
}

TEST_F (PresetBrowserLayoutTest, ItFollowsTheFocusedItemByIdentity)
{
    EXPECT_EQ (browser->getBounds(), juce::Rectangle<int> (0, 0, 450, 700));
    EXPECT_FALSE (browser->loadButton.isEnabled());

    const auto first = focus (node ("preset", { { "name", "Warm Hall" }, { "id", -1 } }));
    EXPECT_EQ (browser->getPresetTree(), first);
    EXPECT_TRUE (browser->loadButton.isEnabled());

    // Only the search panel shows after a layout.
    browser->resized();
    EXPECT_TRUE (browser->searchPanel.isVisible());
    EXPECT_FALSE (browser->propertiesBox.isVisible());
    EXPECT_FALSE (browser->loadButton.isVisible());
    // A margin of 4 on three sides and 30 at the top leave 450 - 8 = 442 by 700 - 30 - 4 = 666.
    EXPECT_EQ (browser->searchPanel.getBounds(), juce::Rectangle<int> (4, 30, 442, 666));

    // The same tree again is no news; an equal copy is.
    browser->loadButton.setEnabled (false);
    // The button was disabled by hand as a marker. Had followFocus treated the tree as new, it
    // would have enabled the button again.
    browser->followFocus();
    EXPECT_FALSE (browser->loadButton.isEnabled());

    // The copy has equal properties but is a different node, and ValueTree's comparison looks at
    // the node. The browser must therefore switch to it.
    const auto second = focus (first.createCopy());
    EXPECT_NE (browser->getPresetTree(), first);
    EXPECT_EQ (browser->getPresetTree(), second);
}

TEST_F (PresetBrowserLayoutTest, LoadTakesThePresetByItsFirstNameAndHides)
{
    struct Case { std::initializer_list<juce::NamedValueSet::NamedValue> fields; const char* loaded; };

    // The names are tried in the order preset_name, presetName, name, and an empty one is passed
    // over: in the second case "" gives way to "B". The last case has no name, so nothing is
    // loaded and the browser stays open.
    const Case cases[] = {
        { { { "preset_name", "A" }, { "presetName", "B" }, { "name", "C" } }, "A" },
        { { { "preset_name", "" }, { "presetName", "B" }, { "name", "C" } }, "B" },
        { { { "name", "C" } }, "C" },
        { { { "id", 4 } }, nullptr },
    };

    for (const auto& c : cases)
    {
        effect.loadedPresets.clear();
        // A successful load hides the browser, so it is shown again for each case; otherwise a
        // case that loads nothing would find it already hidden.
        browser->setVisible (true);
        focus (node ("preset", c.fields));
        load (SearchSettings::presets);

        EXPECT_EQ (effect.loadedPresets, c.loaded != nullptr ? juce::StringArray (c.loaded) : juce::StringArray());
        EXPECT_EQ (browser->isVisible(), c.loaded == nullptr);
    }

    // Other modes load nothing.
    effect.loadedPresets.clear();
    focus (node ("preset", { { "name", "C" } }));
    load (SearchSettings::presetPacks);
    EXPECT_TRUE (effect.loadedPresets.isEmpty());
}

TEST_F (PresetBrowserLayoutTest, AClipLoadsFromDiskOrIsDownloadedFirst)
{
    server.setAnswer ("/media/full.wav", "RIFF");
    server.setAnswer ("/media/preview.wav", "RIFF");
    const auto full = link ("media/full.wav"), preview = link ("media/preview.wav");

    // The clip has both links but is not marked as owned, so loading it asks for the preview and
    // leaves the full file alone.
    auto clip = focus (node ("clip", { { "download_link", full }, { "preview_link", preview } }));
    load (SearchSettings::audioClips);
    EXPECT_TRUE (server.waitForRequests ("/media/preview.wav", 1)) << "not owned: the preview";
    EXPECT_TRUE (effect.openedFiles.isEmpty());

    // clip is the focused tree itself, so the next load sees the new property without focusing
    // again.
    clip.setProperty ("owned", true, nullptr);
    // With the full file on disk the load opens it within the call, and so the result can be
    // checked without pumping messages.
    const auto cached = cache (full);
    load (SearchSettings::audioClips);
    EXPECT_EQ (effect.openedFiles, juce::StringArray (cached.getFullPathName()));
    // Loading a clip leaves the browser open, whereas loading a preset hides it.
    EXPECT_TRUE (browser->isVisible());

    // Links that climb out of the download folder, or no links at all, fetch nothing.
    effect.openedFiles.clear();
    focus (node ("clip", { { "preview_link", link ("media/../../outside.wav") } }));
    load (SearchSettings::audioClips);
    focus (node ("clip", { { "name", "no links" } }));
    load (SearchSettings::audioClips);
    pumpMessages (200);
    EXPECT_TRUE (effect.openedFiles.isEmpty());
    for (const auto& request : server.allRequests())
        EXPECT_FALSE (request.path.contains ("outside")) << request.path;
}

TEST_F (PresetBrowserLayoutTest, ItOpensInASettingsWindowNamedForTheProcessor)
{
    // The pointer turns null when the browser is deleted, which is how the end of the test sees
    // that closing the window destroyed it.
    juce::Component::SafePointer<PresetBrowserLayout> opened;

    for (auto [name, pack] : { std::pair ("Warm Hall", "Rooms"), std::pair ("Cold Plate", "Rooms"), std::pair ("Long Tail", "Spaces") })
        effect.presetList.appendChild (node ("preset", { { "name", name }, { "pack", pack } }), nullptr);

    PresetBrowserLayout::open (effect);

    auto& desktop = juce::Desktop::getInstance();
    SettingsWindow* window = nullptr;

    // The window is looked for among the children of the desktop's components, not among those
    // components themselves, and is told from others by its title.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        for (auto* child : desktop.getComponent (i)->getChildren())
            if (auto* w = dynamic_cast<SettingsWindow*> (child); w != nullptr && w->getTitle() == "Reverb Presets")
                window = w;

    ASSERT_NE (window, nullptr);
    opened = dynamic_cast<PresetBrowserLayout*> (window->getContent());
    ASSERT_NE (opened.getComponent(), nullptr);
    EXPECT_EQ (opened->getBounds().getWidth(), 450);
    EXPECT_EQ (opened->getBounds().getHeight(), 700);

    // The wait is bounded at 200 rounds of 5 ms, about a second, so a search that does not end
    // cannot hang the test.
    for (int i = 0; i < 200 && opened->searchPanel.isSearchingLocally(); ++i)
        pumpMessages (5);

    pumpMessages (50);
    opened->resized();
    saveArtifact (window->createComponentSnapshot (window->getLocalBounds()), "PresetBrowser");

    // triggerClick only posts the click, so nothing closes until messages are pumped below.
    window->getCloseButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&opened] { return opened == nullptr; }));
}

TEST_F (PresetBrowserLayoutTest, WithoutAConnectionOrAnAnswerTheSearchSaysOfflineSoonAndTriesAgainWhenAsked)
{
    const auto refusedAddress = UnreachableService::refusingAddress();
    const auto held = UnreachableService::heldAnswer ("{}");
    const juce::StringArray searchPaths { "/presets/get_presets/", "/pack/search/", "/audioclip/search_audio/" };

    // The fixture's panel sent the same search as it opened. Its answer is in before the first
    // case opens a panel, or that panel takes it for the answer to its own search.
    browser.reset();
    const auto& client = sharedData().getLibraryManager()->serviceClient;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! client.isThreadRunning(); }));

    // One kind of case points the client at an address that refuses connections. The other keeps
    // the address but has the server hold its answer on each of the three search paths, so the
    // client is left waiting.
    for (const auto& c : UnreachableService::cases)
    {
        SCOPED_TRACE (c.description);

        if (c.refuses)
            ServiceSession::setBaseAddress (refusedAddress);
        else
            for (const auto& path : searchPaths)
                server.setAnswer (path, held);

        // Answers stored before this browser opened belong to earlier searches.
        clock += 1000;
        const auto opened = juce::Time::getMillisecondCounter();
        auto offline = std::make_unique<PresetBrowserLayout> (effect);
        // release hands the browser over to the window. From here it is reached through the
        // window's content, and the reference below is good only as long as the window lives.
        SettingsWindow window ("Reverb Presets", offline.release());
        auto& search = dynamic_cast<PresetBrowserLayout*> (window.getContent())->searchPanel;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return search.isOffline(); }, 5000));
        EXPECT_LT (juce::Time::getMillisecondCounter() - opened, 5000u);
        EXPECT_TRUE (search.getTryAgainButton().isVisible());
        saveArtifact (window.createComponentSnapshot (window.getLocalBounds()),
                      juce::String ("preset-browser-offline-") + (c.refuses ? "refused" : "silent"));

        // Back online, "Try Again" asks the store once more and the notice goes.
        ServiceSession::setBaseAddress (server.getBaseAddress());
        for (const auto& path : searchPaths)
            server.setAnswer (path, "{}");
        server.releaseHeldAnswers();
        clock += 1000;
        search.getTryAgainButton().triggerClick();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! search.isOffline(); }, 3000));
        // The notice must also stay away: a late failure of the first search would have half a
        // second to bring it back.
        pumpMessages (500);
        EXPECT_FALSE (search.isOffline());
    }
}
