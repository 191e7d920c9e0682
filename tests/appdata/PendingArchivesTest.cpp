/*
 * Tests how zip archives waiting in the user's support folder are unpacked and what becomes of
 * them. Success removes the archive, while refusal or failure renames it to end in .failed, so
 * that a later start leaves it alone. Tests built on SharedDataFixture go through open, which does
 * the unpacking; the others call PendingArchives directly. Results are read from the disk and,
 * while a Notices object lives, from the messages shown.
 */
#include "SharedDataFixture.h"

#include "appdata/PendingArchives.h"
#include "base/shell/ProgramConstants.h"
#include "params/model/NoticeSink.h"
#include "support/RawZipArchive.h"

#include <string>
#include <vector>

namespace
{
    using Entries = std::vector<std::pair<juce::String, juce::String>>;

    // Writes a real zip with the entries in the order given, which matters to tests where an early
    // entry is fine and a later one is not. A failed ASSERT in here ends only this helper; the
    // calling test runs on with the failure recorded.
    void writeArchive (const juce::File& file, const Entries& entries)
    {
        juce::ZipFile::Builder builder;

        // The stream keeps its own copy of the text, since the builder reads it only in
        // writeToStream. The builder owns the streams it is given.
        for (const auto& [path, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true),
                              9, path, juce::Time::getCurrentTime());

        file.getParentDirectory().createDirectory();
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
    // The good entry comes first on purpose: fine.txt must not appear, which shows that all names
    // are checked before anything is written.
    writeArchive (folder.getChildFile ("d.zip"), { { "fine.txt", "d" }, { "../escaped.txt", "x" } });
    writeArchive (folder.getChildFile ("f.zip"), { { "/absolute.txt", "x" } });
    // Both names are acceptable, so unpacking begins and fails only at the second entry, where a
    // file stands in place of the folder. What was written by then stays: first.txt exists
    // although the archive ends up as e.zip.failed.
    writeArchive (folder.getChildFile ("e.zip"), { { "first.txt", "e" }, { "blocker/second.txt", "e" } });
    writeFile (folder.getChildFile ("blocker"), "a file where the archive wants a folder");
    // Archives in subfolders are not looked for, so this one stays as it is.
    writeArchive (folder.getChildFile ("sub/g.zip"), { { "fromG.txt", "g" } });
    writeFile (folder.getChildFile ("fromA.txt"), "older copy");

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

    // The entry replaced the "older copy" that was there before.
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
    // Puts a link inside the inbox that points to the folder outside. The entry name
    // "link/planted.txt" is harmless as text, so only a look at the disk can tell that it leads
    // out.
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("link"), true));

    const auto archive = folder.getChildFile ("h.zip");
    writeArchive (archive, { { "link/planted.txt", "x" } });

    EXPECT_FALSE (PendingArchives::unpack (archive, folder));
    EXPECT_FALSE (outside.getChildFile ("planted.txt").exists());
    EXPECT_TRUE (folder.getChildFile ("h.zip.failed").existsAsFile());
}

namespace
{
    /** The notices shown while it lives. */
    struct Notices
    {
        // The handler captures this object, so the destructor has to take it out again; a notice
        // sent later would otherwise write to a dead object.
        Notices()   { NoticeSink::setHandler ([this] (const juce::String& text) { shown.add (text); }); }
        ~Notices()  { NoticeSink::setHandler ({}); }

        juce::StringArray shown;
    };
}

TEST (PendingArchives, EntryNamesAreCheckedAsText)
{
    // Dots and tildes are fine as parts of a longer name, as in "a..b/.c"; a part is refused when
    // it is "." or ".." as a whole. A closing slash, as in "packs/", names a folder and is
    // allowed.
    for (const auto* good : { "a.txt", "packs/inner.txt", "packs/", "caf\xc3\xa9/x.txt", "a..b/.c", "a~b/c~", "\xc2\xa0" })
        EXPECT_TRUE (PendingArchives::checkEntryName (juce::String::fromUTF8 (good)).wasOk()) << good;

    EXPECT_TRUE (PendingArchives::checkEntryName (juce::String::repeatedString ("a", 255)).wasOk());

    // Passes the length along instead of relying on a terminator, so bytes after a null in the
    // name are handed over too.
    for (const auto& bad : hostileEntryNames)
        EXPECT_TRUE (PendingArchives::checkEntryName (juce::String::fromUTF8 (bad.data(), (int) bad.size())).failed()) << bad;

    for (const auto* bad : { ".", "..", "./a", "a/./b", "a//b", "a/.", "/abs", "//", "c:x", "a\\b",
                             "ab:c", "Presets/x.fx:s" })
        EXPECT_TRUE (PendingArchives::checkEntryName (bad).failed()) << bad;
}

TEST_F (PendingArchivesAtStart, HostileEntryNamesSetTheArchiveAsideOnceAndWriteNothing)
{
    const auto folder = userSupportFolder;
    const auto listing = [&folder]
    {
        juce::StringArray paths;

        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            paths.add (file.getRelativePathFrom (folder));

        // The order in which a folder is listed is not fixed, so both sides are sorted before they
        // are compared.
        paths.sort (false);
        return paths;
    };

    // The files the program itself keeps there.
    open();
    close();
    // Taken after one start and stop, so that files the program creates by itself count as
    // expected and only the archives' effects can differ.
    auto expected = listing();

    for (size_t i = 0; i < std::size (hostileEntryNames); ++i)
    {
        const auto archive = rawArchive ({ "fine.txt", hostileEntryNames[i] });
        const auto name = "hostile" + juce::String (i) + ".zip";
        ASSERT_TRUE (folder.getChildFile (name).replaceWithData (archive.getData(), archive.getSize()));
        // The sole trace each archive may leave is its renamed self; neither fine.txt nor the
        // hostile entry joins the list.
        expected.add (name + ".failed");
    }

    expected.sort (false);

    Notices notices;

    // The second start finds only .failed files. If it tried them again, the notices below would
    // be counted twice.
    for (int start = 0; start < 2; ++start)
    {
        open();
        close();
    }

    for (size_t i = 0; i < std::size (hostileEntryNames); ++i)
    {
        const auto name = "hostile" + juce::String (i) + ".zip";
        EXPECT_FALSE (folder.getChildFile (name).exists()) << i;
        EXPECT_TRUE (folder.getChildFile (name + ".failed").existsAsFile()) << i;

        auto told = 0;
        // Matching on the name with its .zip keeps the numbers apart: "hostile1.zip" does not
        // occur in "hostile10.zip". The ending has to give the new name as well.
        for (const auto& notice : notices.shown)
            told += notice.contains (name) && notice.endsWith ("kept as " + name + ".failed") ? 1 : 0;
        EXPECT_EQ (told, 1) << i;
    }

    EXPECT_EQ (listing(), expected);
    EXPECT_FALSE (folder.getParentDirectory().getChildFile ("escaped.txt").exists());
}

TEST (PendingArchives, ANameCutShortByANullLandsInsideUnderTheNameChecked)
{
    // The framework's strings end at a null: the name checked is the name every later step uses.
    const TemporaryAppData appData;
    const auto folder = appData.getRoot().getChildFile ("inbox");
    ASSERT_TRUE (folder.createDirectory());
    const auto archive = folder.getChildFile ("n.zip");
    // The explicit length of 23 carries the bytes after the first null into the string; without it
    // the name would end at "cut" and the test would prove nothing.
    const auto bytes = rawArchive ({ std::string ("cut\0/../../escaped.txt", 23) });
    ASSERT_TRUE (archive.replaceWithData (bytes.getData(), bytes.getSize()));

    EXPECT_TRUE (PendingArchives::unpack (archive, folder));
    EXPECT_EQ (folder.getChildFile ("cut").loadFileAsString(), "x");
    EXPECT_FALSE (appData.getRoot().getParentDirectory().getChildFile ("escaped.txt").exists());
}

TEST_F (PendingArchivesAtStart, AnArchiveLeftBeingUnpackedIsSetAsideNotRetried)
{
    const auto folder = userSupportFolder;
    // Stands for an archive whose unpacking was cut off by the end of the program: the suffix is
    // still on the file, so the next start must not try it again.
    writeArchive (folder.getChildFile ("k.zip" + PendingArchives::unpackingSuffix), { { "fromK.txt", "k" } });
    writeArchive (folder.getChildFile ("l.zip"), { { "fromL.txt", "l" } });

    Notices notices;
    open();

    EXPECT_FALSE (folder.getChildFile ("k.zip" + PendingArchives::unpackingSuffix).exists());
    EXPECT_TRUE (folder.getChildFile ("k.zip.failed").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("fromK.txt").exists());
    // The notice names the file without the unpacking suffix, in step with its new name on disk.
    EXPECT_TRUE (notices.shown.joinIntoString ("\n").contains ("while unpacking it; kept as k.zip.failed"));

    // The next archive is marked only while it is unpacked.
    EXPECT_EQ (folder.getChildFile ("fromL.txt").loadFileAsString(), "l");
    EXPECT_FALSE (folder.getChildFile ("l.zip").exists());
    EXPECT_FALSE (folder.getChildFile ("l.zip" + PendingArchives::unpackingSuffix).exists());
}
