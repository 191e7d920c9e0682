/*
 * Checks a table whose rows are the children of a value tree: how columns and cell texts follow
 * from the rows' properties, and how sorting, focusing, paging and dragging work on them. The
 * fixture keeps a handle to the same tree, and handles share their data, so rows appended through
 * it appear in the table and a sort shows in its child order. For that, makeTable has to run
 * before rows are added. Paging goes through the library manager's service client, whose search
 * settings hold the page numbers.
 */
#include "SearchViewFixture.h"

#include "library/LibraryManager.h"
#include "ui/online/CellComponent.h"
#include "ui/online/ValueTreeTable.h"

namespace
{
    class ValueTreeTableTest  : public SearchViewTest
    {
    protected:
        // The table goes first, while what the base fixture set up still exists.
        void TearDown() override
        {
            table.reset();
            SearchViewTest::TearDown();
        }

        // The returned reference is valid until the next makeTable or table.reset(). Assigning the
        // new table builds it before the old one is destroyed, so a test that wants the old one
        // gone first resets it itself.
        ValueTreeTable& makeTable (juce::ValueTree tree = juce::ValueTree ("rows"))
        {
            rows = tree;
            table = std::make_unique<ValueTreeTable> (rows);
            table->setBounds (0, 0, 400, 200);
            return *table;
        }

        // Names count from 0 and ids from 1, so "clip 0" has id 1.
        void addRows (int count)
        {
            for (int i = 0; i < count; ++i)
                rows.appendChild (node ("clip", { { "name", "clip " + juce::String (i) }, { "id", i + 1 } }), nullptr);
        }

        // Reads the tree and not the table, so a sort counts only if it reordered the rows
        // themselves.
        juce::StringArray rowNames() const
        {
            juce::StringArray names;
            for (const auto& r : rows)
                names.add (r["name"].toString());
            return names;
        }

        juce::TableHeaderComponent& header()    { return table->getList().getHeader(); }

        juce::ValueTree rows;
        std::unique_ptr<ValueTreeTable> table;
    };
}

TEST_F (ValueTreeTableTest, ColumnsComeFromTheFirstRowOrFromTheNamesGiven)
{
    // A tree with children: one column per property of the first, 150 px wide.
    auto& built = makeTable (juce::ValueTree ("rows", {}, { node ("clip", { { "title", "Kick" }, { "bpm", 120 } }) }));
    // Passing false counts hidden columns as well.
    ASSERT_EQ (header().getNumColumns (false), 2);
    // Lookups by name and width take column ids, which start at 1 because a table header reserves
    // 0 for "no column".
    EXPECT_EQ (header().getColumnName (1), "title");
    EXPECT_EQ (header().getColumnWidth (2), 150);

    // "user_name" is titled "user"; column 1 takes the 120 px asked, column 2 keeps its
    // minimum, which is wider than the 65 px asked.
    built.hiddenColumnNames.add ("name");
    built.setColumns ({ "name", "user_name" });
    ASSERT_EQ (header().getNumColumns (false), 2);
    EXPECT_EQ (header().getColumnName (1), "name");
    EXPECT_EQ (header().getColumnName (2), "user");
    EXPECT_EQ (header().getColumnWidth (1), 120);
    EXPECT_GT (header().getColumnWidth (2), 65);
    EXPECT_FALSE (built.hiddenColumnNames.contains ("name"));

    // An empty table takes the first row added, its properties in reverse order.
    table.reset();
    makeTable();
    EXPECT_EQ (header().getNumColumns (false), 0);
    rows.appendChild (node ("clip", { { "name", "Kick" }, { "pack_name", "Drums" }, { "_secret", 1 } }), nullptr);
    // Ids follow the property order while positions run backwards, so "_secret", the third
    // property, has id 3 at index 0. The titles here are the part before the underscore:
    // "pack_name" gives "pack" and "_secret" gives nothing.
    ASSERT_EQ (header().getNumColumns (false), 3);
    EXPECT_EQ (header().getColumnIdOfIndex (0, false), 3);
    EXPECT_EQ (header().getColumnName (3), "");
    EXPECT_EQ (header().getColumnName (2), "pack");
    EXPECT_EQ (header().getColumnName (1), "name");
    EXPECT_EQ (table->getNumRows(), 1);

    // A later row changes no columns; no tree means no rows.
    rows.appendChild (node ("clip", { { "other", 1 } }), nullptr);
    EXPECT_EQ (header().getNumColumns (false), 3);
    table->setTree ({});
    EXPECT_EQ (table->getNumRows(), 0);
}

TEST_F (ValueTreeTableTest, CellTextFollowsTheColumnRules)
{
    // The lists held by row stay alive as long as the cases array, so the loop below can still
    // read them.
    struct Case { std::initializer_list<juce::NamedValueSet::NamedValue> row; const char* column; const char* text; };

    // A price that is zero, missing, not a number or marked owned reads "Owned"; cents appear only
    // when there are some. A length of 3725 s is 1 * 3600 + 2 * 60 + 5, hence 1:02:05, and under
    // an hour the minutes get two digits. The tempo is cut, not rounded, so 120.7 gives 120. Where
    // several properties fit a column, "user_name" beats "username" and a "_subdir" beats the
    // plain name. A name of "-" counts as missing and lets the title in. Text gets a capital first
    // letter.
    const Case cases[] = {
        { { { "price", 0 } }, "price", "Owned" },
        { { { "price", 5 } }, "price", "$5" },
        { { { "price", 4.5 } }, "price", "$4.50" },
        { { { "price", 5 }, { "owned", true } }, "price", "Owned" },
        { { { "price", "cheap" } }, "price", "Owned" },
        { {}, "price", "Owned" },
        { { { "length", 59 } }, "length", "00:59" },
        { { { "length", 75 } }, "length", "01:15" },
        { { { "length", 3600 } }, "length", "1:00:00" },
        { { { "length", 3725 } }, "length", "1:02:05" },
        { { { "length", "long" } }, "length", "00:00" },
        { { { "bpm", 120.7 } }, "bpm", "120" },
        { { { "bpm", "fast" } }, "bpm", "0" },
        { { { "producer", "ada" } }, "user", "Ada" },
        { { { "artist", "bo" } }, "user", "Bo" },
        { { { "username", "cy" }, { "user_name", "dee" } }, "user", "Dee" },
        { { { "producer_name", "eve" } }, "creator", "Eve" },
        { {}, "user", "-" },
        { { { "name", "-" }, { "title", "kick loop" } }, "name", "Kick loop" },
        { { { "preset_name", "warm" } }, "preset", "Warm" },
        { { { "pack", "x" }, { "pack_subdir", "drums" } }, "pack", "Drums" },
        { { { "group_name", "one" }, { "group_subdir", "two" } }, "group", "Two" },
        { { { "name", "lower" } }, "name", "Lower" },
    };

    for (const auto& c : cases)
    {
        auto row = node ("item", c.row);
        // The row is printed with the column because many cases share a column name.
        EXPECT_EQ (ValueTreeTable::getCellText (row, c.column), juce::String (c.text)) << c.column << " " << row.toXmlString();
    }

    // A child tree named after the column gives its first property.
    auto row = node ("item", {});
    // The column asked for is "user" while the child is called "user_name", so the longer form is
    // found among children as it is among properties.
    row.appendChild (node ("user_name", { { "first", "fay" } }), nullptr);
    EXPECT_EQ (ValueTreeTable::getCellText (row, "user"), "Fay");
    // No row at all gives an empty text, unlike a row that lacks the field, which gives "-".
    EXPECT_EQ (ValueTreeTable::getCellText ({}, "name"), "");
}

TEST_F (ValueTreeTableTest, SortingTheSameColumnAgainReversesAndAnotherKeepsTheDirection)
{
    makeTable();
    table->setColumns ({ "name", "user_name" });

    for (auto* name : { "b1", "a10", "A2" })
        rows.appendChild (node ("clip", { { "name", name } }), nullptr);

    // "user" is no property: sorting by it compares every row as equal and keeps the
    // direction for the next column.
    table->sortOrderChanged (2, true);
    table->sortOrderChanged (1, true);
    // Comparing character by character without regard to case would put "a10" first, since '1'
    // comes before '2'; the expected order rules that out.
    EXPECT_EQ (rowNames(), juce::StringArray ({ "A2", "a10", "b1" }));
    // The argument is true again and the order still reverses, so the direction comes from the
    // table's own state and not from the caller.
    table->sortOrderChanged (1, true);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "b1", "a10", "A2" }));
    table->sortOrderChanged (2, true);
    table->sortOrderChanged (1, true);
    EXPECT_EQ (rowNames(), juce::StringArray ({ "b1", "a10", "A2" }));
    // Id 0 names no column, and the call must leave all three rows in place.
    table->sortOrderChanged (0, true);
    EXPECT_EQ (rows.getNumChildren(), 3);
}

TEST_F (ValueTreeTableTest, FocusingARowCopiesAndSelectsItAndADoubleClickAnnouncesIt)
{
    makeTable();
    table->setColumns ({ "name" });
    addRows (3);
    ChangeCounter changes;
    table->addChangeListener (&changes);

    // With nothing focused the holder itself is returned; once a row is focused, its only child
    // is.
    EXPECT_EQ (table->getFocusedItem(), table->focusedItem);

    table->focusRow (rows.getChild (1), false);
    ASSERT_EQ (table->focusedItem.getNumChildren(), 1);
    // Equal content but a different identity proves a copy: editing the focused item does not
    // touch the row in the table.
    EXPECT_TRUE (table->getFocusedItem().isEquivalentTo (rows.getChild (1)));
    EXPECT_NE (table->getFocusedItem(), rows.getChild (1));
    EXPECT_EQ (table->getList().getSelectedRow(), 1);

    // A row of another tree is copied but selects nothing new.
    table->focusRow (node ("clip", { { "name", "elsewhere" } }), false);
    EXPECT_EQ (table->getFocusedItem()["name"].toString(), "elsewhere");
    EXPECT_EQ (table->getList().getSelectedRow(), 1);

    // Change messages are delivered by the message loop, so it has to run before a count of 0
    // means anything.
    pumpMessages (20);
    EXPECT_EQ (changes.count.load(), 0);
    table->focusRow (rows.getChild (2), true);
    pumpMessages (20);
    EXPECT_EQ (changes.count.load(), 1);
    EXPECT_EQ (table->getList().getSelectedRow(), 2);
    // The table is a fixture member and outlives this local listener, so the listener must be
    // removed before the test body ends.
    table->removeChangeListener (&changes);
}

TEST_F (ValueTreeTableTest, AtTheEndOfTheListTheNextPageIsAskedForOnceAndTheViewMovesBack)
{
    makeTable();
    table->setColumns ({ "name" });
    addRows (40);

    auto& library = sharedData().getLibraryManager()->serviceClient;
    // Waits up to 500 * 10 ms, about five seconds, for a service thread that is already running,
    // so that the page settings are changed while it is idle.
    for (int i = 0; i < 500 && library.isThreadRunning(); ++i)
        pumpMessages (10);

    library.searchSettings.kind = SearchSettings::presets;
    // Page 1 of 2 leaves exactly one further page to ask for.
    library.searchSettings.page = 1;
    library.searchSettings.pageCount = 2;

    auto* viewport = table->getList().getViewport();
    // The largest scroll offset: the content height less the visible height. It must be above
    // zero, or the view would be at its end from the start.
    const auto range = viewport->getViewedComponent()->getHeight() - viewport->getViewHeight();
    ASSERT_GT (range, 0);

    // Not at the end: nothing.
    table->mouseWheelMove (mouseEventOn (*table, { 10.0f, 50.0f }, { 10.0f, 50.0f }), {});
    EXPECT_EQ (library.searchSettings.page, 1);

    viewport->setViewPosition (0, range);
    ASSERT_TRUE (table->isScrolledToEnd());
    table->mouseWheelMove (mouseEventOn (*table, { 10.0f, 50.0f }, { 10.0f, 50.0f }), {});
    EXPECT_EQ (library.searchSettings.page, 2);
    // Moving back to 95 % takes the view off the end, so the next wheel step does not ask for
    // another page at once. With a range of 680 px it lands at 646.
    EXPECT_EQ (viewport->getViewPositionY(), juce::roundToInt (0.95 * range));
    EXPECT_TRUE (server.waitForRequests ("/presets/get_presets/", 1));

    // The last page moves the view without a request.
    while (library.isThreadRunning())
        pumpMessages (10);

    viewport->setViewPosition (0, range);
    // This time a drag reaches the end, so both the wheel and the drag handler are covered.
    table->mouseDrag (mouseEventOn (*table, { 10.0f, 60.0f }, { 10.0f, 50.0f }));
    EXPECT_EQ (library.searchSettings.page, 2);
    EXPECT_EQ (viewport->getViewPositionY(), juce::roundToInt (0.95 * range));
    pumpMessages (100);
    EXPECT_EQ (server.requestsFor ("/presets/get_presets/").size(), 1u);
}

TEST_F (ValueTreeTableTest, DragsOfferWebLinksAsTextAndAbsolutePathsAsFiles)
{
    makeTable();
    table->setColumns ({ "name" });

    struct Case { const char* path; const char* download; const char* preview; const char* description; const char* file; };

    // An absolute path wins over both links and is offered as a file; without one, the download
    // link goes before the preview. A relative path offers nothing. No case offers a text and a
    // file together.
    const Case cases[] = {
        { "", "", "http://example.org/p.mp3", "http://example.org/p.mp3", "" },
        { "", "http://example.org/full.wav", "http://example.org/p.mp3", "http://example.org/full.wav", "" },
        { "/samples/with blank/kick.wav", "http://example.org/full.wav", "", "", "/samples/with blank/kick.wav" },
        { "/samples/kick.wav", "", "", "", "/samples/kick.wav" },
        { "relative/kick.wav", "", "", "", "" },
        { "", "", "", "", "" },
    };

    for (const auto& c : cases)
    {
        rows.removeAllChildren (nullptr);
        rows.appendChild (node ("clip", { { "path", c.path }, { "download_link", c.download }, { "preview_link", c.preview } }), nullptr);
        // The description is built from the selected rows, so the new row must be selected after
        // the old one was removed.
        table->getList().selectRow (0);

        EXPECT_EQ (table->getDragSourceDescription (table->getList().getSelectedRows()).toString(), juce::String (c.description)) << c.path;
        EXPECT_EQ (ValueTreeTable::getExternalDragFile (rows.getChild (0)), juce::String (c.file)) << c.path;
    }

    // A void description tells the list box not to start a drag.
    EXPECT_TRUE (table->getDragSourceDescription ({}).isVoid());

    // A drag entering marks the table, a drop clears the mark and changes nothing; leaving
    // keeps it.
    const juce::DragAndDropTarget::SourceDetails details ("anything", nullptr, {});
    // A deep copy is needed here, as a plain assignment would share the data and compare equal to
    // itself.
    const auto before = rows.createCopy();
    table->itemDragEnter (details);
    table->itemDragExit (details);
    EXPECT_TRUE (table->isDragOver());
    table->itemDropped (details);
    table->filesDropped ({ "/etc/passwd" }, 0, 0);
    EXPECT_FALSE (table->isDragOver());
    EXPECT_TRUE (rows.isEquivalentTo (before));
}

TEST_F (ValueTreeTableTest, ARealDragStartsOnlyOnceTheMouseHasMovedTenPixels)
{
    makeTable();
    table->setColumns ({ "name", "user_name", "price" });
    table->setSize (420, 140);

    const auto address = link ("clips/kick.wav");
    cache (address);
    // By the cell rules the four prices read $2, $0.50, Owned and Owned, and the last row shows
    // its long title because its name is "-".
    rows.appendChild (node ("clip", { { "name", "kick" }, { "producer", "ada" }, { "price", 2 }, { "download_link", address } }), nullptr);
    rows.appendChild (node ("clip", { { "name", "lost" }, { "user_name", "bo" }, { "price", 0.5 }, { "path", "null" } }), nullptr);
    rows.appendChild (node ("clip", { { "name", "owned" }, { "price", 3 }, { "owned", true }, { "preview_link", link ("p/o.mp3") } }), nullptr);
    rows.appendChild (node ("clip", { { "title", "a very long title that does not fit its column at all" }, { "name", "-" } }), nullptr);

    juce::Component window;
    window.addAndMakeVisible (*table);
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Puts the window 20 px from the right and bottom edges of the usable screen area: 440 - 420
    // and 160 - 140.
    window.setBounds (area.getRight() - 440, area.getBottom() - 160, 420, 140);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    pumpMessages (100);

    saveArtifact (table->createComponentSnapshot (table->getLocalBounds()), "ValueTreeTable");

    // The arguments are a column id and a row index, so this is the second row's cell in the
    // "user" column.
    auto* cell = dynamic_cast<CellComponent*> (table->getList().getCellComponent (2, 1));
    ASSERT_NE (cell, nullptr);
    EXPECT_EQ (cell->getRow(), rows.getChild (1));

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    sendThroughPeer (*cell, { 40, 10 }, left);
    // The press was at (40, 10), so this point is about 4.5 px away and starts nothing. The first
    // step of the loop below, (50, 14), is about 10.8 px away and passes the limit.
    sendThroughPeer (*cell, { 44, 12 }, left);
    EXPECT_FALSE (cell->isDragAndDropActive());

    for (int x = 50; x <= 90; x += 10)
    {
        sendThroughPeer (*cell, { x, 14 }, left);
        // Messages run between the steps so that the drag can start and follow the mouse.
        pumpMessages (20);
    }

    EXPECT_TRUE (cell->isDragAndDropActive());

    // Releasing ends the drag and leaves the rows as they were.
    sendThroughPeer (*cell, { 90, 14 }, {});
    // The end of the drag is awaited because it may come only after further messages.
    EXPECT_TRUE (pumpMessagesUntil ([cell] { return ! cell->isDragAndDropActive(); }, 3000));
    EXPECT_EQ (rows.getNumChildren(), 4);

    // The table outlives this local window, so it is taken out before the window is destroyed.
    window.removeFromDesktop();
    window.removeChildComponent (table.get());
}
