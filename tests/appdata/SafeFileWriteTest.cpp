#include "appdata/SafeFileWrite.h"

#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    /** Makes a folder that nothing can be written in the working directory while it lives: read
        only, and then removed, which holds for a process running as root as well.
    */
    struct UnwritableWorkingDirectory
    {
        explicit UnwritableWorkingDirectory (const juce::File& folder)
        {
            folder.createDirectory();
            ::chmod (folder.getFullPathName().toRawUTF8(), 0555);
            folder.setAsCurrentWorkingDirectory();
            folder.deleteFile();
        }

        ~UnwritableWorkingDirectory()  { previous.setAsCurrentWorkingDirectory(); }

        const juce::File previous { juce::File::getCurrentWorkingDirectory() };
    };
}

TEST (SafeFileWrite, TheTemporaryFileLiesBesideItsTargetWhateverTheName)
{
    const TemporaryAppData appData;
    const auto folder = appData.getRoot().getChildFile ("Presets");
    const UnwritableWorkingDirectory workingDirectory (appData.getRoot().getChildFile ("working"));

    for (const auto* name : { "~a.fx", "~", "~root", "plain.fx" })
    {
        // Named from the folder's path: a child name that begins with "~" is not a child.
        const juce::File target (folder.getFullPathName() + "/" + name);
        const juce::String text ("content of ");
        ASSERT_TRUE (replaceFileContent (target, (text + name).toRawUTF8(), (size_t) (text + name).getNumBytesAsUTF8())) << name;

        EXPECT_EQ (target.loadFileAsString(), text + name) << name;
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << name;
        target.deleteFile();
    }
}

TEST (SafeFileWrite, EmptyContentReplacesTheOldFileWithAnEmptyOne)
{
    const TemporaryAppData appData;
    const auto target = appData.getRoot().getChildFile ("empty.txt");
    ASSERT_TRUE (target.replaceWithText ("older content"));

    EXPECT_TRUE (replaceFileContent (target, nullptr, 0));
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (target.getSize(), 0);
    EXPECT_EQ (appData.getRoot().getNumberOfChildFiles (juce::File::findFiles), 1);
}
