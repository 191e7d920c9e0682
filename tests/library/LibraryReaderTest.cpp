/*
 * The tests put branch files on disk, load them through a starting manager or by a direct call of
 * the reader, and check which branches were filled. Branches load in the order Samples, Tracks,
 * Presets, Packs, so trouble at one of them shows in those after it. Unreadable content counts as
 * an empty branch and loading goes on, whereas a folder in place of a file ends the load. After a
 * load that ended early, closing must leave the files it did not reach as they were.
 */
#include "LibraryFixture.h"

#include "library/LibraryReader.h"

namespace
{
    using LibraryReaderTest = LibraryTest;

    juce::MemoryBlock randomBytes()
    {
        // The fixed seed gives the same bytes in every run, so a failure can be repeated.
        juce::Random random (20);
        juce::MemoryBlock bytes (4096);

        for (size_t i = 0; i < bytes.getSize(); ++i)
            bytes[i] = (char) random.nextInt (256);

        return bytes;
    }

    juce::MemoryBlock truncated (const juce::MemoryBlock& whole)
    {
        return { whole.getData(), whole.getSize() / 2 };
    }

    /** A tree that claims two thousand million children and carries none. */
    juce::MemoryBlock hugeChildCount()
    {
        juce::MemoryOutputStream out;
        // The stream order is type name, property count, child count. With zero properties the
        // reader goes straight on to the false child count.
        out.writeString ("Tracks");
        out.writeCompressedInt (0);
        out.writeCompressedInt (2000000000);
        return out.getMemoryBlock();
    }

    /** The files of a library with one entry in every branch. */
    struct StoredLibrary
    {
        juce::ValueTree samples = branchWithEntry ("Samples", "Sample", "/music/kick.wav");
        juce::ValueTree tracks = branchWithEntry ("Tracks", "Track", "/music/set.mp3");
        juce::ValueTree presets = branchWithEntry ("Presets", "Reverb", "/presets/Warm.fx");
        juce::ValueTree packs = branchWithEntry ("Packs", "Quorlane", "/packs/Core");
    };
}

TEST_F (LibraryReaderTest, ADamagedBranchStaysEmptyAndTheOthersLoad)
{
    const StoredLibrary stored;

    const struct { const char* what; juce::MemoryBlock tracksFile; } cases[] = {
        { "empty",            {} },
        { "random bytes",     randomBytes() },
        { "truncated",        truncated (streamOf (stored.tracks)) },
        { "huge child count", hugeChildCount() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // This is set in every pass because close() releases held answers. Without it, the change
        // awaited below could come from the pack list and not from the load.
        holdPackListAnswer();
        store ("Samples", stored.samples);
        store (LibraryManager::getBranchFile ("Tracks"), c.tracksFile);
        store ("Presets", stored.presets);
        store ("Packs", stored.packs);

        {
            // The inner scope ends the counter's life before close() destroys the manager it was
            // built on.
            auto& library = open();
            CountedChanges changes (library);

            EXPECT_TRUE (library.samples.isEquivalentTo (stored.samples));
            EXPECT_EQ (library.tracks.getNumChildren(), 0);
            EXPECT_TRUE (library.presets.isEquivalentTo (stored.presets));
            EXPECT_TRUE (library.packs.isEquivalentTo (stored.packs));
            EXPECT_TRUE (pumpMessagesUntil ([&] { return changes.count > 0; }));
        }

        close();

        // The damaged file counted as read: an empty branch stands in its place now.
        EXPECT_EQ (readBack (LibraryManager::getBranchFile ("Tracks")).getNumChildren(), 0);
    }
}

TEST_F (LibraryReaderTest, AFolderInPlaceOfAFileEndsTheLoadAndIsKept)
{
    const StoredLibrary stored;
    holdPackListAnswer();
    store ("Samples", stored.samples);
    store ("Packs", stored.packs);
    ASSERT_TRUE (LibraryManager::getBranchFile ("Tracks").getChildFile ("inside").create().wasOk());
    const auto packsBefore = readBack (LibraryManager::getBranchFile ("Packs"));

    {
        auto& library = open();
        // Samples is read before the folder at Tracks is met and Packs would come after it, so one
        // is filled and the other is empty, and no change is announced.
        CountedChanges changes (library);

        EXPECT_TRUE (library.samples.isEquivalentTo (stored.samples));
        EXPECT_EQ (library.packs.getNumChildren(), 0);
        pumpMessages (200);
        EXPECT_EQ (changes.count, 0);

        // Gives the unread branch new content in memory. Saving it at exit would replace the
        // stored pack, which the comparison after close() would reveal.
        library.packs.appendChild (juce::ValueTree ("Sample Player"), nullptr);
    }

    close();

    EXPECT_TRUE (LibraryManager::getBranchFile ("Tracks").getChildFile ("inside").existsAsFile());
    EXPECT_TRUE (readBack (LibraryManager::getBranchFile ("Packs")).isEquivalentTo (packsBefore));
    // Presets had no file to begin with, and the exit after the broken load does not create one.
    EXPECT_FALSE (LibraryManager::getBranchFile ("Presets").exists());
}

TEST_F (LibraryReaderTest, AStopBetweenBranchesKeepsWhatWasLoaded)
{
    // The manager starts on an empty folder and the files are stored afterwards, so the direct
    // calls below are what loads them.
    auto& library = open();
    const StoredLibrary stored;
    store ("Samples", stored.samples);
    store ("Tracks", stored.tracks);
    store ("Presets", stored.presets);
    store ("Packs", stored.packs);

    // Stops once three branches are in.
    int asked = 0;
    // The stop question is asked before each branch: calls one to three give false, and the fourth
    // gives true before Packs is read. The result false reports an unfinished load.
    EXPECT_FALSE (LibraryReader::loadBranches (library, [&] { return ++asked > 3; }));

    EXPECT_TRUE (library.samples.isEquivalentTo (stored.samples));
    EXPECT_TRUE (library.tracks.isEquivalentTo (stored.tracks));
    EXPECT_TRUE (library.presets.isEquivalentTo (stored.presets));
    EXPECT_EQ (library.packs.getNumChildren(), 0);
    // A later call that is never stopped runs to the end and brings in the missing Packs.
    EXPECT_TRUE (LibraryReader::loadBranches (library, [] { return false; }));
    EXPECT_TRUE (library.packs.isEquivalentTo (stored.packs));
}
