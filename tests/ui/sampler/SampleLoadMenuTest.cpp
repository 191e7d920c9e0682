/*
 * Checks the menus that SampleLoadCommands builds from the library: their rows, artist groups,
 * item ids and colours. Two helpers flatten a juce::PopupMenu into vectors, so the tests compare
 * plain values. Each test fills the shared library, which SetUp has emptied, then builds a menu
 * and reads it. Building also changes the library, since it sorts the list and stores missing UIDs
 * in it, so some tests check the library after the menu.
 */
#include "appdata/MySharedData.h"
#include "base/style/StyleSheet.h"
#include "library/LibraryManager.h"
#include "ui/sampler/SampleLoadCommands.h"

#include <gtest/gtest.h>

namespace
{
    /** The items of one level of a menu, in order. */
    std::vector<const juce::PopupMenu::Item*> itemsOf (const juce::PopupMenu& menu)
    {
        // The pointers refer to items inside the menu, so the caller must keep that menu alive for
        // as long as it uses them.
        std::vector<const juce::PopupMenu::Item*> items;

        // The iterator is not asked to recurse, so submenu items stay out of the result.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            items.push_back (&it.getItem());

        return items;
    }

    /** Each artist submenu's name with its items' texts. */
    std::vector<std::pair<juce::String, juce::StringArray>> groupsOf (const juce::PopupMenu& menu)
    {
        // Texts are copied out, so the result outlives the menu and a temporary menu may be passed
        // in.
        std::vector<std::pair<juce::String, juce::StringArray>> groups;

        for (const auto* artist : itemsOf (menu))
        {
            // Stays empty for an item without a submenu, which then still counts as a group.
            juce::StringArray titles;

            if (artist->subMenu != nullptr)
                for (const auto* item : itemsOf (*artist->subMenu))
                    titles.add (item->text);

            groups.emplace_back (artist->text, titles);
        }

        return groups;
    }

    class SampleLoadMenuTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            StyleSheet::getInstalled();
            const juce::ScopedLock sl (library.lock);
            library.samples.removeAllChildren (nullptr);
            library.tracks.removeAllChildren (nullptr);
            // Restarting the counter makes the ids handed out in each test begin at 10000 again.
            library.nextUID = LibraryManager::firstUID;
        }

        // The shared data lives on if anything else holds a pointer to it, so the entries and the
        // advanced counter are cleared here as well.
        void TearDown() override    { SetUp(); }

        /** Appends an entry; uid 0 leaves it without a "UID". */
        static void add (juce::ValueTree list, const juce::String& artist, const juce::String& title, int uid = 0)
        {
            // The list is passed by value, but a ValueTree copy refers to the same node, so the
            // append reaches the library itself.
            juce::ValueTree entry ("Sample");
            entry.setProperty ("artist", artist, nullptr);
            entry.setProperty ("title", title, nullptr);

            // Leaving the property out is what makes a later menu build give the entry a number.
            if (uid != 0)
                entry.setProperty ("UID", uid, nullptr);

            list.appendChild (entry, nullptr);
        }

        juce::SharedResourcePointer<MySharedData> shared;
        // Initialised from shared, so it must stay declared after it. That pointer also keeps the
        // manager behind this reference alive.
        LibraryManager& library = *shared->getLibraryManager();
    };
}

TEST_F (SampleLoadMenuTest, LoadMenuListsTheLibraryThenTheThreeCommands)
{
    add (library.tracks, "dj", "intro");

    // Kept in a named variable because items points into it until the end of the test.
    const auto menu = SampleLoadCommands::buildLoadMenu (library);
    const auto items = itemsOf (menu);
    ASSERT_EQ (items.size(), 6u);

    EXPECT_EQ (items[0]->text, "Samples");
    EXPECT_FALSE (items[0]->isEnabled) << "an empty sample list shows its submenu disabled";
    EXPECT_NE (items[0]->image, nullptr);

    EXPECT_EQ (items[1]->text, "Tracks");
    EXPECT_TRUE (items[1]->isEnabled);
    ASSERT_NE (items[1]->subMenu, nullptr);
    EXPECT_EQ (items[1]->subMenu->getNumItems(), 1);

    EXPECT_TRUE (items[2]->isSeparator);

    const std::pair<int, const char*> commands[] = { { 217, "Open File" }, { 219, "Scan for Audio" }, { 220, "Browse Online" } };

    for (size_t i = 0; i < std::size (commands); ++i)
    {
        // The commands follow two submenus and a separator, so they start at index 3 and the last,
        // with i = 2, is items[5].
        const auto* item = items[3 + i];
        EXPECT_EQ (item->itemID, commands[i].first);
        EXPECT_EQ (item->text, commands[i].second);
        EXPECT_NE (item->customComponent, nullptr) << "an icon row";
        EXPECT_TRUE (item->isEnabled);
    }
}

TEST_F (SampleLoadMenuTest, EntriesAreGroupedByArtistInNaturalOrder)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> entries;    // artist, title in list order
        std::vector<std::pair<const char*, int>> groups;             // artist, item count in menu order
    };

    // In the first case b, a, a becomes group a with two items, then b with one. In the second "x
    // 9" comes before "x 10", which a plain character comparison would reverse because '1' sorts
    // before '9'. An empty artist name still forms a group and comes first.
    const Case cases[] = {
        { { { "b", "one" }, { "a", "two" }, { "a", "three" } }, { { "a", 2 }, { "b", 1 } } },
        { { { "x 10", "ten" }, { "x 9", "nine" } }, { { "x 9", 1 }, { "x 10", 1 } } },
        { { { "", "nameless" }, { "z", "last" } }, { { "", 1 }, { "z", 1 } } },
        { {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.entries.empty() ? juce::String ("empty") : juce::String (c.entries[0].first));
        // Called again by hand, since entries of the previous case would otherwise join this one's
        // groups.
        SetUp();

        for (const auto& [artist, title] : c.entries)
            add (library.samples, artist, title);

        const auto groups = groupsOf (SampleLoadCommands::buildSamplesMenu (library));
        ASSERT_EQ (groups.size(), c.groups.size());

        for (size_t i = 0; i < groups.size(); ++i)
        {
            EXPECT_EQ (groups[i].first, c.groups[i].first);
            EXPECT_EQ (groups[i].second.size(), c.groups[i].second);
        }

        // The library keeps the sorted order.
        for (int i = 1; i < library.samples.getNumChildren(); ++i)
            EXPECT_LE (library.samples.getChild (i - 1)["artist"].toString().compareNatural (library.samples.getChild (i)["artist"].toString()), 0);
    }
}

TEST_F (SampleLoadMenuTest, EntriesWithoutIdsAreNumberedInSortedOrderOnce)
{
    add (library.tracks, "c", "third");
    add (library.tracks, "a", "first");
    add (library.tracks, "b", "second");
    // This entry brings its own UID. It is kept as it is and does not move the counter, which ends
    // at 10003 and not past 20005.
    add (library.tracks, "d", "beyond", 20005);

    const auto idsOfMenu = [this]
    {
        std::vector<std::pair<juce::String, int>> ids;

        // Must outlive the loops below, which follow pointers into it.
        const auto menu = SampleLoadCommands::buildTracksMenu (library);

        for (const auto* artist : itemsOf (menu))
            for (const auto* item : itemsOf (*artist->subMenu))
                ids.emplace_back (item->text, item->itemID);

        return ids;
    };

    // The entries were added as c, a, b but are numbered after sorting, so "first" of artist a
    // gets 10000 and "third" of artist c gets 10002.
    const std::vector<std::pair<juce::String, int>> expected { { "first", 10000 }, { "second", 10001 },
                                                               { "third", 10002 }, { "beyond", 20005 } };
    EXPECT_EQ (idsOfMenu(), expected);
    EXPECT_EQ (library.nextUID, 10003);
    EXPECT_EQ ((int) library.tracks.getChild (0)["UID"], 10000);

    // The next build finds the numbers in place and hands out none.
    EXPECT_EQ (idsOfMenu(), expected);
    EXPECT_EQ (library.nextUID, 10003);
}

TEST_F (SampleLoadMenuTest, ItemColoursTurnFromTheListsBaseColour)
{
    // Twelve entries under one artist give the indices 0 to 11, enough to reach the eleventh item.
    // They carry UIDs, so no numbering takes place.
    for (int i = 0; i < 12; ++i)
    {
        add (library.samples, "one artist", "s" + juce::String (i), 10100 + i);
        add (library.tracks, "one artist", "t" + juce::String (i), 10200 + i);
    }

    // The array owns the menus, which keeps the item pointers taken in the loop valid.
    const std::pair<juce::PopupMenu, juce::uint32> lists[] = {
        { SampleLoadCommands::buildSamplesMenu (library), 0xFFADD8E6 },
        { SampleLoadCommands::buildTracksMenu (library), 0xFF20B2AA },
    };

    for (const auto& [menu, base] : lists)
    {
        const auto artists = itemsOf (menu);
        ASSERT_EQ (artists.size(), 1u);
        const auto items = itemsOf (*artists[0]->subMenu);
        ASSERT_EQ (items.size(), 12u);

        // The first item has the untouched base colour. At index 10 the hue has turned by 0.010 of
        // a full circle, which is 3.6 degrees.
        EXPECT_EQ (items[0]->colour, juce::Colour (base));
        EXPECT_EQ (items[10]->colour, juce::Colour (base).withRotatedHue (0.010f)) << "the eleventh entry";
        EXPECT_NE (items[10]->colour, items[0]->colour);
    }
}
