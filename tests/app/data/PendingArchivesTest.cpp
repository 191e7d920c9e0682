/*
 * Checks what becomes of zip files left in a folder: an unpacked archive disappears, while a
 * refused or broken one is kept under its name with ".failed" added. The first test lays out a
 * whole folder before opening the shared data through the fixture, then compares the files found
 * afterwards. The second calls PendingArchives::unpack directly on one archive.
 */
#include "SharedDataFixture.h"

#include "app/data/PendingArchives.h"
#include "app/shell/ProgramConstants.h"

namespace
{
    using Entries = std::vector<std::pair<juce::String, juce::String>>;

    // The paths go into the archive exactly as given, which lets the tests build entries such as
    // "../escaped.txt". A failed assertion here leaves only this helper, and the calling test runs
    // on.
    void writeArchive (const juce::File& file, const Entries& entries)
    {
        juce::ZipFile::Builder builder;

        for (const auto& [path, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true),
                              9, path, juce::Time::getCurrentTime());

        file.getParentDirectory().createDirectory();
        // FileOutputStream appends to an existing file, so an old one has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
}

using PendingArchivesAtStart = SharedDataFixture;

TEST_F (PendingArchivesAtStart, UnpacksSmallLetterZipsAndKeepsTheRest)
{
    const auto folder = userSupportFolder;
    writeArchive (folder.getChildFile ("a.zip"), { { "fromA.txt", "a" }, { "packs/inner.txt", "inner" } });
    writeArchive (folder.getChildFile ("b.ZIP"), { { "fromB.txt", "b" } });
    writeFile (folder.getChildFile ("c.zip"), "this is no archive");
    // The good entry comes first on purpose: "fine.txt" must not appear either, so one bad path
    // has to stop the archive before anything is written.
    writeArchive (folder.getChildFile ("d.zip"), { { "fine.txt", "d" }, { "../escaped.txt", "x" } });
    writeArchive (folder.getChildFile ("f.zip"), { { "/absolute.txt", "x" } });
    // Here the paths are harmless and the failure comes midway: "blocker" is a plain file, so
    // "blocker/second.txt" cannot be created, yet "first.txt" stays behind.
    writeArchive (folder.getChildFile ("e.zip"), { { "first.txt", "e" }, { "blocker/second.txt", "e" } });
    writeFile (folder.getChildFile ("blocker"), "a file where the archive wants a folder");
    writeArchive (folder.getChildFile ("sub/g.zip"), { { "fromG.txt", "g" } });
    // Must be replaced by the copy in a.zip, whose text is "a".
    writeFile (folder.getChildFile ("fromA.txt"), "older copy");

    // Everything above has to be on disk before this call.
    open();

    struct Expectation { const char* path; bool exists; };
    const Expectation expectations[] = {
        { "a.zip", false }, { "fromA.txt", true }, { "packs/inner.txt", true },
        { "b.ZIP", true }, { "fromB.txt", false },
        { "c.zip", false }, { "c.zip.failed", true },
        { "d.zip", false }, { "d.zip.failed", true }, { "fine.txt", false },
        { "f.zip.failed", true },
        { "e.zip", false }, { "e.zip.failed", true }, { "first.txt", true }, { "blocker/second.txt", false },
        { "sub/g.zip", true }, { "fromG.txt", false },
    };

    for (const auto& e : expectations)
        EXPECT_EQ (folder.getChildFile (e.path).exists(), e.exists) << e.path;

    EXPECT_EQ (folder.getChildFile ("fromA.txt").loadFileAsString(), "a");
    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("escaped.txt").exists());
    EXPECT_FALSE (juce::File ("/absolute.txt").exists());
}

TEST (PendingArchives, RefusesAnEntryThatWouldPassThroughALinkOutOfTheFolder)
{
    const TemporaryAppData appData;
    const auto folder = appData.getRoot().getChildFile ("inbox");
    const auto outside = appData.getRoot().getChildFile ("outside");
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (folder.createDirectory());
    // The link lies inside the folder and points to its sibling "outside". The entry
    // "link/planted.txt" holds no "..", so its text alone looks harmless, and only following the
    // link shows where it would land.
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("link"), true));

    const auto archive = folder.getChildFile ("h.zip");
    writeArchive (archive, { { "link/planted.txt", "x" } });

    EXPECT_FALSE (PendingArchives::unpack (archive, folder));
    EXPECT_FALSE (outside.getChildFile ("planted.txt").exists());
    EXPECT_TRUE (folder.getChildFile ("h.zip.failed").existsAsFile());
}
