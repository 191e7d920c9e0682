/*
 * The tests start a library manager on a fresh data folder, change its tree or the files on disk,
 * close it, and check what was written or what a second start reads back. The fixture holds the
 * one manager: open() builds it, and close() destroys it, which is when the branches and the
 * settings are saved. A reference returned by open() ends with the next close(), so anything
 * compared afterwards is copied or read from disk first.
 */
#include "LibraryFixture.h"

#include "appdata/SafeFileWrite.h"

namespace
{
    // Lists the direct children in tree order, so a comparison checks their order as well as their
    // presence.
    juce::StringArray childTypes (const juce::ValueTree& tree)
    {
        juce::StringArray types;

        for (const auto& child : tree)
            types.add (child.getType().toString());

        return types;
    }

    // Turns the search path into plain strings, which keep their value after the manager that
    // owned the path is gone.
    juce::StringArray pathsOf (const juce::FileSearchPath& folders)
    {
        juce::StringArray paths;

        for (int i = 0; i < folders.getNumPaths(); ++i)
            paths.add (folders[i].getFullPathName());

        return paths;
    }
}

TEST_F (LibraryTest, FirstStartLaysOutFoldersFilesAndTheTree)
{
    // The count of exactly one change further down depends on this, because an answered pack
    // request would bring a second message.
    holdPackListAnswer();
    auto& library = open();
    // Change messages are delivered while messages are pumped, so a counter attached after open()
    // still receives the one from the load.
    CountedChanges changes (library);

    EXPECT_TRUE (userSupportFolder.getChildFile ("Samples").getChildFile ("Downloads").isDirectory());

    for (const auto* name : { "Samples", "Tracks", "Presets", "Packs", "Settings" })
    {
        const auto file = libraryFolder.getChildFile (name);
        // Existence is checked apart from the size because getSize() also gives 0 for a file that
        // is not there.
        EXPECT_TRUE (file.existsAsFile()) << name;
        EXPECT_EQ (file.getSize(), 0) << name;
    }

    // Settings has a file but no branch, so five files stand beside four children here.
    EXPECT_EQ (childTypes (library.library), juce::StringArray ({ "Packs", "Presets", "Samples", "Tracks" }));
    // With no stored UID to continue from, numbering starts at 10000.
    EXPECT_EQ (library.nextUID, 10000);

    for (const auto* extension : { ".wav", ".aiff", ".flac", ".ogg" })
        EXPECT_NE (library.formatManager.findFormatForFileExtension (extension), nullptr) << extension;

    ASSERT_TRUE (server.waitForRequests (packListPath, 1));
    // Pumping on after the request has arrived gives a surplus message time to show up, so the
    // check means exactly one and not at least one.
    pumpMessages (200);
    EXPECT_EQ (changes.count, 1);

    const auto requests = server.requestsFor (packListPath);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests.front().field ("product"), "Quorlane");
}

TEST_F (LibraryTest, EveryBranchAndTheScanFoldersSurviveARestart)
{
    auto& first = open();
    // The "x" tree only serves to build the entry. A value tree node can have one parent, so a
    // parentless copy of the child is what gets appended.
    first.samples.appendChild (branchWithEntry ("x", "Sample", "/music/kick.wav").getChild (0).createCopy(), nullptr);
    first.tracks.appendChild (branchWithEntry ("x", "Track", "/music/set.mp3").getChild (0).createCopy(), nullptr);
    first.getPresetsBranch ("Reverb").appendChild (juce::ValueTree ("Preset", { { "name", "Warm" } }), nullptr);
    first.getPacksBranch ("Quorlane").appendChild (juce::ValueTree ("pack", { { "id", 3 } }), nullptr);
    first.scanFolders.add (folder ("Loops"));
    first.scanFolders.add (folder ("Sets"));
    first.nextUID = 10250;

    // A ValueTree is a shared handle, so a deep copy is needed to keep this state apart from
    // whatever closing does to the live tree.
    const auto before = first.library.createCopy();
    const auto folders = pathsOf (first.scanFolders);
    close();

    // The next UID is saved on the root of both the Samples and the Tracks file, and the second
    // start takes it up again as 10250.
    EXPECT_EQ ((int) readBack (LibraryManager::getBranchFile ("Samples"))["UID"], 10250);
    EXPECT_EQ ((int) readBack (LibraryManager::getBranchFile ("Tracks"))["UID"], 10250);

    auto& second = open();
    EXPECT_EQ (second.nextUID, 10250);
    EXPECT_EQ (pathsOf (second.scanFolders), folders);

    for (const auto& name : LibraryManager::branchNames)
    {
        // isEquivalentTo() compares properties too, so the expected Samples and Tracks need the
        // UID that saving puts on them, while Presets and Packs must come back without one.
        auto expected = before.getChildWithName (name).createCopy();

        if (name == "Samples" || name == "Tracks")
            expected.setProperty ("UID", 10250, nullptr);

        EXPECT_TRUE (second.library.getChildWithName (name).isEquivalentTo (expected)) << name;
    }
}

TEST_F (LibraryTest, SettingsKeepEachExistingFolderOnceInTheirOwnLayout)
{
    const auto loops = folder ("Loops");
    // On a file system that ignores case this is the same folder as "Loops", on others a second
    // existing one. Either way just the spelling listed first may remain.
    const auto otherCase = folder ("LOOPS");
    const auto gone = folder ("Gone");
    // The folder is made and then deleted, which leaves a well-formed absolute path that leads
    // nowhere.
    gone.deleteRecursively();

    juce::ValueTree settings ("settings"), pathList ("PathList");
    settings.appendChild (pathList, nullptr);

    // Five paths go in: a missing folder, "Loops", its other spelling, an empty path and a
    // relative one. Only "Loops" comes out.
    for (const auto& path : { gone.getFullPathName(), loops.getFullPathName(), otherCase.getFullPathName(),
                              juce::String(), juce::String ("relative/folder") })
        pathList.appendChild (juce::ValueTree ("pathType", { { "path", path } }), nullptr);

    store (LibraryManager::getSettingsFile(), streamOf (settings));

    EXPECT_EQ (pathsOf (open().scanFolders), juce::StringArray (loops.getFullPathName()));
    close();

    const auto written = readBack (LibraryManager::getSettingsFile());
    EXPECT_TRUE (written.hasType ("settings"));
    ASSERT_EQ (childTypes (written), juce::StringArray ({ "Library", "PathList" }));
    // A sum of zero means that the Library node has neither children nor properties; it is just a
    // placeholder ahead of the path list.
    EXPECT_EQ (written.getChild (0).getNumChildren() + written.getChild (0).getNumProperties(), 0);

    const auto stored = written.getChild (1);
    ASSERT_EQ (childTypes (stored), juce::StringArray ("pathType"));
    EXPECT_EQ (stored.getChild (0)["path"].toString(), loops.getFullPathName());
}

TEST_F (LibraryTest, DamagedSettingsGiveNoFoldersAndAreWrittenAnew)
{
    juce::ValueTree settings ("settings"), pathList ("PathList");
    settings.appendChild (pathList, nullptr);
    pathList.appendChild (juce::ValueTree ("pathType", { { "path", folder ("Loops").getFullPathName() } }), nullptr);
    const auto whole = streamOf (settings);

    // The text contains a zero byte, so its length must come from sizeof, less the terminator, and
    // not from a string function that would stop early.
    const char noise[] = "\x93\x01\xff\x7f garbage \x00\x12";
    // A tree in a stream starts with its type name and its property count. This one announces a
    // thousand million properties and then ends.
    juce::MemoryOutputStream hugeCount;
    hugeCount.writeString ("settings");
    hugeCount.writeCompressedInt (1000000000);

    const struct { const char* what; juce::MemoryBlock bytes; } cases[] = {
        { "truncated",           { whole.getData(), whole.getSize() - 3 } },
        { "random bytes",        { noise, sizeof (noise) - 1 } },
        { "huge property count", hugeCount.getMemoryBlock() },
    };

    // Each pass overwrites the file that the previous close() wrote, so the cases do not depend on
    // each other.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        store (LibraryManager::getSettingsFile(), c.bytes);

        // The truncated file names a folder that exists, yet nothing from a partly readable file
        // is taken over.
        EXPECT_EQ (open().scanFolders.getNumPaths(), 0);
        close();

        EXPECT_EQ (childTypes (readBack (LibraryManager::getSettingsFile())), juce::StringArray ({ "Library", "PathList" }));
    }
}

TEST_F (LibraryTest, AFolderInPlaceOfTheSettingsIsKept)
{
    const auto settingsFolder = LibraryManager::getSettingsFile();
    // Creating the inner file also creates its parent folders, which turns the settings path
    // itself into a folder.
    ASSERT_TRUE (settingsFolder.getChildFile ("inside").create().wasOk());

    // The added scan folder gives the exit something to save, and the save must not clear away
    // what stands at the path.
    open().scanFolders.add (folder ("Loops"));
    close();

    EXPECT_TRUE (settingsFolder.getChildFile ("inside").existsAsFile());
}

TEST_F (LibraryTest, AFailedWriteAtExitKeepsTheOldFile)
{
    open().tracks.appendChild (juce::ValueTree ("Track", { { "path", "/music/first.mp3" } }), nullptr);
    close();
    const auto firstTracks = readBack (LibraryManager::getBranchFile ("Tracks"));

    auto& second = open();
    second.tracks.appendChild (juce::ValueTree ("Track", { { "path", "/music/second.mp3" } }), nullptr);
    second.samples.appendChild (juce::ValueTree ("Sample", { { "path", "/music/kick.wav" } }), nullptr);
    // The replaced writer refuses Tracks and passes the other files on to the real one. The second
    // track is therefore lost on disk, while the sample added in the same session is saved.
    second.writeFile = [] (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        return file.getFileName() != "Tracks" && replaceFileContent (file, bytes.getData(), bytes.getSize());
    };
    close();

    // The file must still hold the one track of the first session, neither emptied nor half
    // written.
    EXPECT_TRUE (readBack (LibraryManager::getBranchFile ("Tracks")).isEquivalentTo (firstTracks));
    EXPECT_EQ (readBack (LibraryManager::getBranchFile ("Samples")).getNumChildren(), 1);
}

TEST_F (LibraryTest, LookupsFindPathsFirstAndMakeBranchesOnce)
{
    auto& library = open();
    library.samples.appendChild (juce::ValueTree ("Sample", { { "audioFile", "/music/a.wav" } }), nullptr);
    library.samples.appendChild (juce::ValueTree ("Sample", { { "audioFile", "/music/b.wav" } }), nullptr);
    library.tracks.appendChild (juce::ValueTree ("Track", { { "path", "/music/a.wav" } }), nullptr);

    // "/music/a.wav" is both the "audioFile" of a sample and the "path" of a track, and the match
    // on "path" wins although the sample was added first.
    EXPECT_TRUE (library.findEntryForFile ("/music/a.wav").hasType ("Track"));
    // Comparing value trees with == asks whether they are the same node, so the lookup must return
    // the stored entry and not an equal copy.
    EXPECT_EQ (library.findEntryForFile ("/music/b.wav"), library.samples.getChild (1));
    EXPECT_FALSE (library.findEntryForFile ("/music/c.wav").isValid());
    EXPECT_EQ (library.findNodeWithProperty ("UID", 5), juce::ValueTree());

    const auto reverb = library.getPresetsBranch ("Reverb");
    // The second call must return the node made by the first, which the child count of one
    // confirms.
    EXPECT_EQ (library.getPresetsBranch ("Reverb"), reverb);
    EXPECT_EQ (library.presets.getNumChildren(), 1);

    const auto quorlane = library.getPacksBranch ("Quorlane");
    EXPECT_EQ (library.getPacksBranch ("Quorlane"), quorlane);
    EXPECT_EQ (library.packs.getNumChildren(), 1);
    // An empty name gives an invalid tree.
    EXPECT_FALSE (library.getPresetsBranch ({}).isValid());
}

TEST_F (LibraryTest, AChangeDeepInABranchIsAChangeMessage)
{
    auto& library = open();
    auto preset = juce::ValueTree ("Preset");
    library.getPresetsBranch ("Reverb").appendChild (preset, nullptr);
    // Delivers the messages caused by the start and by appending the preset, before the counter is
    // attached.
    pumpMessages (100);

    CountedChanges changes (library);
    // The handle still refers to the node inside the library, two levels below the Presets branch,
    // so this edit happens in the library's own tree.
    preset.setProperty ("name", "Warm", nullptr);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changes.count > 0; }));
}
