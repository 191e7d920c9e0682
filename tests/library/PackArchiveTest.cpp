/*
 * The tests build zip archives with freely chosen entry names, install them into a temporary
 * folder and compare the folder contents before and after. Refused names must leave no trace in
 * the test's root, the working directory or the home folder.
 */
#include "library/PackArchive.h"

#include "support/RawZipArchive.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    juce::StringArray listing (const juce::File& folder)
    {
        juce::StringArray paths;

        // The order of a folder search is not fixed, so the paths are sorted below to make two
        // listings comparable.
        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                       juce::File::FollowSymlinks::no))
            paths.add (file.getRelativePathFrom (folder));

        paths.sort (false);
        return paths;
    }

    // Every entry gets the same content, and each call replaces the previous "pack.zip" in that
    // folder.
    juce::File archiveOf (const juce::File& folder, const std::vector<std::string>& names, const std::string& content = "x")
    {
        const auto file = folder.getChildFile ("pack.zip");
        const auto bytes = rawArchive (names, content);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }
}

TEST (PackArchive, HostileEntryNamesAreRefusedAndWriteNothing)
{
    const TemporaryAppData appData;
    const auto root = appData.getRoot();
    const auto appDataFolder = root.getChildFile ("appdata"), downloads = root.getChildFile ("downloads"),
               working = root.getChildFile ("working");
    const auto previousWorkingDirectory = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (appDataFolder.getChildFile ("Presets").createDirectory() && downloads.createDirectory() && working.createDirectory());
    // The working directory moves below the root, so a file written relative to it would appear in
    // the listing. It applies to the whole process and is therefore put back at the end.
    working.setAsCurrentWorkingDirectory();
    const auto before = listing (root);
    const auto homeBefore = listing (juce::File ("~"));

    // The names every door refuses, and names inside a pack folder whose own part is refused.
    auto names = hostileEntryNames;

    // JUCE treats a path that starts with a tilde as absolute, so such a part could lead out of
    // the pack folder even in the middle of a name. That is why the home folder is listed too.
    const std::vector<std::string> parts { "~a.fx", "~", "~" + std::string (200, 'a'), "..", ".", "a\x01.fx", "\xe5.fx", "../../x.fx" };

    for (const auto& part : parts)
        names.push_back ("Presets/Pack/" + part);

    for (const auto& name : names)
    {
        // The acceptable entry comes first and may be extracted before the refusal, so its pack
        // folder is removed before the listings are compared.
        const auto archive = archiveOf (downloads, { "Presets/Pack/fine.fx", name });
        EXPECT_TRUE (PackArchive::install (archive, appDataFolder).failed()) << name;

        archive.deleteFile();
        appDataFolder.getChildFile ("Presets/Pack").deleteRecursively();
        EXPECT_EQ (listing (root), before) << name;
    }

    previousWorkingDirectory.setAsCurrentWorkingDirectory();
    EXPECT_EQ (listing (juce::File ("~")), homeBefore);
}

TEST (PackArchive, AnEmptyEntryBecomesAnEmptyFile)
{
    const TemporaryAppData appData;
    const auto appDataFolder = appData.getRoot().getChildFile ("appdata");
    const auto archive = archiveOf (appData.getRoot(), { "Presets/Pack/empty.fx" }, "");

    EXPECT_TRUE (PackArchive::install (archive, appDataFolder).wasOk());
    // A missing file also has size 0, so its existence is checked as well.
    EXPECT_TRUE (appDataFolder.getChildFile ("Presets/Pack/empty.fx").existsAsFile());
    EXPECT_EQ (appDataFolder.getChildFile ("Presets/Pack/empty.fx").getSize(), 0);
}
