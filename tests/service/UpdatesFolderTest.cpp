/*
 * Checks how UpdatesFolder names, cleans up and verifies downloaded installers. An address yields
 * a file in updatesFolder only if it is acceptable itself and its last segment is a plain file
 * name; otherwise the result is an empty juce::File. Symbolic links are neither followed nor
 * removed, which the tests show with a second folder, outside, whose files must survive. The tests
 * work on real files in temporary application folders and create their links with the POSIX
 * symlink call.
 */
#include "service/updates/UpdatesFolder.h"

#include "base/shell/ProgramConstants.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    class UpdatesFolderTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (updatesFolder.createDirectory());
            ASSERT_TRUE (outside.createDirectory());
        }

        // Creates missing parent folders too and returns the file, so it can be used inside an
        // initialiser.
        static juce::File make (const juce::File& file, const juce::String& text = "x")
        {
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        // Creates a link at from that points to to; symlink takes them the other way round. The
        // ASSERT macro needs a function that returns void.
        static void link (const juce::File& from, const juce::File& to)
        {
            ASSERT_EQ (symlink (to.getFullPathName().toRawUTF8(), from.getFullPathName().toRawUTF8()), 0);
        }

        TemporaryAppData appData;
        // Built from appData, which therefore has to be declared first.
        juce::File outside { appData.getRoot().getChildFile ("outside") };
    };
}

TEST_F (UpdatesFolderTest, NamesAnInstallerOnlyAfterAPlainLastSegmentOfAnAcceptableAddress)
{
    // An empty name stands for an address that must give no file.
    struct Case { const char* address; const char* name; };
    // Escaped separators are decoded first and only what follows the last one counts, so a%5Cb.exe
    // gives b.exe. Refused names include those with characters Windows forbids, a dot at the end,
    // and device names such as CON or nul in any case and with any ending. The last rows hold
    // tildes and bytes that are not valid UTF-8.
    const Case cases[] = {
        { "https://web.test/files/Setup.exe",                       "Setup.exe" },
        { "https://web.test/files/VL%20Quorlane%20Setup.exe?v=2",   "VL Quorlane Setup.exe" },
        { "https://web.test/a%5Cb.exe",                             "b.exe" },
        { "https://web.test/a%2F..%2F..%2Fc.exe",                   "c.exe" },
        { "http://127.0.0.1:8080/files/Setup.exe",                  "Setup.exe" },
        { "https://web.test/",                                      "" },
        { "https://web.test/files/",                                "" },
        { "https://web.test/files/.",                               "" },
        { "https://web.test/files/..",                              "" },
        { "https://web.test/files/%2e%2e",                          "" },
        { "https://web.test/files/%2E%2E",                          "" },
        { "https://web.test/files/a%3Ab.exe",                       "" },
        { "https://web.test/files/a%2A.exe",                        "" },
        { "https://web.test/files/a%23b.exe",                       "" },
        { "https://web.test/files/a%00b.exe",                       "" },
        { "https://web.test/files/x.exe.",                          "" },
        { "https://web.test/files/CON.exe",                         "" },
        { "https://web.test/files/nul",                             "" },
        { "https://web.test/files/Lpt1.pkg",                        "" },
        { "http://web.test/files/Setup.exe",                        "" },
        { "ftp://web.test/files/Setup.exe",                         "" },
        { "file:///tmp/Setup.exe",                                  "" },
        { "https://user@web.test/Setup.exe",                        "" },
        { "",                                                       "" },
        { "https://web.test/files/~Setup.exe",                      "" },
        { "https://web.test/files/%7ESetup.exe",                    "" },
        { "https://web.test/files/%aF.exe",                         "" },
        { "https://web.test/files/%e7%b4/7.exe",                    "" },
        { "https://web.test/files/%F0%2F0",                         "" },
    };

    for (const auto& c : cases)
    {
        const auto installer = UpdatesFolder::installerFor (c.address);

        // getChildFile with an empty name would give the folder itself, so the refused cases are
        // mapped to an empty file here.
        const auto expected = juce::String (c.name).isEmpty() ? juce::File() : updatesFolder.getChildFile (c.name);
        EXPECT_EQ (installer.getFullPathName(), expected.getFullPathName()) << c.address;
    }

    const auto homeAndLetters = "https://web.test/~" + juce::String::repeatedString ("a", 115) + ".exe";
    EXPECT_EQ (UpdatesFolder::installerFor (homeAndLetters), juce::File());
}

TEST_F (UpdatesFolderTest, AFolderInTheInstallersPlaceGoesButALinkIsNeitherFollowedNorRemoved)
{
    // Puts a folder with content where the installer should go.
    make (updatesFolder.getChildFile ("Setup.exe").getChildFile ("inner.txt"));
    // Asking for the name already clears the place: the folder is gone after this call, before
    // anything is downloaded.
    EXPECT_EQ (UpdatesFolder::installerFor ("https://web.test/Setup.exe"), updatesFolder.getChildFile ("Setup.exe"));
    EXPECT_FALSE (updatesFolder.getChildFile ("Setup.exe").exists());

    const auto kept = make (outside.getChildFile ("kept.txt"));
    // One link leads to a folder and the other to a file; both must make the name unusable.
    link (updatesFolder.getChildFile ("Linked.exe"), outside);
    link (updatesFolder.getChildFile ("File.exe"), kept);

    for (auto* address : { "https://web.test/Linked.exe", "https://web.test/File.exe" })
        EXPECT_EQ (UpdatesFolder::installerFor (address).getFullPathName(), "") << address;

    // Neither the link's target nor the link itself may be touched.
    EXPECT_TRUE (kept.existsAsFile());
    EXPECT_TRUE (updatesFolder.getChildFile ("Linked.exe").isSymbolicLink());
}

TEST_F (UpdatesFolderTest, OldInstallersGoAndEverythingElseStays)
{
    // Covers both endings, a subfolder and a hidden file, so the clean-up has to search all of
    // these.
    const juce::File installers[] = { make (updatesFolder.getChildFile ("old.exe")),
                                      make (updatesFolder.getChildFile ("old.pkg")),
                                      make (updatesFolder.getChildFile ("sub").getChildFile ("deeper.exe")),
                                      make (updatesFolder.getChildFile (".hidden.exe")) };
    const auto notes = make (updatesFolder.getChildFile ("notes.txt"));
    const auto outsideInstaller = make (outside.getChildFile ("outside.exe"));
    // A clean-up that walked through this link would reach outside.exe and delete it.
    link (updatesFolder.getChildFile ("elsewhere"), outside);
    link (updatesFolder.getChildFile ("linked.exe"), outsideInstaller);

    // The files were created just now; the clean-up is told how late it is.
    const auto now = juce::Time::getCurrentTime();
    // Two days are not enough for an installer to count as old.
    UpdatesFolder::removeOldInstallers (now + juce::RelativeTime::days (2));

    for (const auto& file : installers)
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();

    // The extra minute puts the files clearly past three days, whatever the rounding of their file
    // times.
    UpdatesFolder::removeOldInstallers (now + juce::RelativeTime::days (3) + juce::RelativeTime::minutes (1));

    for (const auto& file : installers)
        EXPECT_FALSE (file.exists()) << file.getFullPathName();

    EXPECT_TRUE (notes.existsAsFile());
    // Survives both ways of reaching it, through the linked folder and through linked.exe.
    EXPECT_TRUE (outsideInstaller.existsAsFile());
    EXPECT_TRUE (updatesFolder.getChildFile ("linked.exe").isSymbolicLink());
}

TEST_F (UpdatesFolderTest, ChecksInstallersAgainstTheirDigest)
{
    // The SHA-256 digest of "abc".
    const juce::String digest ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The digest covers the exact bytes, so the file must hold these three letters and no line
    // end.
    const auto installer = make (updatesFolder.getChildFile ("Setup.exe"), "abc");

    EXPECT_TRUE (UpdatesFolder::isChecksum (digest));
    EXPECT_TRUE (UpdatesFolder::isChecksum (digest.toUpperCase()));

    // Besides the empty and the short text these are 63 digits, 65 characters, and 64 characters
    // with a g, which is not a hex digit.
    for (auto* text : { "", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015a",
                        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015adz",
                        "ga7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" })
        EXPECT_FALSE (UpdatesFolder::isChecksum (text)) << text;

    EXPECT_EQ (UpdatesFolder::checkInstaller (installer, digest), UpdatesFolder::Check::matches);
    EXPECT_EQ (UpdatesFolder::checkInstaller (installer, digest.toUpperCase()), UpdatesFolder::Check::matches);
    // A well-formed digest that belongs to other content.
    EXPECT_EQ (UpdatesFolder::checkInstaller (installer, juce::String::repeatedString ("0", 64)), UpdatesFolder::Check::differs);
    // A missing file is reported apart from a wrong one, so a caller can tell the two failures
    // from each other.
    EXPECT_EQ (UpdatesFolder::checkInstaller (updatesFolder.getChildFile ("missing.exe"), digest),
               UpdatesFolder::Check::unreadable);
}
