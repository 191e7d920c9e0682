/*
 * Runs the two-column search view against a results tree built by hand, a fake effect and a local
 * test server, and checks what it shows, requests and loads. Packs appended under "packs" turn
 * into tiles, and the selected pack's "presets" or "clips" list turns into rows. The view follows
 * the tree through change callbacks and posted refreshes, so tests pump the message loop between
 * changing the tree and counting items. Presses go to tiles and rows and come out as selection,
 * server requests, or names and paths recorded by the effect. The paging and purchase tests also
 * share the library's service client, whose worker must be idle before a new request can be
 * expected.
 */
#include "SearchViewFixture.h"

#include "library/LibraryManager.h"
#include "base/style/StyleSheet.h"
#include "support/ImageChecks.h"
#include "ui/online/SearchBox.h"
#include "ui/online/SearchColumnView.h"

namespace
{
    // Holds one view of 400 by 300 px over a results tree that the tests edit directly. The view
    // is given a pointer to the effect, so the effect is declared first and outlives it.
    class SearchColumnViewTest  : public SearchViewTest
    {
    protected:
        // The base fixture comes up before the view is built. The tree is still empty when it is
        // handed over, so the tiles in these tests come from later tree changes and not from the
        // initial fill.
        void SetUp() override
        {
            SearchViewTest::SetUp();
            view = std::make_unique<SearchColumnView> (&effect);
            view->setBounds (0, 0, 400, 300);
            view->setResultsTree (results);
        }

        // The view goes first, while the effect, the results tree and what the base fixture set up
        // still exist.
        void TearDown() override
        {
            view.reset();
            SearchViewTest::TearDown();
        }

        // Finds the "packs" node or creates it. The lookup is repeated on each call because a test
        // may replace the whole results tree, which leaves a handle to the old node pointing at a
        // tree the view has dropped.
        juce::ValueTree packsNode()
        {
            auto packs = results.getChildWithName ("packs");

            if (! packs.isValid())
            {
                packs = juce::ValueTree ("packs");
                results.appendChild (packs, nullptr);
            }

            return packs;
        }

        /** Appends the packs one by one, letting the posted refreshes run. */
        void addPacks (std::initializer_list<juce::ValueTree> packs)
        {
            // The appended trees are shared handles and not copies, so a caller can go on editing
            // a pack through its own variable. Tests that need a refresh still pending append to
            // packsNode() directly, without this pumping.
            for (const auto& p : packs)
            {
                packsNode().appendChild (p, nullptr);
                pumpMessages (10);
            }
        }

        // Neither this nor row() checks the index, so tests assert the count first. They also
        // fetch the item again after a change instead of keeping the reference, since a refresh
        // may rebuild the items.
        PackItem& tile (int i)          { return *view->getPackColumn().getItems()[i]; }
        PresetItem& row (int i)         { return *view->getPresetColumn().getItems()[i]; }
        int numTiles()                  { return view->getPackColumn().getItems().size(); }
        int numRows()                   { return view->getPresetColumn().getItems().size(); }

        /** A press near the right end of row i, on its buy or download mark. */
        void pressRightMark (int i)     { press (row (i), *view, { (float) row (i).getWidth() - 5.0f, 10.0f }); }

        // The title and the name differ on purpose: "Kick" gets the name "Kick.wav", so a test can
        // tell which of the two was used. The link sits on an "asset" child, whereas a preset
        // carries its link on itself.
        static juce::ValueTree clip (int id, const juce::String& title, const juce::String& downloadLink)
        {
            auto entry = node ("clip", { { "id", id }, { "title", title }, { "name", title + ".wav" } });
            entry.appendChild (node ("asset", { { "download_link", downloadLink } }), nullptr);
            return entry;
        }

        /** A sample pack whose "clips" list holds the entries. */
        static juce::ValueTree clipPack (int id, const juce::String& name, std::initializer_list<juce::ValueTree> entries)
        {
            auto tree = node ("pack", { { "id", id }, { "name", name }, { "producer", "Ada" } });
            juce::ValueTree clips ("clips");

            // Entries may be of mixed types; some tests put a "preset" node among the clips.
            for (const auto& e : entries)
                clips.appendChild (e, nullptr);

            tree.appendChild (clips, nullptr);
            return tree;
        }

        BrowsedEffect effect;
        juce::ValueTree results { "results" };
        std::unique_ptr<SearchColumnView> view;
    };
}

// Packs are told apart by name here: the second "Drums", id 3 with 9 entries, gets no tile, so
// four packs give three tiles. The first tile is selected without a press, and its 3 rows show
// that the first "Drums" was kept and not the one with 9.
TEST_F (SearchColumnViewTest, PacksArrivingOneByOneBecomeOneTileEachWithTheFirstListed)
{
    addPacks ({ pack (1, "Drums", 3), pack (2, "Keys", 5), pack (3, "Drums", 9), pack (4, "Vox", 1) });

    ASSERT_EQ (numTiles(), 3);
    EXPECT_EQ (tile (0).getPack()["name"].toString(), "Drums");
    EXPECT_EQ (tile (2).getPack()["name"].toString(), "Vox");
    EXPECT_TRUE (tile (0).selected);
    // Comparing two ValueTrees with == asks whether they are the same underlying node, so an equal
    // copy of the list would fail here.
    EXPECT_EQ (view->getPresetColumn().getListTree(), packsNode().getChild (0).getChildWithName ("presets"));
    ASSERT_EQ (numRows(), 3);

    // The selected tile is square, the others half as high, 2 px apart; rows every 24 px.
    const auto w = tile (0).getWidth();
    // Half of the 400 px view is 200; 4 px and the scroll bar's thickness come off that.
    EXPECT_EQ (w, 200 - 4 - view->getPresetViewport().getScrollBarThickness());
    EXPECT_EQ (tile (0).getBounds(), juce::Rectangle<int> (0, 0, w, w));
    EXPECT_EQ (tile (1).getBounds(), juce::Rectangle<int> (0, w + 2, w, w / 2));
    EXPECT_EQ (tile (2).getBounds(), juce::Rectangle<int> (0, w + 2 + w / 2 + 2, w, w / 2));
    // The height is the square tile plus its gap, two half-height tiles with theirs, and 16 px of
    // space at the end. The row column ends with the same 16 px: 3 rows give 24 * 3 + 16 = 88.
    EXPECT_EQ (view->getPackColumn().getHeight(), w + 2 + 2 * (w / 2 + 2) + 16);

    for (int i = 0; i < numRows(); ++i)
        EXPECT_EQ (row (i).getBounds(), juce::Rectangle<int> (0, 24 * i, view->getPresetColumn().getWidth(), 20));

    EXPECT_EQ (view->getPresetColumn().getHeight(), 24 * 3 + 16);

    // The pack list scrolls on its left, the entry list on its right.
    EXPECT_FALSE (view->getPackViewport().isVerticalScrollbarOnTheRight());
    EXPECT_TRUE (view->getPresetViewport().isVerticalScrollbarOnTheRight());

    // An entry added to the selected pack's list gets its row in its place.
    auto presets = packsNode().getChild (0).getChildWithName ("presets");
    // Index 1 puts the new entry between existing ones, so the old rows 1 and 2 must move down.
    // Checking row 3 as well shows that the rows after the insertion still match their entries.
    presets.addChild (node ("preset", { { "name", "Inserted" } }), 1, nullptr);
    pumpMessages (20);
    ASSERT_EQ (numRows(), 4);
    EXPECT_EQ (row (1).presetTree["name"].toString(), "Inserted");
    EXPECT_EQ (row (3).presetTree, presets.getChild (3));
}

// Covers two orders in which a tree change and its posted refresh can cross. Counting rows exposes
// both mistakes: an entry listed twice, and an entry filed under the wrong pack.
TEST_F (SearchColumnViewTest, AnEntryAddedWhileARefreshIsPendingGetsOneRowInItsOwnList)
{
    addPacks ({ pack (1, "Drums", 2), pack (2, "Keys", 3) });
    auto drums = packsNode().getChild (0).getChildWithName ("presets");

    // The refresh posted first lists the new entry; its own posted insertion adds nothing more.
    packsNode().appendChild (pack (3, "Vox", 1), nullptr);
    // No messages run between these two appends, so both updates are queued together. Drums then
    // holds 2 + 1 = 3 entries; a fourth row would mean that the late entry was added by the
    // refresh and again by its own insertion.
    drums.appendChild (node ("preset", { { "name", "Late" } }), nullptr);
    pumpMessages (20);
    ASSERT_EQ (numRows(), 3);
    EXPECT_EQ (row (2).presetTree, drums.getChild (2));

    // An insertion still pending when another pack is chosen stays out of that pack's list.
    drums.appendChild (node ("preset", { { "name", "Later" } }), nullptr);
    // The selection moves to Keys while the insertion for Drums is still queued. Keys has 3
    // entries, so 4 rows would mean that "Later" had landed in the wrong list.
    press (tile (1), *view, { 10.0f, 10.0f });
    pumpMessages (20);
    EXPECT_EQ (numRows(), 3);
    EXPECT_EQ (view->getPresetColumn().getListTree(), packsNode().getChild (1).getChildWithName ("presets"));
}

// Row components are kept and given new entries when the list changes, and just the difference in
// number is created or deleted. The test recognises a kept row by its address.
TEST_F (SearchColumnViewTest, ANewListReusesTheRowsByIndex)
{
    addPacks ({ pack (1, "Drums", 4) });
    std::vector<PresetItem*> before;
    for (int i = 0; i < numRows(); ++i)
        before.push_back (&row (i));

    struct Step { int entries; int reused; };

    // Growing comes before shrinking for a reason. Going from 4 to 6 rows allocates two while the
    // first four are alive, so no new row can share an old address; going down to 2 then leaves
    // two of the originals. After a shrink, a new row could have received a deleted row's address
    // and been counted as reused.
    for (const auto& step : { Step { 6, 4 }, Step { 2, 2 } })
    {
        const auto page = pack (9, "Page", step.entries).getChildWithName ("presets");
        // The list goes straight to the column, past the view and its results tree. The handle
        // keeps the list alive although the pack it was taken from was a temporary.
        view->getPresetColumn().setTree (page);
        ASSERT_EQ (numRows(), step.entries);

        int reused = 0;
        for (int i = 0; i < numRows(); ++i)
        {
            reused += std::find (before.begin(), before.end(), &row (i)) != before.end() ? 1 : 0;
            EXPECT_EQ (row (i).presetTree, page.getChild (i));
        }

        EXPECT_EQ (reused, step.reused);
    }

    // An invalid or childless list empties the column.
    for (const auto& list : { juce::ValueTree(), juce::ValueTree ("presets") })
    {
        // The column is filled with 3 rows before each empty list, so that both cases have
        // something to remove. Without this the second case would start from an empty column and
        // prove nothing.
        view->getPresetColumn().setTree (pack (9, "Page", 3).getChildWithName ("presets"));
        view->getPresetColumn().setTree (list);
        EXPECT_EQ (numRows(), 0);
        EXPECT_EQ (view->getPresetColumn().getNumChildComponents(), 0);
    }
}

TEST_F (SearchColumnViewTest, PressingTilesSelectsThemAndAPackWithoutListsKeepsThePreviousOne)
{
    // This pack has neither a "presets" nor a "clips" child. Choosing it moves the selection, but
    // the entry column has no list to switch to and goes on showing that of Keys.
    auto bare = node ("pack", { { "id", 5 }, { "name", "Bare" } });
    addPacks ({ pack (1, "Drums", 3), pack (2, "Keys", 5), bare });

    press (tile (1), *view, { 10.0f, 10.0f });
    EXPECT_TRUE (tile (1).selected);
    EXPECT_FALSE (tile (0).selected);
    EXPECT_EQ (numRows(), 5);
    // The square shape follows the selection: tile 1 was half as high as wide until it was
    // pressed.
    EXPECT_EQ (tile (1).getHeight(), tile (1).getWidth());

    press (tile (2), *view, { 10.0f, 10.0f });
    EXPECT_TRUE (tile (2).selected);
    EXPECT_EQ (view->getPresetColumn().getListTree(), packsNode().getChild (1).getChildWithName ("presets"));

    // A press on a tile's button is no press on the tile.
    press (tile (0).exploreButton, *view, { 2.0f, 2.0f });
    EXPECT_TRUE (tile (2).selected);

    // A row press selects the entry and its pack.
    press (tile (0), *view, { 10.0f, 10.0f });
    press (row (2), *view, { 50.0f, 10.0f });
    EXPECT_EQ (view->getPresetColumn().getSelectedPreset(), packsNode().getChild (0).getChildWithName ("presets").getChild (2));
    EXPECT_TRUE (row (2).selected);
}

// An entry that names its pack but has pack_id 0 receives the id under which the local library
// knows that pack. The online pack has id 2 and the library's has 77, so finding 77 shows which of
// them was used.
TEST_F (SearchColumnViewTest, AnEntryNamingALocalPackGetsItsId)
{
    sharedData().getLibraryManager()->addOrUpdatePack (effect.getName(), node ("pack", { { "id", 77 }, { "name", "Local" } }));
    addPacks ({ pack (1, "Drums", 1), pack (2, "Local", 0) });

    auto list = packsNode().getChild (1).getChildWithName ("presets");
    auto entry = node ("preset", { { "name", "Own" }, { "pack", "Local" }, { "pack_id", 0 } });
    list.appendChild (entry, nullptr);
    // No messages are pumped before this check: the id is written while appendChild is still
    // running. It can be read through entry because the list holds the same node.
    EXPECT_EQ ((int) entry["pack_id"], 77);

    // An entry of another pack is left alone.
    auto stranger = node ("preset", { { "name", "Else" }, { "pack", "Elsewhere" }, { "pack_id", 0 } });
    list.appendChild (stranger, nullptr);
    EXPECT_EQ ((int) stranger["pack_id"], 0);
}

TEST_F (SearchColumnViewTest, ARedirectEmptiesBothColumnsUntilPacksArrive)
{
    addPacks ({ pack (1, "Drums", 3), pack (2, "Keys", 2) });
    ASSERT_EQ (numTiles(), 2);

    // Assigning to a ValueTree points that object at another node and notifies the listeners
    // registered on the object itself. Both columns must be empty straight away, without waiting
    // for a posted message.
    results = juce::ValueTree ("results");
    EXPECT_EQ (numTiles(), 0);
    EXPECT_EQ (numRows(), 0);
    EXPECT_EQ (view->getResults(), results);

    // Letting the queue run shows that no refresh left over from the old tree brings its packs
    // back.
    pumpMessages (20);
    EXPECT_EQ (numTiles(), 0);

    addPacks ({ pack (3, "Vox", 4) });
    EXPECT_EQ (numTiles(), 1);
    EXPECT_EQ (numRows(), 4);
}

TEST_F (SearchColumnViewTest, ScrollingToTheEndOfALongListAsksForTheNextPageOnce)
{
    auto& client = sharedData().getLibraryManager()->serviceClient;
    // Paging is skipped while the client's worker runs, so work begun during setup has to end
    // first. Otherwise an expected request might not be sent.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! client.isThreadRunning(); }));

    // A scroll position of -1: the list cannot scroll, so the event is sent directly. 0 entries
    // make a 16 px list, which never pages; 1 entry a 40 px one, visible to its end.
    struct Case { int entries; int scrollTo; int requests; };
    // With 40 entries the list is 24 * 40 + 16 = 976 px high. Position 300 leaves part of it below
    // the 300 px view, whereas 2000 is clamped by the viewport to the last possible position and
    // so reaches the end.
    const Case cases[] = { { 0, -1, 0 }, { 40, 300, 0 }, { 40, 2000, 1 }, { 1, -1, 1 } };
    int id = 10;

    for (const auto& c : cases)
    {
        // A fresh id per case, 11 to 14, ties the "pack_id" field of a request to the pack of that
        // case and not to an earlier one.
        ++id;
        results = juce::ValueTree ("results");
        addPacks ({ pack (id, "Pack " + juce::String (id), c.entries) });

        // A list that changes its length moves the bar too; those pages go out first.
        auto& viewport = view->getPresetViewport();
        viewport.setViewPosition (0, 0);
        pumpMessages (50);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! client.isThreadRunning(); }));

        // Filling the list may already have asked for pages, so the search state is reset after
        // that traffic and before counting. A page count of 5 leaves pages to ask for, which makes
        // the scroll position the deciding condition.
        client.searchSettings = {};
        client.searchSettings.kind = SearchSettings::presets;
        client.searchSettings.pageCount = 5;
        const auto before = server.requestsFor ("/presets/get_presets/").size();

        if (c.scrollTo < 0)
            view->scrollBarMoved (&viewport.getVerticalScrollBar(), 0.0);
        else
            viewport.setViewPosition (0, c.scrollTo);

        pumpMessages (20);
        const auto expected = before + (size_t) c.requests;

        if (c.requests > 0)
        {
            ASSERT_TRUE (server.waitForRequests ("/presets/get_presets/", expected)) << c.entries;
            const auto sent = server.requestsFor ("/presets/get_presets/").back();
            EXPECT_EQ (sent.field ("pack_id"), juce::String (id));
            EXPECT_EQ (sent.field ("page"), "2");
        }

        // The count is compared once the worker has finished, so a second request for the same
        // scroll would be seen. For the cases that expect none, it shows that the number has not
        // moved.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! client.isThreadRunning(); }));
        EXPECT_EQ (server.requestsFor ("/presets/get_presets/").size(), expected) << c.entries;
    }

    // While the client's worker runs, no page is asked for.
    LoopbackServer::Answer held;
    // A held answer keeps the worker busy for as long as the test needs, so the second scroll
    // event surely arrives during a request.
    held.behaviour = LoopbackServer::Behaviour::hold;
    server.setAnswer ("/presets/get_presets/", held);
    // Back to page 1, so the first event moves on to page 2. The second must leave it there; a 3
    // would mean that the page was advanced although no request could go out.
    client.searchSettings.page = 1;
    const auto whileBusy = server.requestsFor ("/presets/get_presets/").size() + 1;
    view->scrollBarMoved (&view->getPresetViewport().getVerticalScrollBar(), 0.0);
    ASSERT_TRUE (server.waitForRequests ("/presets/get_presets/", whileBusy));
    ASSERT_TRUE (client.isThreadRunning());
    view->scrollBarMoved (&view->getPresetViewport().getVerticalScrollBar(), 0.0);
    EXPECT_EQ (client.searchSettings.page, 2);
    // The worker waits for this answer, so it has to be released before waiting for the worker to
    // stop. The final count then shows that the ignored event was not made up for later.
    server.releaseHeldAnswers();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! client.isThreadRunning(); }));
    EXPECT_EQ (server.requestsFor ("/presets/get_presets/").size(), whileBusy);
}

// The same mark has two meanings, chosen by whether the entry's file is in the cache. Row 0 is not
// cached and gets downloaded; rows 1 and 2 are cached and get bought, each through the address for
// its type.
TEST_F (SearchColumnViewTest, TheRightMarkDownloadsWhatIsNotCachedAndBuysWhatIs)
{
    signIn (12);
    server.setAnswer ("/clips/purchase", R"({"balance": 7})");
    server.setAnswer ("/presets/purchase/", R"({"balance": 6})");

    const auto missing = link ("media/missing.wav");
    const auto preview = link ("media/loop_p.mp3");
    const auto full = link ("media/full.wav");
    cache (preview);
    cache (full);

    auto presetEntry = node ("preset", { { "id", 300 }, { "name", "Pad" }, { "download_link", full } });
    addPacks ({ clipPack (1, "Breaks", { clip (101, "Missing", missing), clip (102, "Loop", preview) }) });
    // A preset placed in a "clips" list shows that the purchase address follows the entry's own
    // type and not the name of the list. Its row comes from a posted insertion, hence the pumping.
    packsNode().getChild (0).getChildWithName ("clips").appendChild (presetEntry, nullptr);
    pumpMessages (20);
    ASSERT_EQ (numRows(), 3);

    pressRightMark (0);
    EXPECT_TRUE (server.waitForRequests ("/media/missing.wav", 1));
    EXPECT_TRUE (server.requestsFor ("/clips/purchase").empty());

    pressRightMark (1);
    ASSERT_TRUE (server.waitForRequests ("/clips/purchase", 1));
    EXPECT_EQ (server.requestsFor ("/clips/purchase")[0].field ("clip_id"), "102");
    // The request reaching the server is not enough: "owned" is set after the answer has come back
    // through the message loop.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return (bool) row (1).presetTree["owned"]; }));

    // A bought full file is no preview: "owned" stays as it was.
    pressRightMark (2);
    ASSERT_TRUE (server.waitForRequests ("/presets/purchase/", 1));
    EXPECT_EQ (server.requestsFor ("/presets/purchase/")[0].field ("preset_id"), "300");
    // Something that must not happen cannot be waited for, so the answer gets 200 ms to arrive
    // before the property is checked.
    pumpMessages (200);
    EXPECT_FALSE (row (2).presetTree.hasProperty ("owned"));

    // Presses left of the mark buy nothing.
    press (row (1), *view, { 40.0f, 10.0f });
    pumpMessages (200);
    EXPECT_EQ (server.requestsFor ("/clips/purchase").size(), 1u);
}

// The search kind decides what a double click does with the same row: in presets mode it loads by
// name, in audio clips mode it opens the cached file.
TEST_F (SearchColumnViewTest, ADoubleClickLoadsAPresetOrOpensAClip)
{
    auto& client = sharedData().getLibraryManager()->serviceClient;
    const auto cached = cache (link ("media/kick.wav"));
    addPacks ({ clipPack (1, "Breaks", { clip (1, "Kick", link ("media/kick.wav")), clip (2, "Snare", link ("media/snare.wav")),
                                         node ("preset", { { "id", 3 } }) }) });
    ASSERT_EQ (numRows(), 3);

    client.searchSettings.kind = SearchSettings::presets;
    press (row (0), *view, { 40.0f, 10.0f }, {}, 2);
    // This entry has an id but no name, so nothing is loaded and the list below holds just
    // "Kick.wav".
    press (row (2), *view, { 40.0f, 10.0f }, {}, 2);
    EXPECT_EQ (effect.loadedPresets, juce::StringArray ({ "Kick.wav" }));

    client.searchSettings.kind = SearchSettings::audioClips;
    press (row (0), *view, { 40.0f, 10.0f }, {}, 2);
    EXPECT_EQ (effect.openedFiles, juce::StringArray ({ cached.getFullPathName() }));

    // Snare is not cached, so the double click starts its download and opens nothing; the count
    // stays at the one file opened before.
    press (row (1), *view, { 40.0f, 10.0f }, {}, 2);
    EXPECT_TRUE (server.waitForRequests ("/media/snare.wav", 1));
    EXPECT_EQ (effect.openedFiles.size(), 1);

    // A double click beside the rows does nothing.
    press (*view, *view, { 5.0f, 5.0f }, {}, 2);
    EXPECT_EQ (effect.loadedPresets.size() + effect.openedFiles.size(), 2);
}

TEST_F (SearchColumnViewTest, OnlyAPrivilegedAccountsRightClickOpensTheInspector)
{
    auto inspected = node ("pack", { { "id", 4 }, { "name", "Keys" } });
    inspected.appendChild (node ("asset", { { "owned", true } }), nullptr);

    juce::StringArray lines;
    // The inspector lists child nodes before properties, with a child's own properties in a
    // submenu. The iterator is told to enter submenus, so "owned : 1" comes right after "asset"; a
    // true value reads as 1.
    const auto menu = SearchColumnView::createPropertyInspector (inspected);

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        lines.add (it.getItem().text);

    EXPECT_EQ (lines, juce::StringArray ({ "asset", "owned : 1", "id : 4", "name : Keys" }));

    juce::Component window;
    window.setSize (400, 300);
    window.addAndMakeVisible (*view);
    window.addToDesktop (0);
    window.setVisible (true);
    addPacks ({ inspected });

    // An open popup menu counts as a modal component. The menu appears and goes through the
    // message loop, so the test polls this instead of checking once.
    const auto menuOpen = [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; };

    for (const auto& [email, opens] : { std::pair<const char*, bool> { "dj@example.org", false },
                                        std::pair<const char*, bool> { "developer@velmora-software.example", true } })
    {
        // The user id is the same both times, so the address alone makes the difference. The
        // privileged account comes last and is still signed in for the left press after the loop.
        signIn (5, email);
        press (tile (0), *view, { 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (pumpMessagesUntil (menuOpen, opens ? 2000 : 200), opens) << email;
        juce::PopupMenu::dismissAllActiveMenus();
        // A menu left over from this round would be taken for one opened by the next press.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! menuOpen(); }));
    }

    // A left press opens nothing, even for a privileged account.
    press (tile (0), *view, { 10.0f, 10.0f });
    EXPECT_FALSE (pumpMessagesUntil (menuOpen, 200));
    // The window is local and does not own the view, so the view is taken out before the window
    // goes.
    window.removeChildComponent (view.get());
}

// Sends mouse input through the window's peer, so that the components' normal event delivery is
// tested too. One click must have two effects: the row plays its file and the view selects the
// row.
TEST_F (SearchColumnViewTest, PressesThroughTheWindowReachTheViewAfterTheItem)
{
    juce::Component window;
    window.setSize (400, 300);
    window.addAndMakeVisible (*view);
    window.addToDesktop (0);
    window.setVisible (true);

    // The clip carries a local path, so playing needs no download. The file's content is not
    // audio; the test looks at which path was passed on for playing.
    const auto file = appData.getRoot().getChildFile ("hat.mp3");
    ASSERT_TRUE (file.replaceWithText ("audio"));
    addPacks ({ clipPack (1, "Breaks", { node ("clip", { { "title", "Hat" }, { "path", file.getFullPathName() } }) }),
                pack (2, "Keys", 2) });

    // A button held and then no button at the same place make up one complete click.
    sendThroughPeer (row (0), { 10, 10 }, juce::ModifierKeys::leftButtonModifier);
    sendThroughPeer (row (0), { 10, 10 }, {});
    EXPECT_EQ (played.files, juce::StringArray ({ file.getFullPathName() }));
    EXPECT_TRUE (row (0).selected);

    sendThroughPeer (tile (1), { 10, 10 }, juce::ModifierKeys::leftButtonModifier);
    sendThroughPeer (tile (1), { 10, 10 }, {});
    EXPECT_TRUE (tile (1).selected);
    EXPECT_EQ (numRows(), 2);
    window.removeChildComponent (view.get());
}

// Renders the view under a search box and saves the picture, with rows in differing states: free,
// priced, preview link, cached. Beyond that it checks that the picture is not blank and that the
// counts are right.
TEST_F (SearchColumnViewTest, ThreePacksAndTheSearchBoxAsTheBrowserShowsThem)
{
    struct Backdrop  : public juce::Component
    {
        void paint (juce::Graphics& g) override  { g.fillAll (findColour (StyleSheet::schemeBackgroundId)); }
    } browser;

    // Tall enough for the square tile and both half-height ones.
    browser.setSize (480, 520);
    SearchBox search ("search", "search");
    search.setBounds (0, 0, 480, 28);
    view->setBounds (0, 32, 480, 488);
    browser.addAndMakeVisible (search);
    browser.addAndMakeVisible (*view);

    auto drums = pack (1, "Drums", 0);
    auto presets = drums.getChildWithName ("presets");
    const auto kick = cache (link ("media/kick.wav"));
    presets.appendChild (node ("preset", { { "name", "Punchy kick" }, { "price", 0 }, { "dirty", false } }), nullptr);
    presets.appendChild (node ("preset", { { "name", "Locked snare" }, { "price", 2 } }), nullptr);
    auto storeLoop = clip (5, "Store loop with a long title that does not fit", link ("media/loop.wav"));
    storeLoop.getChildWithName ("asset").setProperty ("preview_link", link ("media/loop_p.mp3"), nullptr);
    presets.appendChild (storeLoop, nullptr);
    presets.appendChild (clip (6, "Cached kick", link ("media/kick.wav")), nullptr);

    for (int i = 1; i <= 14; ++i)
        presets.appendChild (node ("preset", { { "name", "Free pad " + juce::String (i) }, { "price", 0 }, { "dirty", false },
                                               { "download_link", link ("media/pad" + juce::String (i) + ".fx") } }), nullptr);

    auto keys = pack (2, "Keys", 7);
    keys.setProperty ("price", 5, nullptr);
    addPacks ({ drums, keys, pack (3, "Vox", 2) });
    // Sets the text for the picture without notifying listeners, so no search starts.
    search.setText ("deep house", juce::dontSendNotification);

    const auto shot = browser.createComponentSnapshot (browser.getLocalBounds());
    const auto file = saveArtifact (shot, "search-column-view");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (isBlank (shot));
    EXPECT_EQ (numTiles(), 3);
    // Four entries made one by one and 14 from the loop.
    EXPECT_EQ (numRows(), 18);
    browser.removeAllChildren();
}
