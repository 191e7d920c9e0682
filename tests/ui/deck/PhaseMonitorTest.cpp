/*
 * Renders the phase monitor off screen for chosen song positions and deck phases and compares
 * pixels, so the drawing itself is under test. Each bar is found by its difference from a
 * reference render in which deck and transport agree, which leaves background and marks out of the
 * comparison. The song position goes through the play head in the deck's shared data, so it has to
 * be set before a render and put back before the deck is torn down.
 */
#include "DeckUiTestSupport.h"
#include "ui/deck/PhaseMonitor.h"

namespace
{
    class PhaseMonitorTest  : public DeckUiFixture
    {
    protected:
        void SetUp() override
        {
            DeckUiFixture::SetUp();
            monitor = std::make_unique<PhaseMonitor> (*deck);
            monitor->setSize (width, 14);
        }

        void TearDown() override
        {
            // The monitor was built on the deck, so it goes first; the play head is reached
            // through the deck, so it is reset before the base class tears down.
            monitor.reset();
            deck->shared->playHead.setPosition (CustomPlayHead().getPosition().orFallback (juce::AudioPlayHead::PositionInfo()));
            DeckUiFixture::TearDown();
        }

        /** A render with the deck in step with the transport: no bar. */
        juce::Image withoutBar()
        {
            // Position 0 gives the transport phase 0, equal to the deck's, so the difference is 0.
            setSong (deck->shared->playHead, 120.0, 4, 0.0, true);
            deck->setMeasurePhase (0.0f);
            return renderOf (*monitor);
        }

        static constexpr int width = 400;
        std::unique_ptr<PhaseMonitor> monitor;
    };

    /** The first and last column (inclusive) in which two renders differ along a row. */
    std::pair<int, int> differingColumns (const juce::Image& a, const juce::Image& b, int row)
    {
        // Stays at -1, -1 when the row is identical, which the callers read as "no bar".
        std::pair<int, int> columns { -1, -1 };

        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, row) != b.getPixelAt (x, row))
                columns = { columns.first < 0 ? x : columns.first, x };

        return columns;
    }
}

TEST_F (PhaseMonitorTest, BarRunsFromTheCentreToTheDecksPhaseLessTheTransports)
{
    const auto reference = withoutBar();

    // The transport's phase is ppq modulo the bar's beats (2 to 20, 4 without a signature),
    // over the beats; 0 at a tempo of 0 or a negative position.
    constexpr int none = -1;
    // Worked through for the first row: 1.0 of 4 beats is 0.25, the deck's 0.5 less that is 0.25,
    // and a quarter of 400 pixels left of the centre at 200 ends at 100. A deck that is behind
    // gets its bar on the right.
    const struct { const char* name; float deck; double bpm; int numerator; double ppq; int barEnd; } cases[] = {
        { "a quarter bar ahead",   0.5f,   120.0, 4,  1.0, width / 4 },
        { "a quarter bar behind",  0.25f,  120.0, 4,  2.0, 3 * width / 4 },
        { "in phase",              0.25f,  120.0, 4,  1.0, none },
        { "within 1 % of a bar",   0.254f, 120.0, 4,  1.0, none },
        { "half a bar off",        0.75f,  120.0, 4,  1.0, none },
        { "tempo 0",               0.25f,  0.0,   4,  1.0, width / 4 },
        { "negative position",     0.25f,  120.0, 4, -1.0, width / 4 },
        { "numerator 1 counts 2",  0.5f,   120.0, 1,  0.5, width / 4 },
        { "numerator 32 counts 20", 0.5f,  120.0, 32, 5.0, width / 4 },
        { "no signature counts 4", 0.5f,   120.0, 0,  1.0, width / 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setSong (deck->shared->playHead, c.bpm, c.numerator, c.ppq, true);
        deck->setMeasurePhase (c.deck);

        const auto columns = differingColumns (renderOf (*monitor), reference, 7);

        if (c.barEnd == none)
        {
            EXPECT_EQ (columns.first, -1);
            continue;
        }

        // Columns are found from left to right, so for a bar on the left its end comes first and
        // the centre second.
        const auto expected = c.barEnd < width / 2 ? std::make_pair (c.barEnd, width / 2)
                                                   : std::make_pair (width / 2, c.barEnd);
        EXPECT_NEAR (columns.first, expected.first, 1);
        EXPECT_NEAR (columns.second, expected.second, 1);
    }
}

TEST_F (PhaseMonitorTest, BarIsHalfTheHeightThickAndQuarterMarksSitBetweenMargins)
{
    const auto reference = withoutBar();
    // The hue shift depends on the width: 200 / 15000 here, so another width needs another
    // expected colour.
    const auto mark = monitor->findColour (StyleSheet::schemeRaisedId).withRotatedHue ((float) (width / 2) / 15000.0f);

    for (const auto x : { width / 4, width / 2, 3 * width / 4 })
    {
        SCOPED_TRACE (x);
        EXPECT_NE (reference.getPixelAt (x, 3), mark);
        EXPECT_EQ (reference.getPixelAt (x, 4), mark);
        EXPECT_EQ (reference.getPixelAt (x, 9), mark);
        EXPECT_NE (reference.getPixelAt (x, 10), mark);
    }

    setSong (deck->shared->playHead, 120.0, 4, 1.0, true);
    deck->setMeasurePhase (0.5f);
    const auto withBar = renderOf (*monitor);
    saveArtifact (withBar, "phase-monitor");

    // Seven pixels around y = 7, the edge rows half covered.
    const juce::Rectangle<int> column (150, 0, 1, 14);
    EXPECT_EQ (differingRows (withBar.getClippedImage (column), reference.getClippedImage (column)), std::make_pair (3, 10));

    // Eight pixels high leaves no room for the marks.
    monitor->setSize (width, 8);
    const auto low = withoutBar();
    // The marks keep 4 rows free above and below, which uses up all 8. A mark at column 100 would
    // differ from its neighbour at 101.
    EXPECT_EQ (differingRows (low.getClippedImage ({ width / 4, 0, 1, 8 }), low.getClippedImage ({ width / 4 + 1, 0, 1, 8 })),
               std::make_pair (-1, -1));
}

TEST_F (PhaseMonitorTest, RepaintsTenTimesASecondAndCoversItsArea)
{
    EXPECT_TRUE (monitor->isOpaque());

    PaintCounting<PhaseMonitor> shown (*deck);
    shown.setSize (200, 14);
    runWhileShown (shown, 650);

    // About six paints in 650 ms, fewer on a busy machine, never one per frame of the display.
    EXPECT_GE (shown.paints, 3);
    EXPECT_LE (shown.paints, 12);

    // There is no expectation here: tiny, empty and very narrow sizes just have to get through
    // painting.
    for (const auto& size : { juce::Point<int> (3, 3), juce::Point<int> (0, 0), juce::Point<int> (1, 400) })
    {
        monitor->setSize (size.x, size.y);
        renderOf (*monitor);
    }
}
