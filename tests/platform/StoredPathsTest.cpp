/*
 * Checks how stored file paths are cleaned up and classified, whichever system wrote them. Each
 * test walks a table and prints the failing path.
 */
#include "platform/StoredPaths.h"

#include <gtest/gtest.h>

TEST (StoredPaths, DoubledBackslashesCollapseLeftToRightAndUnixPathsStay)
{
    struct Case
    {
        const char* stored;
        const char* normalised;
    };

    // The literals are C++ escaped, so two backslashes here are one character: the first entry
    // holds doubled separators and comes out with single ones.
    const Case cases[] {
        { "C:\\\\Users\\\\me\\\\hall.wav", "C:\\Users\\me\\hall.wav" },
        { "\\\\\\\\server\\\\share", "\\\\server\\share" },       // four backslashes become two
        { "a\\\\\\b", "a\\\\b" },                                   // three: one pair, one left
       #if ! JUCE_WINDOWS
        { "/Users/me/hall.wav", "/Users/me/hall.wav" },
       #else
        { "/Users/me/hall.wav", "C:/Users/me/hall.wav" },
       #endif
        { "hall.wav", "hall.wav" },
        { "", "" },
    };

    // Wrapping the expected text in a juce::String compares characters, not pointers.
    for (const auto& testCase : cases)
        EXPECT_EQ (normaliseStoredPath (testCase.stored), juce::String (testCase.normalised)) << testCase.stored;
}

TEST (StoredPaths, WindowsDrivesAndBackslashesCountAsAbsolute)
{
    struct Case
    {
        const char* path;
        bool windows, absolute;
    };

    // The results are the same on every build platform. One leading backslash is enough for a
    // Windows path, while a leading slash is absolute without being a Windows path.
    const Case cases[] {
        { "C:\\Users\\hall.wav", true, true },
        { "d:/irs/hall.wav", true, true },
        { "\\server\\share\\hall.wav", true, true },
        { "/home/me/hall.wav", false, true },
        { "hall.wav", false, false },
        { "sub/hall.wav", false, false },
        { "", false, false },
    };

    for (const auto& testCase : cases)
    {
        EXPECT_EQ (isWindowsAbsolutePath (testCase.path), testCase.windows) << testCase.path;
        EXPECT_EQ (isStoredAbsolutePath (testCase.path), testCase.absolute) << testCase.path;
    }
}
