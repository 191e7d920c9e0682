/*
 * Checks that a missing or empty display yields the fallback area, and that display look-ups stay
 * in one place. The second test searches the program's source text for the listed framework names,
 * so a further look-up of that kind is caught only once its name joins the list.
 */
#include "base/style/ScreenGeometry.h"

#include "support/ProgramSources.h"

#include <gtest/gtest.h>

namespace
{
    /** The framework's look-ups of a display that follow a null one where there is none. */
    const char* const displayLookUps[] { "getParentMonitorArea", "getPrimaryDisplay", "getDisplayForRect", "getDisplayForPoint" };
}
TEST (ScreenGeometryTest, GivesADisplaysUserAreaOrTheFallbackForNoDisplayOrOneOfNoArea)
{
    const juce::Rectangle<int> fallback (0, 0, ScreenGeometry::designWidth, ScreenGeometry::designHeight);
    // An area without width or height is replaced whole: { 100, 50, 0, 0 } loses its position too,
    // while a single pixel still counts as an area.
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
    const auto sources = programSources (root, "base/style/ScreenGeometry");

    // An empty list would have no offenders and pass unnoticed, for instance with a wrong root.
    EXPECT_GT (sources.size(), 100);
    const auto offenders = sourcesHolding (root, sources, juce::StringArray (displayLookUps, (int) std::size (displayLookUps)));

    EXPECT_TRUE (offenders.isEmpty()) << offenders.joinIntoString ("\n");
}
