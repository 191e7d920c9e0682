/*
 * Tests the whole search panel: a search text goes to a background search of local items and to
 * the service, and both results are filed by pack in one tree that the table and the column view
 * show. Local results are awaited with settle(), and service answers are taken from the client's
 * stored responses when announce() reports a change. Most tests fill the effect's preset list
 * before makeLayout(), because building the layout already starts the first search. The server,
 * the clock and the service client are shared through the base fixture, and a held answer must be
 * released before waiting for the client's worker to end.
 */
#include "SearchViewFixture.h"

#include "base/shell/ProgramConstants.h"
#include "library/LibraryManager.h"
#include "service/JsonToJuceReader.h"
#include "ui/online/SearchLayout.h"

namespace
{
    /** The sample player as far as its search panel sees it. */
    class SampleSearchEffect  : public BrowsedEffect
    {
    public:
        const juce::String getName() const override    { return "Sample Player"; }
    };

    // Owns the effect and the layout under test. The layout is created by makeLayout() and not in
    // SetUp, so that a test can prepare local items or server answers before the first search.
    class SearchLayoutTest  : public SearchViewTest
    {
    protected:
        // The layout goes first, then its remaining messages get 20 ms to run while the shared
        // data still exists.
        void TearDown() override
        {
            layout.reset();
            pumpMessages (20);
            SearchViewTest::TearDown();
        }

        SearchLayout& makeLayout (InternalPlugin& plugin, int w = 900, int h = 300)
        {
            // The new layout is constructed before the assignment destroys the previous one. A
            // test that must not have two alive at once resets the pointer first.
            layout = std::make_unique<SearchLayout> (&plugin);
            layout->setBounds (0, 0, w, h);
            settle();
            return *layout;
        }

        /** Lets the local search finish and its results be filed. */
        void settle()
        {
            // Waits at most about 200 * 5 ms = 1 s and does not fail on timeout; the checks that
            // follow would. The last 30 ms are for the messages that file the results after the
            // search has ended.
            for (int i = 0; i < 200 && layout->isSearchingLocally(); ++i)
                pumpMessages (5);

            pumpMessages (30);
        }

        // An empty pack or path leaves the property out instead of storing an empty string. This
        // matters for the filing: a preset without a pack ends up under "User".
        void addPreset (const juce::String& name, const juce::String& pack, int id, const juce::String& path = {})
        {
            auto preset = node ("preset", { { "name", name }, { "id", id } });
            if (pack.isNotEmpty())
                preset.setProperty ("pack", pack, nullptr);
            if (path.isNotEmpty())
                preset.setProperty ("path", path, nullptr);
            effect.presetList.appendChild (preset, nullptr);
        }

        juce::ValueTree packNamed (const juce::String& name) const
        {
            // A missing node gives an invalid tree at each step of this chain, not an error. So an
            // unknown pack is invalid here and gives an empty list in namesIn().
            return layout->getResultsTree().getChildWithName ("packs").getChildWithProperty ("name", name);
        }

        juce::StringArray namesIn (const juce::String& pack) const
        {
            juce::StringArray names;
            for (const auto& item : packNamed (pack).getChildWithName ("presets"))
                names.add (item["name"].toString());
            return names;
        }

        void type (const juce::String& text)
        {
            // The synchronous notification starts the search before setText returns, so settle()
            // finds it already running.
            layout->getSearchBox().setText (text, juce::sendNotificationSync);
            settle();
        }

        void announce()
        {
            // Calls the listener directly instead of waiting for the client's own broadcast, so a
            // test decides when stored answers are looked at and can do so twice.
            layout->changeListenerCallback (&sharedData().getLibraryManager()->serviceClient);
        }

        SearchSettings& search()    { return layout->getCurrentSearch(); }

        BrowsedEffect effect;
        std::unique_ptr<SearchLayout> layout;
    };
}

// The plugin's name is all that differs between the two effects, yet it changes the search kind,
// the mode button, the local source and the service address. "Reverb" searches its preset list;
// the sample player searches the library's samples.
TEST_F (SearchLayoutTest, ThePluginDecidesTheModeAndTheLocalSource)
{
    addPreset ("Warm Hall", "Rooms", 1);
    makeLayout (effect);
    EXPECT_EQ (layout->getName(), "search layout");
    EXPECT_EQ (search().kind, SearchSettings::presets);
    EXPECT_EQ (search().productName, "Reverb");
    EXPECT_FALSE (layout->getModeButton().isVisible());
    EXPECT_EQ (layout->getModeButton().getButtonText(), "Presets");
    EXPECT_EQ (layout->getModeButton().findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffff4500));
    EXPECT_FALSE (layout->getLibraryButton().isVisible());
    EXPECT_EQ (namesIn ("All"), juce::StringArray ("Warm Hall"));
    EXPECT_TRUE (server.waitForRequests ("/presets/get_presets/", 1));
    // Removes the first layout before the second is built; makeLayout() would otherwise let them
    // overlap.
    layout.reset();

    SampleSearchEffect player;
    {
        auto* library = sharedData().getLibraryManager();
        // The samples list is changed under the library's lock. The block ends before
        // makeLayout(), so the lock is not held while the local search runs.
        const juce::ScopedLock sl (library->lock);
        library->samples.appendChild (node ("Sample", { { "name", "Kick 01" }, { "pack", "Drums" } }), nullptr);
    }

    makeLayout (player);
    EXPECT_EQ (search().kind, SearchSettings::audioClips);
    EXPECT_TRUE (layout->getModeButton().isVisible());
    EXPECT_EQ (layout->getModeButton().getButtonText(), "Audio");
    EXPECT_EQ (layout->getModeButton().findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xff008080));
    EXPECT_EQ (namesIn ("All"), juce::StringArray ("Kick 01"));
    EXPECT_EQ (namesIn ("Drums"), juce::StringArray ("Kick 01"));
    EXPECT_TRUE (server.waitForRequests ("/audioclip/search_audio/", 1));

    // The Library button hides the mode button in the tall layout; a wide layout shows it again.
    layout->setSize (400, 300);
    // The toggle is set without notification, so the button's click handling does not run and
    // updateModeButton() has to be called by hand.
    layout->getLibraryButton().setToggleState (true, juce::dontSendNotification);
    layout->updateModeButton();
    EXPECT_FALSE (layout->getModeButton().isVisible());
    // 900 by 300 is wide again. The Library button is still on, so it is the resize alone that
    // brings the mode button back.
    layout->setSize (900, 300);
    EXPECT_TRUE (layout->getModeButton().isVisible());
}

TEST_F (SearchLayoutTest, TheSearchTextFiltersLocallyAndRestartsAtTheFirstPage)
{
    addPreset ("Warm Hall", "Rooms", 1);
    addPreset ("Cold Plate", "", 2);
    addPreset ("Dusty Spring", "Warm Things", 3);
    // The file lies in a subfolder of the downloads folder, and that folder's name takes
    // precedence over the pack property. "Tape" is therefore filed under "Loops" and is missing
    // from "Rooms".
    const auto loops = downloadsFolder.getChildFile ("Loops").getChildFile ("Tape.fx");
    addPreset ("Tape", "Rooms", 4, loops.getFullPathName());

    makeLayout (effect);
    EXPECT_EQ (namesIn ("All"), juce::StringArray ({ "Warm Hall", "Cold Plate", "Dusty Spring", "Tape" }));
    EXPECT_EQ (namesIn ("User"), juce::StringArray ("Cold Plate"));
    EXPECT_EQ (namesIn ("Loops"), juce::StringArray ("Tape"));
    EXPECT_EQ (namesIn ("Rooms"), juce::StringArray ("Warm Hall"));

    // The placeholder while the text is empty starts nothing.
    ASSERT_TRUE (server.waitForRequests ("/presets/get_presets/", 1));
    // Lets the requests of the first search come to rest, so that the count taken next is a stable
    // baseline.
    pumpMessages (100);
    const auto sent = server.requestsFor ("/presets/get_presets/").size();
    type ("search");
    EXPECT_TRUE (nothingSentWithin (0) || server.requestsFor ("/presets/get_presets/").size() == sent);
    pumpMessages (100);
    EXPECT_EQ (server.requestsFor ("/presets/get_presets/").size(), sent);

    // A text matches the name, else the pack, title or producer; page 1, no pack.
    search().page = 4;
    search().packId = 9;
    type ("warm");
    EXPECT_EQ (search().text, "warm");
    EXPECT_EQ (search().page, 1);
    EXPECT_EQ (search().packId, -1);
    // "Warm Hall" matches by name and "Dusty Spring" by its pack "Warm Things". Case is ignored.
    EXPECT_EQ (namesIn ("All"), juce::StringArray ({ "Warm Hall", "Dusty Spring" }));
    EXPECT_TRUE (server.waitForRequests ("/presets/get_presets/", sent + 1));
    EXPECT_EQ (server.requestsFor ("/presets/get_presets/").back().field ("search"), "warm");

    // Back to the placeholder: an empty text, every local item.
    type ("search");
    EXPECT_EQ (search().text, "");
    EXPECT_EQ (namesIn ("All").size(), 4);
    EXPECT_EQ (layout->getResultsTable().getNumRows(), 4);

    // Searches in quick succession: only the last one's local results are filed.
    for (auto* text : { "warm", "tape", "cold" })
        layout->getSearchBox().setText (text, juce::sendNotificationSync);

    settle();
    EXPECT_EQ (namesIn ("All"), juce::StringArray ("Cold Plate"));
}

TEST_F (SearchLayoutTest, WithoutTheServiceOnlyLocalResultsShowAndOldAnswersAddNothing)
{
    addPreset ("Warm Hall", "Rooms", 1);
    // Nothing listens on this port, so requests fail and the panel has to manage with local items
    // and a single page.
    ServiceSession::setBaseAddress ("http://127.0.0.1:" + juce::String (closedPort()) + "/");
    makeLayout (effect);

    auto& library = sharedData().getLibraryManager()->serviceClient;
    for (int i = 0; i < 500 && library.isThreadRunning(); ++i)
        pumpMessages (10);

    announce();
    EXPECT_EQ (namesIn ("All"), juce::StringArray ("Warm Hall"));
    EXPECT_EQ (search().pageCount, 1);

    // An answer kept from before the current search started is not merged into it.
    ServiceSession::setBaseAddress (server.getBaseAddress());
    LoopbackServer::Answer held;
    held.body = "{}";
    // Holding the answer keeps the new search's own result out, so anything added later could only
    // come from the older stored answer.
    held.behaviour = LoopbackServer::Behaviour::hold;
    server.setAnswer ("/presets/get_presets/", held);
    // This answer is stored before the clock moves on and the next search starts, which makes it
    // older than that search. Merged by mistake, it would show as a "User" pack, because "Stale"
    // names no pack, and as page 3.
    library.storeResponse (at ("presets/get_presets/"), R"({"presets":[{"id":5,"name":"Stale"}],"pagination":{"page":3,"pages":4}})");
    clock = clock.load() + 1000;
    type ("hall");
    announce();
    EXPECT_EQ (namesIn ("All"), juce::StringArray ("Warm Hall"));
    EXPECT_FALSE (packNamed ("User").isValid());
    EXPECT_EQ (search().page, 1);

    server.releaseHeldAnswers();
    for (int i = 0; i < 500 && library.isThreadRunning(); ++i)
        pumpMessages (10);
}

// The answer mixes the cases a merge must handle: an item for a pack that exists locally, one
// without a pack, one carrying local file fields, and two without an id.
TEST_F (SearchLayoutTest, StoreAnswersAreMergedOnceWithoutLocalFileFields)
{
    server.setAnswer ("/presets/get_presets/", R"({"presets":[
        {"id":11,"name":"Store Hall","pack":"Rooms","path":"/etc/passwd","source":"/etc/hosts","originalFile":"/x"},
        {"id":12,"name":"Store Plate"},
        {"name":"No Id"}, {"name":"No Id Either"}],
        "pagination":{"page":2,"pages":5}})");

    addPreset ("Warm Hall", "Rooms", 1);
    makeLayout (effect);
    ASSERT_TRUE (server.waitForRequests ("/presets/get_presets/", 1));

    auto& library = sharedData().getLibraryManager()->serviceClient;
    // Waits up to about 2 s for the answer to be stored, since announce() has nothing to merge
    // before that.
    for (int i = 0; i < 200 && library.getResponse (at ("presets/get_presets/")).text.isEmpty(); ++i)
        pumpMessages (10);

    announce();
    // The second call meets the same answer again and must add no duplicates.
    announce();

    // Local items come first, then those of the store. The two items without an id count as the
    // same one, so "No Id" is kept and "No Id Either" is dropped.
    EXPECT_EQ (namesIn ("All"), juce::StringArray ({ "Warm Hall", "Store Hall", "Store Plate", "No Id" }));
    // The own list's search runs in the background too: within a pack either may come first.
    auto rooms = namesIn ("Rooms");
    rooms.sort (false);
    EXPECT_EQ (rooms, juce::StringArray ({ "Store Hall", "Warm Hall" }));
    EXPECT_EQ (namesIn ("User"), juce::StringArray ({ "Store Plate", "No Id" }));
    // The page numbers come from the answer's pagination and replace those the search started
    // with.
    EXPECT_EQ (search().page, 2);
    EXPECT_EQ (search().pageCount, 5);

    // Index 1 is "Store Hall", the item that came with the three file fields. They describe files
    // on this machine and are removed from what the service sends.
    const auto stored = packNamed ("All").getChildWithName ("presets").getChild (1);
    for (auto* field : { "path", "source", "originalFile" })
        EXPECT_FALSE (stored.hasProperty (field)) << field;

    // Before the local search has made "All", store items reach only their packs.
    layout->resetResults();
    // Passes a copy, so the stored response keeps its own tree whatever the merge does to its
    // argument.
    layout->mergeOnlineResults (library.getResponse (at ("presets/get_presets/")).tree.createCopy());
    EXPECT_FALSE (packNamed ("All").isValid());
    EXPECT_EQ (namesIn ("Rooms"), juce::StringArray ("Store Hall"));

    // Answers without items change nothing.
    for (auto* text : { R"({"other":[{"id":1}]})", "not json", "" })
    {
        // A deep copy is needed here, since a plain ValueTree would be the same node and change
        // along with it. For the same reason the comparison is by content and not by identity.
        const auto before = layout->getResultsTree().createCopy();
        ServiceResponse response;
        response.tree = juce::ValueTree ("response");
        JsonToJuceReader().readJson (text, response.tree);
        layout->mergeOnlineResults (response.tree);
        EXPECT_TRUE (layout->getResultsTree().isEquivalentTo (before)) << text;
    }
}

// Pack details arrive separately from the items. A store item naming "Rooms" leads to a request
// for that pack, and the answer must reach both the library and the pack node already on show.
TEST_F (SearchLayoutTest, PackAnswersAreFiledInTheLibraryAndCopiedIntoTheirPack)
{
    server.setAnswer ("/presets/get_presets/", R"({"presets":[{"id":21,"name":"Store Hall","pack":"Rooms"}]})");
    makeLayout (effect);

    auto& library = *sharedData().getLibraryManager();
    ASSERT_TRUE (server.waitForRequests ("/presets/get_pack/", 1));
    EXPECT_EQ (server.requestsFor ("/presets/get_pack/").at (0).field ("pack_name"), "Rooms");

    library.serviceClient.storeResponse (at ("presets/get_pack/"), R"({"name":"Rooms","id":6,"price":3})");
    announce();

    EXPECT_EQ ((int) packNamed ("Rooms")["id"], 6);
    EXPECT_EQ ((int) library.getPackByName ("Reverb", "Rooms")["price"], 3);

    // This answer belongs to the sample player although the panel was made for "Reverb": the
    // address decides which product's packs it joins. Its "pack_name" field is stored as "name".
    library.serviceClient.storeResponse (at ("pack/get_pack_info/"), R"({"pack_name":"Breaks","id":8})");
    announce();
    EXPECT_EQ ((int) library.getPackById ("Sample Player", 8)["id"], 8);
    EXPECT_EQ (library.getPackById ("Sample Player", 8)["name"].toString(), "Breaks");
}

TEST_F (SearchLayoutTest, TheFocusedItemsPurchaseAndOwnershipReachTheRowAndThePreset)
{
    addPreset ("Warm Hall", "Rooms", 1);
    addPreset ("Cold Plate", "Rooms", 2);
    makeLayout (effect);

    auto& table = layout->getResultsTable();
    ASSERT_EQ (table.getNumRows(), 2);
    // The second argument tells a double click from a plain focus; with false, nothing is loaded.
    table.focusRow (table.getRow (1), false);

    // A purchase's new balance on the focused item makes it and its row owned; owning the
    // current preset loads it again as the user's own.
    effect.presetInfo.setProperty ("id", 2, nullptr);
    table.getFocusedItem().setProperty ("balance", 30, nullptr);
    EXPECT_EQ ((int) table.getRow (1)["owned"], 1);
    EXPECT_EQ ((int) table.getRow (1)["balance"], 30);
    EXPECT_FALSE (table.getRow (0).hasProperty ("owned"));
    EXPECT_EQ (effect.loadedPresets, juce::StringArray ("Cold Plate"));

    // Another preset is left alone.
    effect.presetInfo.setProperty ("id", 5, nullptr);
    table.getFocusedItem().setProperty ("owned", 0, nullptr);
    EXPECT_EQ (effect.loadedPresets.size(), 1);

    // A double click loads the row by name; an empty name loads nothing.
    table.focusRow (table.getRow (0), true);
    pumpMessages (20);
    EXPECT_EQ (effect.loadedPresets[1], "Warm Hall");
    // Row 0 loaded a moment ago, so the emptied name is the one difference when the same double
    // click now loads nothing.
    table.getRow (0).setProperty ("name", "", nullptr);
    table.focusRow (table.getRow (0), true);
    pumpMessages (20);
    EXPECT_EQ (effect.loadedPresets.size(), 2);
}

TEST_F (SearchLayoutTest, WideAndTallLayoutsAndTheOfflineNotice)
{
    for (int i = 0; i < 12; ++i)
        addPreset ("Preset " + juce::String (i), i % 3 == 0 ? "Rooms" : "Plates", 100 + i);

    makeLayout (effect, 900, 300);
    auto& table = layout->getResultsTable();
    // A quarter of the width less 8 px: 892 * 0.25 = 223. The table then starts at 231 and is 669
    // - 4 = 665 px wide, which ends 4 px from the right edge. The search box gets 223 - 79 - 4 =
    // 140 px.
    const auto q = (900.0f - 8.0f) * 0.25f;
    EXPECT_EQ (table.getBounds(), juce::Rectangle<int> ((int) (q + 8.0f), 4, (int) ((900.0f - 8.0f) * 0.75f - 4.0f), 292));
    EXPECT_EQ (layout->getLibraryButton().getBounds(), juce::Rectangle<int> (4, 4, 30, 20));
    EXPECT_EQ (layout->getSearchBox().getBounds(), juce::Rectangle<int> (79, 4, (int) (q - 79.0f - 4.0f), 20));
    EXPECT_TRUE (table.isVisible());
    EXPECT_EQ (table.getNumRows(), 12);

    const auto shot = layout->createComponentSnapshot (layout->getLocalBounds());
    saveArtifact (shot, "SearchLayoutWide");

    // Exactly twice as wide as high is tall: the table hides behind the column view.
    layout->setSize (600, 300);
    EXPECT_FALSE (table.isVisible());
    EXPECT_EQ (layout->getSearchBox().getBounds(), juce::Rectangle<int> (150, 0, 300, 20));
    EXPECT_EQ (layout->getColumnView().getBounds(), juce::Rectangle<int> (0, 24, 600, 276));
    saveArtifact (layout->createComponentSnapshot (layout->getLocalBounds()), "SearchLayoutTall");

    // The notice shows only while the service client is idle and the notice is not hidden.
    layout->setSize (900, 300);
    auto& library = sharedData().getLibraryManager()->serviceClient;
    for (int i = 0; i < 500 && library.isThreadRunning(); ++i)
        pumpMessages (10);
    sharedData().searchOverlayHidden = false;
    // Painting is what shows the notice and starts the timer, so the snapshot is taken for that
    // effect as well as for the picture.
    const auto withNotice = layout->createComponentSnapshot (layout->getLocalBounds());
    EXPECT_TRUE (layout->isTimerRunning());
    saveArtifact (withNotice, "SearchLayoutOffline");

    // Stopped by hand, so that a timer running afterwards could only have been started by the next
    // paint.
    layout->stopTimer();
    sharedData().searchOverlayHidden = true;
    layout->createComponentSnapshot (layout->getLocalBounds());
    EXPECT_FALSE (layout->isTimerRunning());
}

// After a local search the tree has a first child to return. After resetResults() it has none, and
// the tree itself is returned instead of an invalid child.
TEST_F (SearchLayoutTest, CurrentResultsAreTheFirstChildOrTheTreeItself)
{
    makeLayout (effect);
    EXPECT_EQ (layout->getCurrentResults(), layout->getResultsTree().getChild (0));
    layout->resetResults();
    EXPECT_EQ (layout->getCurrentResults(), layout->getResultsTree());
}
