/*
 * Feeds sample pairs through two queues into the scope, one for left and one for right, and looks
 * at the trail image it builds. Nothing is drawn until a test calls the timer callback, which
 * empties the queues, so each test decides how many ticks pass and what each one sees. The shared
 * play head matters too: the zoom, turn and fade change on the first beat of a bar, and the
 * fixture parks the song on beat 2 to hold them still. Other tests cover resizing and the use of
 * the scope as a two-parameter pad.
 */
#include "dsp/blocks/SampleFifo.h"
#include "params/model/ParameterTestSupport.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/Goniometer.h"

#include <cmath>
#include <limits>

namespace
{
    class GoniometerTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            scope = std::make_unique<Goniometer> (fifos[0], fifos[1]);
            scope->setSize (400, 400);
            setSong (shared->playHead, 120.0, 4, 1.0, true);     // beat 2: the walk rests
        }

        void TearDown() override
        {
            // The scope is built on the fixture's queues, so it goes first.
            scope.reset();
            // The play head is shared, so it is given back the position that a newly made one
            // reports.
            shared->playHead.setPosition (CustomPlayHead().getPosition().orFallback (juce::AudioPlayHead::PositionInfo()));
            InstalledStyleSheet::TearDown();
        }

        /** Queues count pairs of the same left and right sample. */
        void feed (float left, float right, int count = 20)
        {
            // The default count of 20 is just enough for one tick to draw.
            feed (std::vector<float> ((size_t) count, left), std::vector<float> ((size_t) count, right));
        }

        void feed (const std::vector<float>& left, const std::vector<float>& right)
        {
            fifos[0].write (left.data(), (int) left.size());
            fifos[1].write (right.data(), (int) right.size());
        }

        juce::Colour trailAt (int x, int y) const   { return scope->getTrailImage().getPixelAt (x, y); }
        juce::Colour traceBase() const              { return scope->findColour (StyleSheet::schemeTextId); }

        juce::SharedResourcePointer<MySharedData> shared;
        std::array<SampleFifo, 2> fifos;
        std::unique_ptr<Goniometer> scope;
    };
}

TEST_F (GoniometerTest, WaitsForTwentyLeftSamples)
{
    // The left queue alone decides: 30 right samples are plenty, yet 19 left ones hold back the
    // whole tick and neither queue is read.
    feed (std::vector<float> (19, 0.5f), std::vector<float> (30, 0.5f));
    scope->timerCallback();

    EXPECT_EQ (fifos[0].getNumReady(), 19);
    EXPECT_EQ (fifos[1].getNumReady(), 30);
    EXPECT_TRUE (isBlank (scope->getTrailImage()));

    feed (0.5f, 0.5f, 1);
    scope->timerCallback();
    // With one more pair the queues held 20 and 31. Both end empty, so the surplus on the right is
    // dropped and cannot shift later pairs against each other.
    EXPECT_EQ (fifos[0].getNumReady(), 0);
    EXPECT_EQ (fifos[1].getNumReady(), 0);
    EXPECT_FALSE (isBlank (scope->getTrailImage()));
}

TEST_F (GoniometerTest, EachPairSetsOnePixelColouredByItsLevel)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // Left across, right down, a full-scale sample a quarter of the image from the centre;
    // silence (and samples that are not numbers) on the centre, unturned at saturation 0.4.
    const struct { const char* name; float left, right; int x, y; float level; } cases[] = {
        { "left full scale",  1.0f,  0.0f, 300, 200, (20.0f * std::log10 (0.5f) + 100.0f) / 100.0f },
        { "right half down",  0.0f,  0.5f, 200, 250, (20.0f * std::log10 (0.25f) + 100.0f) / 100.0f },
        { "silence",          0.0f,  0.0f, 200, 200, 0.0f },
        { "not a number",     nan,   nan,  200, 200, 0.0f },
        { "infinite",         inf,   -inf, 200, 200, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new scope starts with a blank trail, so no case sees the pixels of the one before. The
        // queues can be used again because the last tick emptied them.
        scope = std::make_unique<Goniometer> (fifos[0], fifos[1]);
        feed (c.left, c.right);
        scope->timerCallback();

        const auto expected = traceBase().withRotatedHue (0.5f * c.level)
                                         .withSaturation (0.6f * std::sqrt (c.level) + 0.4f)
                                         .withAlpha ((juce::uint8) 255);
        EXPECT_TRUE (near (trailAt (c.x, c.y), expected, 2)) << trailAt (c.x, c.y).toDisplayString (true);
    }
}

TEST_F (GoniometerTest, SamplesOffTheImageAreSkippedAsPixels)
{
    // 2.0 maps to 200 + 200 = 400, just past the last column 399, and -3.0 maps to -100. The
    // values of 1.0e30 are far outside what an int can hold, so they must be turned away before
    // any conversion to a pixel index.
    for (const auto sample : { 2.0f, -3.0f, 1.0e30f, -1.0e30f })
    {
        SCOPED_TRACE (sample);
        scope = std::make_unique<Goniometer> (fifos[0], fifos[1]);
        feed (sample, sample);
        scope->timerCallback();
        EXPECT_TRUE (isBlank (scope->getTrailImage()));
    }
}

TEST_F (GoniometerTest, FirstBeatOfTheBarWalksZoomTurnAndFadeWithinBounds)
{
    scope->setSize (100, 100);

    // On beat 2 a hundred ticks must leave all three values exactly as they were, hence the plain
    // equality below.
    for (int tick = 0; tick < 100; ++tick)
    {
        feed (0.3f, -0.2f);
        scope->timerCallback();
    }

    EXPECT_EQ (scope->getZoom(), 1.05f);
    EXPECT_EQ (scope->getRotation(), 0.0f);
    EXPECT_EQ (scope->getFade(), 0.75f);

    setSong (shared->playHead, 120.0, 4, 4.5, true);     // beat 1 of bar 2
    bool moved = false;

    // The play head stays at 4.5 throughout, so all 1000 ticks fall on the first beat and give the
    // values ample room to run into their limits.
    for (int tick = 0; tick < 1000; ++tick)
    {
        feed (0.3f, -0.2f);
        scope->timerCallback();
        moved |= scope->getZoom() != 1.05f;

        ASSERT_GE (scope->getRotation(), -0.05f);
        ASSERT_LE (scope->getRotation(), 0.05f);
        ASSERT_GE (scope->getZoom(), 0.95f);
        ASSERT_LE (scope->getZoom(), 1.5f);
        ASSERT_GE (scope->getFade(), 0.5f);
        ASSERT_LE (scope->getFade(), 0.99f);
    }

    // The bounds alone would also hold for a zoom that never changed.
    EXPECT_TRUE (moved);
}

TEST_F (GoniometerTest, ResizeRescalesTheTrailFromOneHundredPixelsOn)
{
    // A patch of 21 × 21 pixels round (300, 200), big enough to outlast shrinking to a quarter.
    std::vector<float> left, right;

    for (int i = -10; i <= 10; ++i)
        for (int j = -10; j <= 10; ++j)
        {
            // With 100 pixels per unit, i and j are pixel offsets: left 1.1 lands on x = 310 and
            // right -0.1 on y = 190. One pair per pixel makes 441 pairs, all drawn in one tick.
            left.push_back (1.0f + (float) i / 100.0f);
            right.push_back ((float) j / 100.0f);
        }

    feed (left, right);
    scope->timerCallback();

    // A width of 99 is under the limit, and the height of 300 does not make up for it, so the old
    // image stays whole. The next size, exactly 100 each way, is accepted.
    scope->setSize (99, 300);
    EXPECT_EQ (scope->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 400, 400));
    EXPECT_EQ (trailAt (300, 200).getAlpha(), 255);

    scope->setSize (100, 100);
    EXPECT_EQ (scope->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 100, 100));
    // Shrinking from 400 to 100 divides positions by four: (300, 200) becomes (75, 50), and the
    // patch is still about 5 pixels wide.
    EXPECT_GT (trailAt (75, 50).getAlpha(), 0);

    // A scope of a few pixels keeps its trail and still paints and ticks.
    for (const auto& size : { juce::Point<int> (3, 3), juce::Point<int> (0, 0), juce::Point<int> (1, 500) })
    {
        scope->setSize (size.x, size.y);
        feed (0.5f, 0.5f);
        scope->timerCallback();
        renderOf (*scope);
        EXPECT_EQ (scope->getTrailImage().getBounds(), juce::Rectangle<int> (0, 0, 100, 100));
    }
}

TEST_F (GoniometerTest, BoundPadFollowsTheMouseAndShowsItsMarker)
{
    TestProcessor processor;
    auto& x = processor.add (std::make_unique<MidiParam> ("Rate", juce::NormalisableRange<float> (0.0f, 1.0f)));
    auto& y = processor.add (std::make_unique<MidiParam> ("Depth", juce::NormalisableRange<float> (0.0f, 1.0f)));
    x.setUnitValue (0.5f);
    y.setUnitValue (0.5f);
    HostRecorder host;
    x.addListener (&host);
    y.addListener (&host);

    const auto unbound = renderOf (*scope);
    scope->setXYParameters (&x, nullptr);
    // With only one parameter bound the pad is off: the press starts no gesture, changes no value
    // and no marker is drawn.
    scope->mouseDown (mouseEventOn (*scope, { 0.0f, 400.0f }, { 0.0f, 400.0f }));
    EXPECT_TRUE (samePixels (renderOf (*scope), unbound));
    EXPECT_TRUE (host.gestures.empty());
    EXPECT_EQ (x.getProportion(), 0.5f);

    scope->setXYParameters (&x, &y);
    EXPECT_FALSE (samePixels (renderOf (*scope), unbound));

    // Across the pad x runs from 0 to 1, and y runs upwards: the press at (200, 300) gives 200 /
    // 400 = 0.5 and 1 - 300 / 400 = 0.25.
    const struct { juce::Point<float> at; float x, y; } presses[] = {
        { { 0.0f, 400.0f }, 0.0f, 0.0f }, { { 100.0f, 0.0f }, 0.25f, 1.0f }, { { 200.0f, 300.0f }, 0.5f, 0.25f },
    };

    for (const auto& press : presses)
    {
        scope->mouseDown (mouseEventOn (*scope, press.at, press.at));
        EXPECT_FLOAT_EQ (x.getProportion(), press.x);
        EXPECT_FLOAT_EQ (y.getProportion(), press.y);

        // A drag beyond the top right clamps both.
        scope->mouseDrag (mouseEventOn (*scope, { 500.0f, -20.0f }, press.at));
        EXPECT_FLOAT_EQ (x.getProportion(), 1.0f);
        EXPECT_FLOAT_EQ (y.getProportion(), 1.0f);
        scope->mouseUp (mouseEventOn (*scope, { 500.0f, -20.0f }, press.at));
    }

    // Four entries per press, 12 in all, which fits a start and an end for each of the two
    // parameters. The drag in between must not open gestures of its own.
    EXPECT_EQ (host.gestures.size(), 4u * std::size (presses));
    // The recorder is destroyed at the end of the test before the processor is, so it must leave
    // the parameters' listener lists first.
    x.removeListener (&host);
    y.removeListener (&host);
    // The scope belongs to the fixture and outlives the local processor, so it must let go of the
    // parameters here.
    scope->setXYParameters (nullptr, nullptr);
}

TEST_F (GoniometerTest, Screenshot)
{
    juce::Component panel;
    panel.setSize (400, 400);
    panel.addAndMakeVisible (*scope);
    // Taken before any samples arrive, this is the reference for both pixel checks at the end.
    const auto empty = renderOf (*scope);

    // A stereo sine pair a little out of phase, growing louder: an ellipse streaming outwards.
    std::vector<juce::Point<int>> lastTrace;

    for (int tick = 0; tick < 30; ++tick)
    {
        std::vector<float> left (100), right (100);
        lastTrace.clear();

        for (size_t i = 0; i < left.size(); ++i)
        {
            // 0.0628 × 100 is almost a full turn, so each batch of 100 samples draws one whole
            // ellipse. The tick in the phase carries the sine on from batch to batch.
            const auto phase = 0.0628 * (double) (tick * 100 + (int) i);
            const auto gain = 0.3 + 0.02 * tick;
            left[i] = (float) (gain * std::sin (phase));
            right[i] = (float) (gain * std::sin (phase + 0.9));
            // The list is cleared on each tick, so it ends with the newest ellipse alone. The gain
            // is then 0.88, which keeps that ellipse within 88 pixels of the centre.
            lastTrace.push_back ({ 200 + (int) (100.0f * left[i]), 200 + (int) (100.0f * right[i]) });
        }

        feed (left, right);
        scope->timerCallback();
    }

    const auto shot = renderOf (*scope);
    saveArtifact (shot, "goniometer");
    panel.removeChildComponent (scope.get());

    // The last batch is drawn where its samples lie, left across and right down.
    for (const auto& at : lastTrace)
        EXPECT_FALSE (near (shot.getPixelAt (at.x, at.y), empty.getPixelAt (at.x, at.y), 8)) << at.toString();

    // The ellipse leaves its centre empty, and nothing reaches the edges.
    for (const auto& at : { juce::Point<int> (200, 200), { 200, 385 }, { 385, 200 }, { 15, 200 }, { 200, 15 } })
        EXPECT_TRUE (near (shot.getPixelAt (at.x, at.y), empty.getPixelAt (at.x, at.y), 2)) << at.toString();
}
