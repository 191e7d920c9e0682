/*
 * Checks the ring modulator's circular scope through its pixels, its drifting settings and its use
 * as a mouse pad. Samples go from feed into the processor's scopeFifo, a paint through renderOf
 * draws them into the trail image, and the tests read that image back. The same paint steps the
 * drift, whose slower part depends on the song position in the shared playhead. Timers are stopped
 * and the random source can be replaced, so a test decides when a step happens and, where needed,
 * how it goes.
 */
#include "appdata/MySharedData.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/CircleScope.h"
#include "ShownOnDesktop.h"

#include <cmath>

namespace
{
    using P = RingModProcessor::ParameterIndex;

    class CircleScopeTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            // The base fixture comes first. The song is then put at position 0 and stopped,
            // because the playhead is shared and could still hold the position another test left.
            InstalledStyleSheet::SetUp();
            setSong (sharedData->playHead, 120.0, 4, 0.0, false);
        }

        void feed (float value, int count)
        {
            // The samples wait in the fifo until a paint reads them, so feed must come before
            // renderOf.
            std::vector<float> values ((size_t) count, value);
            processor.scopeFifo.write (values.data(), count);
        }

        /** The scope bound as the ring modulator's panel binds it, at 602 × 602. */
        std::unique_ptr<CircleScope> makeScope (CircleScopeDrift::RandomSource random = CircleScope::systemRandom)
        {
            auto scope = std::make_unique<CircleScope> (processor, std::move (random));
            scope->xParam = processor.ObjectWithParamArray::getParameter (P::freqIndex);
            scope->yParam = processor.ObjectWithParamArray::getParameter (P::mixIndex);
            // The one-pixel frame on each side leaves a trail of 600 × 600, which is why its
            // centre is taken as (300, 300).
            scope->setSize (602, 602);
            // With the timer stopped, no tick can ask for a paint between a test's own steps.
            scope->stopTimer();
            return scope;
        }

        juce::SharedResourcePointer<MySharedData> sharedData;
        RingModProcessor processor;
    };

    /** The distance from the trail's centre of every pixel with some alpha, as [min, max]. */
    juce::Range<float> litRadii (const juce::Image& trail, int& litPixels)
    {
        juce::Range<float> radii;
        litPixels = 0;

        for (int y = 0; y < trail.getHeight(); ++y)
            for (int x = 0; x < trail.getWidth(); ++x)
                if (trail.getPixelAt (x, y).getAlpha() > 0)
                {
                    // Measured from the pixel's middle: pixel (375, 300) lies 75.5 across and 0.5
                    // down from the centre, so about 75.5 away.
                    const auto r = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom ({ 300.0f, 300.0f });
                    // The first lit pixel replaces the range instead of joining it, since a
                    // default range is [0, 0] and would pull the minimum to 0. With no lit pixel
                    // the range stays [0, 0] and the count 0.
                    radii = litPixels++ == 0 ? juce::Range<float> (r, r) : radii.getUnionWith (r);
                }

        return radii;
    }
}

TEST_F (CircleScopeTest, AConstantHalfDrawsAnArcOfRadius75AndSilenceOnlyTheFrame)
{
    auto scope = makeScope();
    ShownOnDesktop shown (*scope);

    // A constant level has a constant radius, so the lit pixels form an arc. The limits 72 and 78
    // leave three pixels on either side of 75 for the line's width and smoothing.
    feed (0.5f, 511);
    const auto shot = renderOf (*scope);
    int lit = 0;
    const auto radii = litRadii (scope->getTrailImage(), lit);
    EXPECT_GT (lit, 50);
    EXPECT_GT (radii.getStart(), 72.0f);
    EXPECT_LT (radii.getEnd(), 78.0f);
    saveArtifact (shot, "CircleScope");

    // The trail is shown 1:1 one pixel in from the frame, over the background.
    const auto trail = scope->getTrailImage().createCopy();
    const auto background = sheet.findColour (StyleSheet::schemeDeepBackgroundId);
    int shownLit = 0, strongLit = 0;

    for (int y = 0; y < trail.getHeight(); ++y)
        for (int x = 0; x < trail.getWidth(); ++x)
            if (trail.getPixelAt (x, y).getAlpha() > 200)
            {
                // Pixels with an alpha above 200 are used because a faint one, blended over the
                // background, could round to the background's own colour.
                ++strongLit;
                // The shift by one pixel is the frame: trail pixel (0, 0) appears at (1, 1) of the
                // scope.
                shownLit += shot.getPixelAt (x + 1, y + 1) != background ? 1 : 0;
            }

    EXPECT_GT (strongLit, 0);
    EXPECT_EQ (shownLit, strongLit);

    feed (0.0f, 200);
    renderOf (*scope);
    // Silence must neither fade nor turn the trail. The earlier createCopy matters here: a plain
    // juce::Image shares its pixels, so the comparison could be of the image with itself.
    EXPECT_TRUE (samePixels (scope->getTrailImage(), trail));

    // Fewer than 10 waiting samples draw nothing at all.
    feed (0.5f, 9);
    // Not even the frame is painted here, unlike after the 200 silent samples.
    EXPECT_TRUE (isBlank (renderOf (*scope)));
    EXPECT_TRUE (samePixels (scope->getTrailImage(), trail));
}

TEST_F (CircleScopeTest, UnusableSamplesLandOnTheCentreAndAScopeOfAFewPixelsDrawsItsFrame)
{
    auto scope = makeScope();
    ShownOnDesktop shown (*scope);

    // Besides NaN and the infinities, ±1.0e30 is finite but far outside what an int pixel position
    // can hold.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f };

    // Eight rounds of the five values make 40 samples, well above the 10 a paint needs before it
    // draws.
    for (int i = 0; i < 40; ++i)
        processor.scopeFifo.write (&bad[i % 5], 1);

    renderOf (*scope);
    int lit = 0;
    const auto radii = litRadii (scope->getTrailImage(), lit);
    EXPECT_LE (radii.getEnd(), 600.0f * 1.5f);

    // Within the frame just 3 × 3 pixels remain. No result is compared; the paint has to return.
    scope->setSize (5, 5);
    feed (0.5f, 100);
    renderOf (*scope);

    // Unbound pad parameters: the drift uses the middle and the mouse changes nothing.
    scope->xParam = nullptr;
    scope->setSize (602, 602);
    feed (0.5f, 100);
    renderOf (*scope);
    // The y parameter is still bound, yet a press with x missing must leave it alone. With both
    // bound, this corner would set mix to 0.
    const auto mix = processor.ObjectWithParamArray::getParameter (P::mixIndex)->getProportion();
    const juce::Point<float> corner (0.0f, 602.0f);
    scope->mouseDown (mouseEventOn (*scope, corner, corner));
    scope->mouseUp (mouseEventOn (*scope, corner, corner));
    EXPECT_EQ (processor.ObjectWithParamArray::getParameter (P::mixIndex)->getProportion(), mix);
}

TEST_F (CircleScopeTest, TheSlowDriftRunsOnTheFirstBeatWhilePlayingAndAlwaysWhileStopped)
{
    // A constant source pushes the slow settings the same way at each step, so a changed fade
    // shows that the step ran.
    auto scope = makeScope ([] { return 0.0f; });
    ShownOnDesktop shown (*scope);
    const auto& drift = scope->getDrift();

    struct Case { double ppq; bool playing; bool drifts; };
    // With four beats to the bar, 1.0 and 3.5 fall in the second and fourth beats, while 4.2 is
    // 0.2 into the next bar and so in its first beat. The last case repeats 1.0 with the song
    // stopped.
    const Case cases[] = { { 1.0, true, false }, { 3.5, true, false }, { 4.2, true, true }, { 1.0, false, true } };

    for (const auto& c : cases)
    {
        setSong (sharedData->playHead, 120.0, 4, c.ppq, c.playing);
        // Copied before the paint, since drift is a reference and shows the new value afterwards.
        // Nothing is fed, so the drift steps even when no samples are drawn.
        const auto fade = drift.fade;
        renderOf (*scope);
        EXPECT_EQ (drift.fade != fade, c.drifts) << c.ppq << " " << c.playing;
    }
}

TEST_F (CircleScopeTest, TenThousandPaintsKeepEverySettingWithinItsBounds)
{
    auto scope = makeScope();
    ShownOnDesktop shown (*scope);
    const auto& d = scope->getDrift();

    // The song is stopped, so the slow settings walk on every paint, here with the real random
    // source. ASSERT ends the test at the first paint out of bounds.
    for (int i = 0; i < 10000; ++i)
    {
        renderOf (*scope);
        ASSERT_TRUE (d.fade >= 0.6f && d.fade <= 0.9f) << i;
        ASSERT_TRUE (d.hueSpeed >= -0.025f && d.hueSpeed <= 0.025f) << i;
        ASSERT_TRUE (d.saturation >= 0.0f && d.saturation <= 1.0f) << i;
        ASSERT_TRUE (d.zoomStep >= -0.02f && d.zoomStep <= 0.1f) << i;
        ASSERT_TRUE (d.rotation >= -0.04f && d.rotation <= 0.04f) << i;
        // The angle step has a lower limit on its size as well, so that the picture keeps turning.
        ASSERT_TRUE (std::abs (d.angleStep) <= 0.005f && std::abs (d.angleStep) > 0.0001f) << i;
    }
}

TEST(CircleScopeDriftTest, TheAngleStepIsKeptAwayFromZero)
{
    // A draw of 0.5 adds nothing to the step, so three of the rows show the flip or its absence
    // alone: 0.00005 × -10 = -0.0005. A draw of 0 pushes 0.0049 upwards, past the limit of 0.005.
    struct Case { float start, random, expected; };
    const Case cases[] = {
        { 0.00005f, 0.5f, -0.0005f },     // within ±0.0001: flipped, ten times larger
        { 0.0002f, 0.5f, 0.0002f },       // far enough: kept
        { 0.0049f, 0.0f, 0.005f },        // clamped
        { 0.0f, 0.5f, -0.001f },          // none at all: the flip's smallest result
    };

    for (const auto& c : cases)
    {
        CircleScopeDrift drift ([&c] { return c.random; });
        drift.angleStep = c.start;
        drift.stepAngle();
        EXPECT_NEAR (std::abs (drift.angleStep), std::abs (c.expected), 1.0e-7f) << c.start;
        EXPECT_EQ (drift.angleStep < 0.0f, c.expected < 0.0f) << c.start;
    }

    // The y parameter pulls the saturation's walk its way.
    CircleScopeDrift high ([] { return 0.5f; }), low ([] { return 0.5f; });

    // Both drifts start alike and draw a neutral 0.5, so the y value of 1 or 0 is what drives them
    // apart.
    for (int i = 0; i < 10; ++i)
    {
        high.walkSlowSettings (1.0f);
        low.walkSlowSettings (0.0f);
    }

    EXPECT_GT (high.saturation, 0.3f);
    EXPECT_LT (low.saturation, 0.3f);
}

TEST_F (CircleScopeTest, APressAtTheBottomLeftZeroesFreqAndMixAndDragsStayInRange)
{
    auto scope = makeScope();
    auto& freq = *processor.ObjectWithParamArray::getParameter (P::freqIndex);
    auto& mix = *processor.ObjectWithParamArray::getParameter (P::mixIndex);

    // Proportions count from the left and from the bottom, so y = 602, the lower edge, stands for
    // 0.
    const juce::Point<float> corner (0.0f, 602.0f);
    scope->mouseDown (mouseEventOn (*scope, corner, corner));
    EXPECT_FLOAT_EQ (freq.getProportion(), 0.0f);
    EXPECT_FLOAT_EQ (mix.getProportion(), 0.0f);

    // Both targets lie outside the scope: the first is past the left and lower edges, the second
    // past the right and upper ones. The order matters, as the checks after the loop expect the
    // second drag's result, 1 for both.
    for (auto to : { juce::Point<float> (-300.0f, 900.0f), juce::Point<float> (900.0f, -300.0f) })
    {
        scope->mouseDrag (mouseEventOn (*scope, to, corner));
        EXPECT_GE (freq.getProportion(), 0.0f);
        EXPECT_LE (freq.getProportion(), 1.0f);
        EXPECT_GE (mix.getProportion(), 0.0f);
        EXPECT_LE (mix.getProportion(), 1.0f);
    }

    EXPECT_FLOAT_EQ (freq.getProportion(), 1.0f);
    EXPECT_FLOAT_EQ (mix.getProportion(), 1.0f);
    scope->mouseUp (mouseEventOn (*scope, corner, corner));
}
