/*
 * Checks the names and abilities that UpdatePlatform reports for the platform of the build, with
 * the expected values chosen by the same JUCE macros.
 */
#include "platform/UpdatePlatform.h"

#include <gtest/gtest.h>

TEST (UpdatePlatform, NamesTheBuildPlatformForTheVersionListAndTheUpdateCheck)
{
   #if JUCE_WINDOWS
    EXPECT_EQ (UpdatePlatform::currentVersionsOS(), "Windows");
    EXPECT_EQ (UpdatePlatform::updateCheckOS(), "winPlug");
   #elif JUCE_MAC
    EXPECT_EQ (UpdatePlatform::currentVersionsOS(), "Mac");
    EXPECT_EQ (UpdatePlatform::updateCheckOS(), "macPlug");
   #else
    EXPECT_EQ (UpdatePlatform::currentVersionsOS(), "Linux");
    EXPECT_EQ (UpdatePlatform::updateCheckOS(), "linuxPlug");
   #endif
}

TEST (UpdatePlatform, NamesInstallersAndSaysWhetherItRunsThem)
{
    // The pattern covers both installer types on every platform.
    EXPECT_EQ (UpdatePlatform::installerPattern(), "*.pkg; *.exe");

   #if JUCE_MAC
    EXPECT_EQ (UpdatePlatform::installerFileName ("VL Quorlane"), "VL Quorlane.pkg");
   #else
    // Linux gets the .exe name too, although it reports below that it cannot run installers.
    EXPECT_EQ (UpdatePlatform::installerFileName ("VL Quorlane"), "VL Quorlane.exe");
   #endif

   #if JUCE_WINDOWS || JUCE_MAC
    EXPECT_TRUE (UpdatePlatform::canRunInstallers());
   #else
    EXPECT_FALSE (UpdatePlatform::canRunInstallers());
   #endif
}

TEST (UpdatePlatform, TheModuleFileIsTheRunningProgram)
{
    const auto module = UpdatePlatform::moduleFile();
    EXPECT_EQ (module, juce::File::getSpecialLocation (juce::File::currentExecutableFile));
    EXPECT_TRUE (module.existsAsFile());
    // Ties the test to its executable's name: renaming the test program means changing this
    // string.
    EXPECT_EQ (module.getFileNameWithoutExtension(), "tests_platform");
}
