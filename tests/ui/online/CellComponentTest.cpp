/*
 * Checks the table cell that shows one property of an online item: its text colour, preview
 * presses, buy button and privileged menu. Each cell is built over a ValueTree row that also hangs
 * under one shared tree, so what one cell changes in a row is visible to the other cells of that
 * row and to the test. A test sets the server's answer first, then acts on the cell, then waits
 * for the request or for the row to change, because answers take effect only once the message loop
 * runs.
 */
#include "SearchViewFixture.h"

#include "base/shell/ProgramConstants.h"
#include "service/ReadResponseNow.h"
#include "ui/online/CellComponent.h"
#include "ui/online/ValueTreeTable.h"

#include <AccountSettings.h>

namespace
{
    class CellComponentTest  : public SearchViewTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture is set up first and taken down last, so the table and the cells
            // live entirely inside its lifetime.
            SearchViewTest::SetUp();
            // A ValueTree is a shared handle, so rows appended later through cell() land in the
            // same tree that the table was given here.
            table = std::make_unique<ValueTreeTable> (rows);
            table->setColumns ({ "name", "price" });
        }

        void TearDown() override
        {
            // The cells were built from *table, so they have to go before it does.
            cells.clear();
            table.reset();
            SearchViewTest::TearDown();
        }

        // Hangs the row under rows and builds a cell for one column of it. Passing a row that is
        // already there, as the preview test does for its price cell, adds no second child. The
        // returned reference stays good while the vector grows, because only the unique_ptrs move
        // and not the cells.
        CellComponent& cell (juce::ValueTree row, const juce::String& title)
        {
            rows.appendChild (row, nullptr);
            cells.push_back (std::make_unique<CellComponent> (*table, row, title));
            cells.back()->setBounds (0, 0, 150, 22);
            return *cells.back();
        }

        // Paints into an offscreen image, so no window is needed. The image takes the cell's size,
        // 150 by 22 from cell(); a cell without a size would ask for an empty image.
        static void paintOnce (CellComponent& c)
        {
            juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
            juce::Graphics g (image);
            c.paint (g);
        }

        juce::ValueTree rows { "rows" };
        std::unique_ptr<ValueTreeTable> table;
        std::vector<std::unique_ptr<CellComponent>> cells;
    };
}

TEST_F (CellComponentTest, TheTextColourTellsLocalUnreachableAndDownloadedItems)
{
    // A remote item whose download already lies below "Downloads" gets that file as its path
    // at the first paint, and is drawn in the local colour from then on.
    const auto address = link ("clips/kick.wav");
    // The copy must exist before paintOnce, since the paint is what looks for it and writes
    // "path".
    const auto copy = cache (address);
    auto& remote = cell (node ("clip", { { "name", "kick" }, { "download_link", address } }), "name");
    paintOnce (remote);
    EXPECT_EQ (remote.getRow()["path"].toString(), copy.getFullPathName());
    EXPECT_EQ (remote.computeTextColour(), juce::Colour (CellComponent::localItemColour));

    // Without the copy nothing is stored; an address leading out of "Downloads" stores nothing.
    auto& missing = cell (node ("clip", { { "download_link", link ("clips/snare.wav") } }), "name");
    // %2E is an escaped dot, so the address decodes to clips/../../../Settings/user: the first
    // step up cancels "clips" and the other two climb further.
    auto& escaping = cell (node ("clip", { { "download_link", link ("clips/%2E%2E/%2E%2E/%2E%2E/Settings/user") } }), "name");
    paintOnce (missing);
    paintOnce (escaping);
    EXPECT_FALSE (missing.getRow().hasProperty ("path"));
    EXPECT_FALSE (escaping.getRow().hasProperty ("path"));
    EXPECT_NE (missing.computeTextColour(), juce::Colour (CellComponent::localItemColour));

    // The location "null" is drawn pale red.
    auto& unreachable = cell (node ("clip", { { "path", "null" } }), "name");
    // Red has full brightness, so a saturation of 0.3 keeps red at 255 and lifts green and blue to
    // about 178.
    EXPECT_EQ (unreachable.computeTextColour(), juce::Colours::red.withSaturation (0.3f));
}

TEST_F (CellComponentTest, APressOnTheMarkPreviewsAndAPressOnThePreviewedRowStops)
{
    const auto address = link ("clips/p.mp3");
    auto& name = cell (node ("clip", { { "name", "loop" }, { "preview_link", address } }), "name");
    // A second cell on the same row: previewing belongs to the row, so a press here can stop what
    // the name cell started.
    auto& price = cell (name.getRow(), "price");
    auto& preset = cell (node ("preset", { { "name", "warm" }, { "download_link", link ("presets/warm.fx") } }), "name");
    auto& other = cell (node ("clip", { { "name", "other" }, { "preview_link", link ("clips/o.mp3") } }), "title");

    // The mark depends on column and row. The "name" and "title" cells with a preview link have
    // it; the price cell of the same row does not, nor does a preset that has only a download
    // link.
    EXPECT_TRUE (name.showsPreviewMark());
    EXPECT_FALSE (price.showsPreviewMark());
    EXPECT_FALSE (preset.showsPreviewMark());
    EXPECT_TRUE (other.showsPreviewMark());

    // Off the mark nothing plays; on it the link plays and the row is focused.
    press (name, name, { 100.0f, 10.0f });
    EXPECT_TRUE (played.links.isEmpty());
    // Only x differs from the press before, 10 instead of 100 in a cell 150 wide, so the mark is
    // told by horizontal position.
    press (name, name, { 10.0f, 10.0f });
    ASSERT_EQ (played.links, juce::StringArray (address));
    EXPECT_TRUE (name.isPreviewingThisItem());
    EXPECT_TRUE (table->getFocusedItem().isEquivalentTo (name.getRow()));

    // Any press on the previewed row stops it, even one by a right button of an ordinary
    // account, which opens no menu.
    signIn (4, "someone@example.org");
    press (price, price, { 100.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (played.stops, 1);
    EXPECT_FALSE (name.isPreviewingThisItem());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE (server.requestsFor ("/presets/list_packs/").empty());

    // Another row's mark starts that row.
    press (other, other, { 10.0f, 10.0f });
    EXPECT_EQ (played.playing, link ("clips/o.mp3"));

    // Without links a positive id links to the store's clip download.
    auto& byId = cell (node ("clip", { { "name", "n" }, { "id", 42 } }), "name");
    EXPECT_EQ (byId.getItemLink(), link ("audioclip/download/42"));
    // An id of -3 is not positive, so the link is empty and not audioclip/download/-3.
    EXPECT_EQ (cell (node ("clip", { { "id", -3 } }), "name").getItemLink(), "");
}

TEST_F (CellComponentTest, TheBuyButtonShowsForWholePricesAndAPurchaseMarksTheRowOwned)
{
    struct Case { juce::var price; bool owned; bool offered; };
    // Only the price of 5 is offered. The 3 falls out by ownership alone; 0.5, 0, "many" and the
    // missing price fall out by value.
    const Case cases[] = { { 5, false, true }, { 0.5, false, false }, { 0, false, false }, { 3, true, false },
                           { "many", false, false }, { {}, false, false } };

    for (const auto& c : cases)
    {
        auto row = node ("clip", { { "id", 7 }, { "owned", c.owned } });
        // A void price is not set at all, so the last case is a row without the property, not one
        // that holds an empty value.
        if (! c.price.isVoid())
            row.setProperty ("price", c.price, nullptr);

        auto& priceCell = cell (row, "price");
        paintOnce (priceCell);
        EXPECT_EQ (priceCell.offersPurchase(), c.offered) << c.price.toString();
        EXPECT_EQ (priceCell.getBuyButton().isVisible(), c.offered) << c.price.toString();
    }

    EXPECT_FALSE (cell (node ("clip", { { "price", 5 } }), "name").getBuyButton().isShowing());

    signIn (12);

    // A failed purchase leaves the row as it was.
    server.setAnswer ("/presets/purchase/", R"({"error_message":"Not enough credit"})");
    auto& preset = cell (node ("preset", { { "id", 31 }, { "price", 5 }, { "searchtype", "presets" } }), "price");
    // Calling buttonClicked directly runs the handler at once, whereas triggerClick would only
    // post a message.
    preset.buttonClicked (&preset.getBuyButton());
    ASSERT_TRUE (server.waitForRequests ("/presets/purchase/", 1));
    // The wait above ends when the request has reached the server. Pumping on gives the answer
    // time to be handled, so an "owned" set by mistake would be seen.
    pumpMessages (200);
    EXPECT_FALSE (preset.getRow().hasProperty ("owned"));
    EXPECT_EQ (server.requestsFor ("/presets/purchase/").at (0).field ("preset_id"), "31");

    // A clip, by its search type or by its id alone: bought, reported, and asked about again.
    server.setAnswer ("/clips/purchase", R"({"balance":"20"})");
    auto& clip = cell (node ("clip", { { "id", 8 }, { "price", 2 }, { "searchtype", "clips" } }), "price");
    clip.buttonClicked (&clip.getBuyButton());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return (bool) clip.getRow()["owned"]; }));
    EXPECT_EQ (ValueTreeTable::getCellText (clip.getRow(), "price"), "Owned");
    EXPECT_EQ (server.requestsFor ("/clips/purchase").at (0).field ("clip_id"), "8");
    EXPECT_TRUE (server.waitForRequests ("/presets/CW_asset_purchased/", 1));
    EXPECT_TRUE (server.waitForRequests ("/audioclip/get_audio_info/", 1));

    auto& plain = cell (node ("clip", { { "id", 9 }, { "price", 2 } }), "price");
    plain.buttonClicked (&plain.getBuyButton());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return (bool) plain.getRow()["owned"]; }));

    // The search type outranks the id here: with "packs" no clip purchase is sent, and the count
    // stays at two, for the ids 8 and 9.
    auto& odd = cell (node ("clip", { { "id", 10 }, { "price", 2 }, { "searchtype", "packs" } }), "price");
    odd.buttonClicked (&odd.getBuyButton());
    pumpMessages (200);
    EXPECT_FALSE (odd.getRow().hasProperty ("owned"));
    EXPECT_EQ (server.requestsFor ("/clips/purchase").size(), 2u);
}

TEST_F (CellComponentTest, ThePrivilegedMenuFilesPresetsInPacksAndDeletesOnlyWhatTheStoreDeleted)
{
    signIn (5, AccountSettings::privilegedAccounts[0]);
    server.setAnswer ("/presets/list_packs/", R"({"packs":[{"id":3,"name":"Drums"},{"id":4,"name":"Keys"}]})");
    auto& preset = cell (node ("preset", { { "id", 77 }, { "name", "warm" }, { "pack", "Keys" } }), "name");

    // The menu's pack list is asked for at the right press, for the product's short name; the
    // menu opens when the list comes.
    ASSERT_TRUE (sharedData().isPrivilegedAccount());
    press (preset, preset, { 100.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (server.waitForRequests ("/presets/list_packs/", 1));
    EXPECT_EQ (server.requestsFor ("/presets/list_packs/").size(), 1u);
    EXPECT_EQ (server.requestsFor ("/presets/list_packs/").at (0).field ("product"), "Quorlane");
    // dismissAllActiveMenus returns true only if a menu was open, so this both waits for the menu
    // and closes it before the test goes on.
    EXPECT_TRUE (pumpMessagesUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }));

    // The list is read again, synchronously, so that the menu can be built and inspected without a
    // popup on screen.
    ServiceResponse packs;
    readResponseNow (packs, API_Adaptor::packListAddress ("VL Quorlane"));
    const auto menu = CellComponent::createAccountMenu (preset.getRow(), packs.tree);

    juce::StringArray lines;
    // With true the iterator also enters submenus, so the packs are listed right after their
    // parent "Packs".
    juce::PopupMenu::MenuItemIterator it (menu, true);
    while (it.next())
        lines.add (juce::String (it.getItem().itemID) + (it.getItem().isTicked ? "*" : "") + " " + it.getItem().text);

    // Pack lines carry 1000 plus the pack's id, so "Keys" with id 4 is 1004, ticked because the
    // row's pack is "Keys". Property lines count up from 2000 in the row's order. The lines with
    // 0, the submenu title and the separator, are not choices.
    EXPECT_EQ (lines, juce::StringArray ({ "0 Packs", "1003 Drums", "1004* Keys", "1 Delete", "0 ", "2000 id: 77",
                                           "2001 name: warm", "2002 pack: Keys" }));

    // An unreachable list leaves "Packs" empty and no property lines for an invalid row.
    const auto bare = CellComponent::createAccountMenu ({}, juce::ValueTree ("response"));
    // getNumItems leaves out separators and submenu contents, so the two are "Packs" and "Delete".
    EXPECT_EQ (bare.getNumItems(), 2);

    // Result 1004 less the base of 1000 gives the pack_id 4 that is sent.
    preset.handleMenuResult (1004);
    ASSERT_TRUE (server.waitForRequests ("/presets/add_preset_to_pack/", 1));
    EXPECT_EQ (server.requestsFor ("/presets/add_preset_to_pack/").at (0).field ("preset_id"), "77");
    EXPECT_EQ (server.requestsFor ("/presets/add_preset_to_pack/").at (0).field ("pack_id"), "4");

    preset.handleMenuResult (0);
    preset.handleMenuResult (2001);
    pumpMessages (200);
    // The three are the list for the press, the list read by readResponseNow and the filing in a
    // pack. Result 0, a menu closed without a choice, and 2001, a property line, send nothing.
    EXPECT_EQ (server.allRequests().size(), 3u);

    // A refused or empty answer keeps the row and says why; a plain answer clears it.
    struct Case { const char* answer; const char* notice; };

    // The first answer brings its own message; the empty one has none, so the fixed text "Delete
    // Failed!" appears.
    for (const auto& c : { Case { R"({"error_message":"Not yours"})", "Not yours" }, Case { "", "Delete Failed!" } })
    {
        server.setAnswer ("/presets/delete/", c.answer);
        preset.handleMenuResult (1);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return notices.contains (c.notice); })) << c.answer;
        EXPECT_TRUE (preset.getRow().isValid()) << c.answer;
    }

    EXPECT_EQ (server.requestsFor ("/presets/delete/").at (0).field ("email"), AccountSettings::privilegedAccounts[0]);

    server.setAnswer ("/presets/delete/", R"({"deleted":true})");
    preset.handleMenuResult (1);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! preset.getRow().isValid(); }));
    EXPECT_EQ (ValueTreeTable::getCellText (preset.getRow(), "user"), "-");
    // The cell lets go of its own handle only: the row stays under rows, which still has its one
    // child.
    EXPECT_EQ (rows.getNumChildren(), 1);
}
