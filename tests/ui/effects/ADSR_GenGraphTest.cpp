/*
 * Drives an envelope generator directly and checks what its graph and its knob panel make of it:
 * segment widths, mouse edits, the lit stage and survival of odd sizes. The fixture sets the
 * generator to 48 kHz with attack, decay and release times of 100, 100 and 300, and the expected
 * numbers below are derived from those. Graphs and panels are built inside the tests on that one
 * generator, so a change made through either side shows up on the other. The graph computes its
 * segment widths while painting, so a test has to render before it reads widths or hovers a
 * segment.
 */
#include "effects/envelopes/ADSR_Generator.h"
#include "support/GuiTestSupport.h"
#include "support/MessagePump.h"
#include "ui/effects/editors/ADSR_ControlUI.h"
#include "ui/effects/graphs/ADSR_GenGraph.h"

namespace
{
    class ADSR_GenGraphTest  : public InstalledStyleSheet
    {
    protected:
        // The base set-up runs first so that the style sheet is in place before a test builds a
        // component.
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            adsr.setSampleRate (48000);
            setTimes (100.0f, 100.0f, 300.0f);
        }

        void setTimes (float attack, float decay, float release)
        {
            adsr.setAttackTime (attack);
            adsr.setDecayTime (decay);
            adsr.setReleaseTime (release);
        }

        /** Runs the envelope on in blocks of 480 samples (10 ms) until it reaches the stage. */
        void runUntil (AdsrStage stage)
        {
            // The gate is opened here, so callers need not trigger first. At 480 samples a block,
            // the loop gives up after 1000 blocks, which is 10 seconds of envelope, instead of
            // hanging on a stage that is never reached.
            adsr.trigger (true);

            for (int block = 0; block < 1000 && adsr.getStage() != stage; ++block)
                adsr.advance (480);

            // A failed ASSERT returns from this helper only; the calling test goes on, with the
            // failure recorded.
            ASSERT_EQ (adsr.getStage(), stage);
        }

        /** Moves the mouse over x (after a paint has set the widths), presses at y and drags by dy. */
        void dragOver (ADSR_GenGraph& graph, float x, float y, float dy)
        {
            // Hovering picks a segment from the widths of the last paint, so without this render
            // the move would be judged against stale widths.
            renderOf (graph);
            const juce::Point<float> pressed (x, y), to (x, y + dy);
            // The move comes before the press because it selects the segment that the drag then
            // edits. The drag passes the press position along, so the change follows from the
            // distance dy.
            graph.mouseMove (mouseEventOn (graph, pressed, pressed, {}));
            graph.mouseDown (mouseEventOn (graph, pressed, pressed));
            graph.mouseDrag (mouseEventOn (graph, to, pressed));
            graph.mouseUp (mouseEventOn (graph, to, pressed));
        }

        // GoogleTest builds a new fixture for each test, so parameters altered in one test do not
        // carry over to the next.
        ADSR_Generator adsr;
    };

    // The widths are fractions of the whole graph, so the tolerance is far below one pixel.
    void expectWidths (const ADSR_GenGraph::Widths& w, float a, float d, float s, float r)
    {
        EXPECT_NEAR (w.attack, a, 1.0e-6f);
        EXPECT_NEAR (w.decay, d, 1.0e-6f);
        EXPECT_NEAR (w.sustain, s, 1.0e-6f);
        EXPECT_NEAR (w.release, r, 1.0e-6f);
    }
}

TEST_F (ADSR_GenGraphTest, SegmentsShareTheWidthByTheirTimes)
{
    ADSR_GenGraph graph (adsr);
    EXPECT_EQ (graph.getName(), "Envelope");
    EXPECT_EQ (graph.getBounds(), juce::Rectangle<int> (150, 200));

    renderOf (graph);
    // Sustain has no time and takes a fixed 0.2. The other 0.8 is split by time over 100 + 100 +
    // 300 = 500: attack and decay get 0.8 * 100 / 500 = 0.16 each, release 0.8 * 300 / 500 = 0.48.
    expectWidths (graph.getWidths(), 0.16f, 0.16f, 0.2f, 0.48f);

    adsr.setDecayEnabled (false);
    renderOf (graph);
    // Without a decay the sustain goes too, and the full width is split over 100 + 300 = 400,
    // giving 0.25 and 0.75.
    expectWidths (graph.getWidths(), 0.25f, 0.0f, 0.0f, 0.75f);
}

TEST_F (ADSR_GenGraphTest, DraggingOverASegmentBendsItAndNoSegmentChangesNothing)
{
    ADSR_GenGraph graph (adsr);
    // Starting from 0.5 leaves room for a change in either direction.
    adsr.attackSlopeParam.setNormalisedValue (0.5f, false, 0.0);
    adsr.sustainParam.setNormalisedValue (0.5f, false, 0.0);
    adsr.decaySlopeParam.setNormalisedValue (0.5f, false, 0.0);

    // Nothing hovered yet: a drag changes nothing.
    graph.mouseDown (mouseEventOn (graph, { 10.0f, 50.0f }, { 10.0f, 50.0f }));
    graph.mouseDrag (mouseEventOn (graph, { 10.0f, 90.0f }, { 10.0f, 50.0f }));
    EXPECT_FLOAT_EQ (adsr.attackSlopeParam.getProportion(), 0.5f);
    EXPECT_EQ (graph.getHoveredSegment(), 0);

    // At a width of 150 the attack covers x from 0 to 24, so x = 10 lies in it. 100 pixels of drag
    // stand for the full range: 30 pixels down raise the slope from 0.5 to 0.8.
    dragOver (graph, 10.0f, 50.0f, 30.0f);
    EXPECT_EQ (graph.getHoveredSegment(), 1);
    EXPECT_NEAR (adsr.attackSlopeParam.getProportion(), 0.8f, 1.0e-4f);

    // The sustain (32 % to 52 % of the width) rises by 0.6 and is held at 1.
    dragOver (graph, 60.0f, 100.0f, -60.0f);
    EXPECT_EQ (graph.getHoveredSegment(), 3);
    EXPECT_NEAR (adsr.sustainParam.getProportion(), 1.0f, 1.0e-4f);

    // The decay covers x from 24 to 48. Here too a drag down raises the slope, whereas the sustain
    // rises with a drag up.
    dragOver (graph, 30.0f, 100.0f, 20.0f);
    EXPECT_EQ (graph.getHoveredSegment(), 2);
    EXPECT_NEAR (adsr.decaySlopeParam.getProportion(), 0.7f, 1.0e-4f);

    // Leaving keeps the hovered segment.
    graph.mouseExit (mouseEventOn (graph, { 200.0f, 0.0f }, { 200.0f, 0.0f }, {}));
    EXPECT_EQ (graph.getHoveredSegment(), 2);
}

TEST_F (ADSR_GenGraphTest, RunningStageIsLitAndTheDotTravelsOutsideTheSustain)
{
    ADSR_GenGraph graph (adsr);
    const auto idle = renderOf (graph);
    EXPECT_EQ (graph.stageProgress(), 0.0f);

    adsr.trigger (true);
    // 2400 samples at 48 kHz are 50 ms, half of the 100 ms attack.
    adsr.advance (2400);
    EXPECT_NEAR (graph.stageProgress(), 0.5f, 0.01f);

    runUntil (AdsrStage::Sustain);
    EXPECT_EQ (graph.stageProgress(), 0.0f);
    const auto sustaining = renderOf (graph);

    // The middle of the sustain line, at 42 % of the width inset into (4, 8, W - 8, H - 12).
    const auto m = 1.0f - adsr.sustainParam.getProportion();
    // The sustain runs from 0.32 to 0.52, so its middle is 0.42. With W = 150 the inset width is
    // 142, which gives x = 4 + 59.64, rounded to 64. The height of 188 is 200 - 12.
    const auto x = juce::roundToInt (4.0f + 0.42f * 142.0f);
    const auto y = juce::roundToInt (8.0f + m * 188.0f);
    EXPECT_FALSE (near (sustaining.getPixelAt (x, y), idle.getPixelAt (x, y), 8));

    // No dot: away from the curve the sustaining graph looks as the idle one.
    EXPECT_TRUE (near (sustaining.getPixelAt (20, 190), idle.getPixelAt (20, 190), 2));
}

TEST_F (ADSR_GenGraphTest, WildSizesAndValuesDrawNothingNonFinite)
{
    ADSR_GenGraph graph (adsr);

    // The sizes cover an empty graph, one smaller than its own insets, and one that is too narrow
    // or too flat in a single direction.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 3), juce::Point<int> (8, 300), juce::Point<int> (400, 12) })
    {
        graph.setSize (size.x, size.y);
        adsr.trigger (true);
        // 100 samples are about 2 ms, so the envelope is still in its attack and the paint has a
        // running stage to draw.
        adsr.advance (100);
        renderOf (graph);
    }

    // Parameters without a value object read as 0.
    graph.setSize (150, 200);
    adsr.sustainParam.setValueObject (nullptr);
    adsr.attackSlopeParam.setValueObject (nullptr);
    EXPECT_FALSE (isBlank (renderOf (graph)));
}

TEST_F (ADSR_GenGraphTest, ControlPanelPlacesFourKnobsAndFollowsTheDecayStage)
{
    ADSR_ControlUI panel (adsr);
    EXPECT_EQ (panel.getName(), "Envelope");
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (150, 200));
    EXPECT_EQ (panel.getGraph().getBounds(), juce::Rectangle<int> (0, 0, 150, 100));

    // The 142 pixels between the 4-pixel margins make four columns of 35.5. The left edges 4,
    // 39.5, 75 and 110.5 lose their fractions, as does the width of 35.
    const int xs[] = { 4, 39, 75, 110 };
    const char* names[] = { "Attack", "Decay", "Sustain", "Release" };

    for (int i = 0; i < ADSR_ControlUI::numKnobs; ++i)
    {
        auto* knob = panel.getSlider (i);
        EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (xs[i], 104, 35, 96)) << i;
        EXPECT_EQ (knob->getName(), names[i]);
        EXPECT_TRUE (knob->alwaysKnob);
    }

    adsr.setDecayEnabled (false);
    // The panel follows the decay switch through the message loop, so the test waits for one knob
    // to change and then reads the others without waiting.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! panel.getSlider (ADSR_ControlUI::decayKnob)->isEnabled(); }));
    EXPECT_FALSE (panel.getSlider (ADSR_ControlUI::sustainKnob)->isEnabled());
    EXPECT_TRUE (panel.getSlider (ADSR_ControlUI::attackKnob)->isEnabled());

    adsr.setDecayEnabled (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel.getSlider (ADSR_ControlUI::sustainKnob)->isEnabled(); }));
    EXPECT_TRUE (panel.getSlider (ADSR_ControlUI::decayKnob)->isEnabled());
}

TEST_F (ADSR_GenGraphTest, ScreenshotOfTheEnvelopePanelInItsDecay)
{
    ADSR_ControlUI panel (adsr);
    adsr.sustainParam.setNormalisedValue (0.6f, false, 0.0);
    adsr.attackSlopeParam.setNormalisedValue (0.8f, false, 0.0);
    adsr.releaseSlopeParam.setNormalisedValue (0.7f, false, 0.0);
    runUntil (AdsrStage::Decay);
    // The run stops at the first 10 ms block that ends in the decay. Another 50 ms therefore stays
    // within the 100 ms decay, and the picture shows the stage under way.
    adsr.advance (2400);

    const auto shot = panel.createComponentSnapshot (panel.getLocalBounds());
    saveArtifact (shot, "ADSR_ControlUI");
    EXPECT_FALSE (isBlank (shot));
}
