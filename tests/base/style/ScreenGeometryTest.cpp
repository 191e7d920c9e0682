#include "base/style/ScreenGeometry.h"

#include <gtest/gtest.h>

namespace
{
    /** The framework's look-ups of a display that follow a null one where there is none. */
    const char* const displayLookUps[] { "getParentMonitorArea", "getPrimaryDisplay", "getDisplayForRect", "getDisplayForPoint" };

    /** Every folder that tools/layers.txt gives a layer: the program's own sources. */
    juce::Array<juce::File> layerFolders (const juce::File& root)
    {
        juce::Array<juce::File> folders;

        for (const auto& line : juce::StringArray::fromLines (root.getChildFile ("tools/layers.txt").loadFileAsString()))
        {
            if (! line.startsWith ("layer "))
                continue;

            for (const auto& folder : juce::StringArray::fromTokens (line.fromFirstOccurrenceOf (":", false, false), false))
                if (folder.isNotEmpty())
                    folders.addIfNotAlreadyThere (root.getChildFile (folder));
        }

        return folders;
    }
}

TEST (ScreenGeometryTest, GivesADisplaysUserAreaOrTheFallbackForNoDisplayOrOneOfNoArea)
{
    const juce::Rectangle<int> fallback (0, 0, ScreenGeometry::designWidth, ScreenGeometry::designHeight);
    const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> cases[]
    {
        { { 10, 20, 1920, 1040 }, { 10, 20, 1920, 1040 } },
        { { 0, 0, 1, 1 },         { 0, 0, 1, 1 } },
        { {},                     fallback },
        { { 100, 50, 0, 0 },      fallback },
        { { 0, 0, 1920, 0 },      fallback },
        { { 0, 0, 0, 1080 },      fallback },
    };

    for (const auto& [userArea, expected] : cases)
    {
        juce::Displays::Display display;
        display.userArea = userArea;
        EXPECT_EQ (ScreenGeometry::userAreaOf (&display), expected) << userArea.toString();
    }

    EXPECT_EQ (ScreenGeometry::userAreaOf (nullptr), fallback);
    EXPECT_EQ (ScreenGeometry::fallbackArea(), fallback);
}

TEST (ScreenGeometryTest, NoOtherSourceLooksADisplayUpItself)
{
    const juce::File root (QUORLANE_SOURCE_ROOT);
    const auto folders = layerFolders (root);
    ASSERT_GE (folders.size(), 10);

    // A folder inside another's (ui/widgets in ui) is read once.
    juce::Array<juce::File> sources;

    for (const auto& folder : folders)
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*.h;*.cpp;*.mm", juce::File::findFiles))
            if (entry.getFile().getParentDirectory() != root.getChildFile ("base/style")
                || entry.getFile().getFileNameWithoutExtension() != "ScreenGeometry")
                sources.addIfNotAlreadyThere (entry.getFile());

    EXPECT_GT (sources.size(), 100);
    juce::StringArray offenders;

    for (const auto& file : sources)
    {
        const auto text = file.loadFileAsString();

        for (const auto* lookUp : displayLookUps)
            if (text.contains (lookUp))
                offenders.add (file.getRelativePathFrom (root) + ": " + lookUp);
    }

    EXPECT_TRUE (offenders.isEmpty()) << offenders.joinIntoString ("\n");
}
