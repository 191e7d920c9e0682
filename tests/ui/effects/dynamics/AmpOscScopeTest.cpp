/*
 * Feeds known samples through a SampleFifo into an AmpOscScope, renders it off screen and checks
 * the ring buffer, the trail image and the colour and fade formulas. The fixture owns the queue,
 * and the scopes made by makeScope read from it through a plain pointer. Samples reach the ring
 * during a render, so the tests feed first, then call renderOf, then inspect the scope. The
 * scope's timer is stopped, which leaves drift and fade to the explicit calls.
 */
#include "dsp/blocks/SampleFifo.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/AmpOscScope.h"

#include <limits>

namespace
{
    class AmpOscScopeTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            // Has to hold the largest single write, the 700 samples of the full-queue test,
            // without dropping any.
            queue.setSize (1024);
        }

        void feed (float value, int count)
        {
            std::vector<float> values ((size_t) count, value);
            queue.write (values.data(), count);
        }

        /** A still scope on the queue at the overdrive panel's size. */
        std::unique_ptr<AmpOscScope> makeScope (SampleFifo* source)
        {
            // The timer is stopped before anything is rendered and the drift is zeroed, so
            // repeated renders leave the trace on the same rows.
            auto scope = std::make_unique<AmpOscScope> (source);
            scope->stopTimer();
            scope->setSize (280, 120);
            scope->setDrift (0.0f, 0.0f);
            return scope;
        }

        SampleFifo queue;
    };

    /** The first and last row of the trail that hold any alpha, or (-1, -1). */
    std::pair<int, int> litRows (const juce::Image& trail)
    {
        std::pair<int, int> rows { -1, -1 };

        // Leaving a row at its first lit pixel is enough, because only the row number counts. Dark
        // rows between two lit ones go unnoticed.
        for (int y = 0; y < trail.getHeight(); ++y)
            for (int x = 0; x < trail.getWidth(); ++x)
                if (trail.getPixelAt (x, y).getAlpha() > 8)
                {
                    rows = { rows.first < 0 ? y : rows.first, y };
                    break;
                }

        return rows;
    }
}

TEST_F (AmpOscScopeTest, TheTraceSitsWhereItsSamplesPlaceIt)
{
    // Silence and samples that are not numbers lie on the middle line; -0.5 within the least
    // extent, -1.1 … 1.1, lies 27 % of the 5 % … 95 % band above it; a constant +1.5 widens the
    // extent, so the trace lies on the band's bottom edge.
    const struct { float value, row; } cases[] {
        { 0.0f, 60.0f },
        { std::numeric_limits<float>::quiet_NaN(), 60.0f },
        { std::numeric_limits<float>::infinity(), 60.0f },
        { -0.5f, 6.0f + 0.6f / 2.2f * 108.0f },
        { 1.5f, 114.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        auto scope = makeScope (&queue);
        ASSERT_EQ (scope->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 280, 120));
        // A whole ring of one value replaces the ring's initial content, so no other level can
        // light further rows or change the extent.
        feed (c.value, AmpOscScope::ringLength);
        renderOf (*scope);

        const auto rows = litRows (scope->getTrailImage());
        // The 2.5 rows either way leave room for the line's thickness. An empty trail fails here
        // too, since litRows then returns -1.
        EXPECT_GE ((float) rows.first, c.row - 2.5f);
        EXPECT_LE ((float) rows.second, c.row + 2.5f);
    }
}

TEST_F (AmpOscScopeTest, PeakSetsTheFadeAndTheColours)
{
    EXPECT_EQ (AmpOscScope::peakOf (std::vector<float> (300, 0.0f)), 0.0f);
    // Only positive samples raise the peak, which starts at 0 and is capped at 2: -0.7 gives 0 and
    // 9 gives 2.
    EXPECT_EQ (AmpOscScope::peakOf (std::vector<float> (300, -0.7f)), 0.0f);
    EXPECT_EQ (AmpOscScope::peakOf (std::vector<float> (300, 1.5f)), 1.5f);
    EXPECT_EQ (AmpOscScope::peakOf (std::vector<float> (300, 9.0f)), 2.0f);
    EXPECT_EQ (AmpOscScope::peakOf (std::vector<float> (300, std::numeric_limits<float>::quiet_NaN())), 0.0f);

    for (auto control : { 0.0f, 0.8f, 1.0f })
    {
        // With control 0.8 the factor is 0.2 * 0.8 + 0.7 = 0.86 at peak 0, and 0.56 at peak 1.5.
        EXPECT_FLOAT_EQ (AmpOscScope::fadeFactor (control, 0.0f), 0.2f * control + 0.7f);
        EXPECT_NEAR (AmpOscScope::fadeFactor (control, 1.5f), AmpOscScope::fadeFactor (control, 0.0f) - 0.3f, 1.0e-6f);
    }

    const auto quiet = AmpOscScope::centreColour (juce::Colour (0xff40a0ff), 0.0f);
    EXPECT_NEAR (quiet.getBrightness(), 0.5f, 0.01f);
    EXPECT_NEAR (quiet.getSaturation(), 0.1f, 0.01f);
    // The hue gets a wider tolerance because at 10 % saturation the 8-bit channels differ by few
    // steps, which makes the hue coarse.
    EXPECT_NEAR (quiet.getHue(), juce::Colour (0xff40a0ff).getHue(), 0.02f);

    const auto loud = AmpOscScope::centreColour (juce::Colour (0xff40a0ff), 1.0f);
    EXPECT_NEAR (loud.getBrightness(), 1.0f, 0.01f);
    EXPECT_NEAR (loud.getSaturation(), 1.0f, 0.01f);

    // On the scope: a quiet trace's middle has the quiet colour.
    auto scope = makeScope (&queue);
    // Nothing was fed, so the trace is the new ring's silence on row 60, where the pixel is read
    // below.
    renderOf (*scope);
    const auto text = scope->findColour (StyleSheet::schemeTextId);
    const auto middle = scope->getTrailImage().getPixelAt (140, 60);
    const auto expected = AmpOscScope::centreColour (text, 0.0f);
    EXPECT_NEAR (middle.getBrightness(), expected.getBrightness(), 0.08f);
}

TEST_F (AmpOscScopeTest, AFullQueueKeepsTheNewestRingAndTheWritePosition)
{
    auto scope = makeScope (&queue);
    // Starting at index 7 rather than 0 makes the following ring-sized read wrap round the end of
    // the ring.
    feed (0.0f, 7);
    renderOf (*scope);
    ASSERT_EQ (scope->getWriteIndex(), 7);

    std::vector<float> values (700);

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (float) i;

    queue.write (values.data(), 700);
    renderOf (*scope);

    // Of the 700 waiting samples the newest 300 are taken, and (7 + 300) % 300 is 7 again.
    // Counting all 700 would give 107.
    EXPECT_EQ (scope->getWriteIndex(), 7);

    for (int j = 0; j < AmpOscScope::ringLength; ++j)
        ASSERT_EQ (scope->getRing()[(size_t) ((7 + j) % AmpOscScope::ringLength)], (float) (400 + j)) << j;

    // The ring's sweep goes on from there.
    feed (-1.0f, 5);
    renderOf (*scope);
    EXPECT_EQ (scope->getWriteIndex(), 12);
    EXPECT_EQ (scope->getRing()[11], -1.0f);
}

TEST_F (AmpOscScopeTest, TheTrailDriftsOnlyByWholePixels)
{
    // Fractions of a pixel in either direction must not shift the old trail. A drift of 5 moves
    // the first trace down to about row 65, while the second render draws a new one at row 60.
    const struct { float x, y; bool moves; } drifts[] { { 0.9f, -0.9f, false }, { -0.99f, 0.99f, false }, { 0.0f, 5.0f, true } };

    for (const auto& d : drifts)
    {
        SCOPED_TRACE (d.y);
        auto scope = makeScope (&queue);
        feed (0.0f, AmpOscScope::ringLength);
        renderOf (*scope);

        scope->setDrift (d.x, d.y);
        renderOf (*scope);
        const auto rows = litRows (scope->getTrailImage());

        EXPECT_GE (rows.first, 58);
        EXPECT_EQ (rows.second > 63, d.moves);
    }

    // Drifts that have wandered off beyond the image or are not numbers move nothing undefined.
    auto scope = makeScope (&queue);
    // Converting either value directly to int is undefined in C++, so the check is that the render
    // completes.
    scope->setDrift (1.0e30f, std::numeric_limits<float>::quiet_NaN());
    renderOf (*scope);
}

TEST_F (AmpOscScopeTest, WithoutAQueueOnlyTheBackgroundAndSmallSizesKeepTheImage)
{
    auto scope = makeScope (nullptr);
    const auto image = renderOf (*scope);
    const auto background = scope->findColour (StyleSheet::schemeDeepBackgroundId);

    for (auto [x, y] : { std::pair { 0, 0 }, { 140, 60 }, { 279, 119 } })
        EXPECT_EQ (image.getPixelAt (x, y), background);

    // Called by hand because the timer is stopped; the fade control has to stay within 0 to 1.
    scope->timerCallback();
    EXPECT_GE (scope->getFadeControl(), 0.0f);
    EXPECT_LE (scope->getFadeControl(), 1.0f);

    // One size is too narrow, one is too low by a single pixel (50 is accepted below), and one is
    // both.
    for (auto [w, h] : { std::pair { 40, 200 }, { 200, 49 }, { 3, 3 } })
    {
        scope->setSize (w, h);
        EXPECT_EQ (scope->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 280, 120));
    }

    // Paints at 3 x 3 while the trail image still measures 280 x 120.
    renderOf (*scope);
    scope->setSize (60, 50);
    EXPECT_EQ (scope->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 60, 50));
}
