/*
 * Tests the slicer panel: eight buttons that jump within the measure, two knobs and an overview of
 * the levels. The overview takes a snapshot while painting, when the play head has entered another
 * measure and the slice trigger is not held; between snapshots it redraws stored levels with the
 * current phase. The tests therefore move the shared play head first, then paint, then read the
 * measure, the levels or the pixels. The play head outlasts a single panel, so the fixture puts it
 * back after every test.
 */
#include "ui/deck/ql_Slicer.h"
#include "ui/widgets/ControlsContainer.h"

#include "DeckUiTestSupport.h"

#include <limits>

namespace
{
    class SlicerTest  : public DeckUiFixture
    {
    protected:
        void TearDown() override
        {
            // Gives the play head the position of a newly made one, or an empty one if that has
            // none. This comes before the base class's TearDown, while the deck can still be used.
            deck->shared->playHead.setPosition (CustomPlayHead().getPosition().orFallback (juce::AudioPlayHead::PositionInfo()));
            DeckUiFixture::TearDown();
        }

        /** Puts the transport in a measure of 4/4. */
        void goToMeasure (int measure)
        {
            // Lands one quarter note inside the measure, away from its edges: measure 2 gives 4 *
            // 2 + 1 = 9, and 9 / 4 = 2.25 counts as 2.
            setSong (deck->shared->playHead, 120.0, 4, 4.0 * measure + 1.0, true);
        }

        float valueOf (int index) const     { return deck->valueOf (index); }
    };

    /** An overview that counts its paints and the snapshots they took, and where they ran. */
    struct CountingOverview  : public LoopWaveform
    {
        using LoopWaveform::LoopWaveform;

        void paint (juce::Graphics& g) override
        {
            // A snapshot is noticed by the change of the stored measure, so a second one within
            // the same measure would not be counted.
            const auto before = getLastMeasure();
            LoopWaveform::paint (g);
            ++paints;
            snapshots += getLastMeasure() != before ? 1 : 0;
            // Once false it stays false, so a single paint on another thread is enough to fail the
            // test.
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
        }

        int paints = 0, snapshots = 0;
        bool onMessageThread = true;
    };
}

TEST_F (SlicerTest, LaysOutNamesAndBindsItsControls)
{
    ql_Slicer panel (deck);

    // Slices count from 1, so button k is bound k places after the slice offset itself.
    for (int k = 1; k <= 8; ++k)
    {
        auto& button = panel.getSliceButton (k);
        // 350 / 8 is 43.75, cut to 43, so the row of buttons ends at 344 and leaves six pixels
        // free.
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> ((k - 1) * 43, 0, 43, 22)) << k;
        EXPECT_EQ (button.getMidiParam(), deck->param (Turntable::sliceOffsetIndex + k)) << k;
        EXPECT_EQ (button.getMidiParam()->getName (20), juce::String (k));
        // 3 is ConnectedOnLeft and ConnectedOnRight together (1 + 2), which draws the buttons as
        // one joined row.
        EXPECT_EQ (button.getConnectedEdges(), 3);
        EXPECT_TRUE ((bool) button.getProperties()["square"]);
    }

    EXPECT_EQ (panel.getOverview().getBounds(), juce::Rectangle<int> (0, 22, 350, 55));
    // The knobs start where the overview ends, at 22 + 55 = 77, and their side of 123 fills the
    // height down to 200.
    EXPECT_EQ (panel.getStutterSlider().getBounds(), juce::Rectangle<int> (0, 77, 123, 123));
    EXPECT_EQ (panel.getPitchSlider().getBounds(), juce::Rectangle<int> (123, 77, 123, 123));
    EXPECT_EQ (panel.getStutterSlider().getMidiParam(), deck->param (Turntable::sliceLengthIndex));
    EXPECT_EQ (panel.getPitchSlider().getMidiParam(), deck->param (Turntable::playSpeedIndex));

    EXPECT_EQ (panel.getName(), "Slicer");
    EXPECT_EQ (panel.getStutterSlider().getName(), "Stutter");
    EXPECT_EQ (panel.getPitchSlider().getName(), "Pitch");
    EXPECT_EQ (panel.getTooltip(), "Slicer \nJump between points in the last measure");

    StrangerOwner stranger;
    Turntable outsider (&stranger);
    Turntable lone;
    const std::pair<Turntable*, const char*> ids[] = { { deck, "Slicer0" }, { manager.getDeck (1), "Slicer1" },
                                                       { &outsider, "Slicer-1" }, { &lone, "Slicer0" } };

    for (const auto& [owner, id] : ids)
        EXPECT_EQ (ql_Slicer (owner).getComponentID(), id);

    // A short list leaves the later buttons unbound; small sizes lay out without harm.
    ShortDeck shortDeck (Turntable::firstSliceIndex + 3);
    ql_Slicer partial (&shortDeck);
    // The list ends with the parameter of the third slice, so button 3 is the last one bound.
    EXPECT_NE (partial.getSliceButton (3).getMidiParam(), nullptr);
    EXPECT_EQ (partial.getSliceButton (4).getMidiParam(), nullptr);

    // Includes no area at all, sizes smaller than one button, and a height of 60, which ends above
    // the place where the knobs start.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (5, 3), juce::Point<int> (350, 60) })
    {
        partial.setSize (size.x, size.y);
        renderOf (partial.getOverview());
    }
}

TEST_F (SlicerTest, ASliceButtonJumpsToItsEighthAndHoldsTheTriggerWhilePressed)
{
    ql_Slicer panel (deck);
    WriteLog log { deck->param (Turntable::sliceTriggerIndex) };

    // Slice 1 comes after slice 3 so that its phase of 0 is the result of a jump and not just the
    // starting value.
    for (const int k : { 3, 1, 8 })
    {
        auto& button = panel.getSliceButton (k);
        // The start of the slice as a fraction of the measure: 3 gives 0.25 and 8 gives 0.875, so
        // 1.0 is never reached.
        const auto eighth = (float) (k - 1) / 8.0f;
        log.writes.clear();

        button.mouseDown (mouseEventOn (button, { 5, 5 }, { 5, 5 }));
        EXPECT_FLOAT_EQ (deck->getMeasurePhase(), eighth) << k;
        EXPECT_FLOAT_EQ (valueOf (Turntable::sliceOffsetIndex), eighth) << k;
        EXPECT_EQ (valueOf (Turntable::sliceTriggerIndex), 1.0f) << k;

        button.mouseUp (mouseEventOn (button, { 5, 5 }, { 5, 5 }));
        EXPECT_EQ (valueOf (Turntable::sliceTriggerIndex), 0.0f) << k;
        // More writes than this would mean that the button and its binding both set the trigger.
        EXPECT_EQ (log.writes.size(), 2u) << "one write on the press, one on the release";
    }
}

TEST_F (SlicerTest, TheMeasureNumberIsTheQuarterNotesOverTheBarsBeats)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();

    // The lowest numerator stands for a position without a time signature.
    constexpr int noSignature = std::numeric_limits<int>::min();
    // Missing signatures count as 4 beats: 9 / 4 gives 2. Numerators of 0 and -3 act as 2, as 9 /
    // 2 gives 4. A numerator of 40 is held lower, since 45 / 40 would give 1 and not 2. Fractions
    // are cut towards zero, so -5 / 4 gives -1 and not -2. NaN and infinity give 0, and huge
    // values stop at plus or minus the largest int.
    const struct { double ppq; int numerator; int measure; } cases[] =
    {
        { 9.0, 4, 2 }, { 9.0, noSignature, 2 }, { 9.0, 0, 4 }, { 9.0, -3, 4 }, { 9.0, 3, 3 },
        { 45.0, 40, 2 }, { -5.0, 4, -1 }, { 3.9, 4, 0 }, { nan, 4, 0 }, { infinity, 4, 0 },
        { 1.0e300, 4, std::numeric_limits<int>::max() }, { -1.0e300, 4, -std::numeric_limits<int>::max() },
    };

    for (const auto& c : cases)
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setPpqPosition (c.ppq);

        if (c.numerator != noSignature)
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { c.numerator, 4 });

        EXPECT_EQ (LoopWaveform::measureOf (position), c.measure) << c.ppq << " in " << c.numerator;
    }

    // The result matches that of measure 0, so the number alone does not tell a missing position
    // from the start of the song.
    EXPECT_EQ (LoopWaveform::measureOf ({}), 0) << "no position at all";
}

TEST_F (SlicerTest, TheOverviewShowsTheSliceLinesAndOnceAMeasureTheLevelsAndPhase)
{
    ql_Slicer panel (deck);
    auto& overview = panel.getOverview();
    const auto w = overview.getWidth(), h = overview.getHeight();
    const auto background = overview.findColour (StyleSheet::schemeBackgroundId);
    const auto lines = overview.findColour (StyleSheet::schemePanelId);
    const auto accent = overview.findColour (StyleSheet::schemeAccentId);

    // Used with and without a snapshot, since the slice lines have to be drawn in both cases.
    const auto checkSliceLines = [&] (const juce::Image& image)
    {
        for (int k = 1; k < 8; ++k)
        {
            // The same whole-number division as in the overview: at a width of 350 the lines fall
            // on 43, 87, 131 and so on.
            const auto x = w * k / 8;
            EXPECT_EQ (image.getPixelAt (x, 5), lines) << k;
            EXPECT_EQ (image.getPixelAt (x, h - 6), lines) << k;
            // The next column is already background, so the line does not spread to the right.
            EXPECT_EQ (image.getPixelAt (x + 1, 12), background) << k;
        }
    };

    // Measure 0: no snapshot yet, only the background and the slice lines.
    setSong (deck->shared->playHead, 120.0, 4, 3.5, true);
    deck->setMeasurePhase (0.3f);
    auto image = renderOf (overview);
    checkSliceLines (image);
    // With a width of 350 and a phase of 0.3 the line would stand at x = 105.
    EXPECT_EQ (image.getPixelAt (w * 3 / 10, 4), background) << "no phase line before the first snapshot";
    EXPECT_TRUE (overview.getLevels().isEmpty());

    // A later measure with the trigger held keeps the old picture; the first paint after the
    // release takes one.
    goToMeasure (2);
    // Set before the paint, since the overview decides while painting whether it may take a
    // snapshot.
    deck->setValueOf (Turntable::sliceTriggerIndex, 1.0f);
    renderOf (overview);
    EXPECT_EQ (overview.getLastMeasure(), 0);
    deck->setValueOf (Turntable::sliceTriggerIndex, 0.0f);
    deck->setMeasurePhase (0.3f);
    image = renderOf (overview);
    EXPECT_EQ (overview.getLastMeasure(), 2);
    // Two levels are kept per column, 700 for a width of 350, which leaves room for the wider
    // overview tested below.
    EXPECT_EQ (overview.getLevels().size(), 2 * w);
    saveArtifact (panelShot (panel), "slicer-panel");

    // The deck is silent: a flat outline on the middle line, the phase line in the accent.
    checkSliceLines (image);
    EXPECT_NE (image.getPixelAt (60, h / 2), background);
    EXPECT_EQ (image.getPixelAt (60, h / 2 - 5), background);
    EXPECT_EQ (image.getPixelAt (60, h / 2 + 5), background);
    // The phase is read back from the deck, so the expected column follows the value in use, here
    // 0.3 * 350 = 105.
    EXPECT_EQ (image.getPixelAt ((int) ((float) w * deck->getMeasurePhase()), 4), accent);
    EXPECT_NE (image.getPixelAt (0, h / 2 - 5), background) << "the border";

    // Widened within the stored levels the picture stays; beyond them only the lines remain.
    overview.setSize (2 * w, h);
    // At 700 wide every column still has a level of its own.
    image = renderOf (overview);
    EXPECT_EQ (image.getPixelAt ((int) ((float) (2 * w) * deck->getMeasurePhase()), 4), accent);
    overview.setSize (2 * w + 1, h);
    // At 701 wide the last column has no level left, so neither the outline nor the phase line is
    // drawn.
    image = renderOf (overview);
    EXPECT_EQ (image.getPixelAt ((int) ((float) (2 * w + 1) * deck->getMeasurePhase()), 4), background);
    EXPECT_EQ (overview.getLevels().size(), 2 * w) << "no new snapshot within the measure";

    // Nothing to draw into and nothing that is not a number reaches the pixels.
    deck->setMeasurePhase (std::numeric_limits<float>::quiet_NaN());
    // Converting NaN to an int is undefined in C++, so the overview has to catch it before working
    // out a column. The images are dropped; painting only has to finish.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (8, 10), juce::Point<int> (350, 55) })
    {
        overview.setSize (size.x, size.y);
        renderOf (overview);
    }
}

TEST_F (SlicerTest, RepaintsEveryFiftyMillisecondsAndSnapshotsOncePerMeasure)
{
    CountingOverview overview (deck);
    overview.setSize (350, 55);

    // The overview starts at measure 0, so any other measure makes the first paint take a
    // snapshot.
    goToMeasure (3);
    runWhileShown (overview, 400);
    // At 50 ms apart, 400 ms allow about eight paints; asking for four leaves room for a slow
    // machine.
    EXPECT_GE (overview.paints, 4);
    EXPECT_EQ (overview.snapshots, 1);

    goToMeasure (4);
    runWhileShown (overview, 200);
    // The counter runs on from the first part: one snapshot for measure 3 and one for measure 4.
    EXPECT_EQ (overview.snapshots, 2);
    EXPECT_TRUE (overview.onMessageThread);

    // Without a deck there is no play head to ask, so the measure stays at its initial 0.
    LoopWaveform deckless (nullptr);
    deckless.setSize (350, 55);
    renderOf (deckless);
    EXPECT_EQ (deckless.getLastMeasure(), 0);
}

TEST_F (SlicerTest, TheDecksHostAndItsContainerShowIt)
{
    std::unique_ptr<juce::Component> created (manager.getDeck (1)->getEffectsHost().createExtraPanel (TurntableEffectsHost::slicerPanel));
    auto* panel = dynamic_cast<ql_Slicer*> (created.get());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getComponentID(), "Slicer1");

    ControlsContainer container (&deck->getEffectsHost());
    container.setSize (400, 250);
    // The click is carried out by a posted message, so the panel is looked up only after the loop
    // has run.
    container.getPanelButtons()[TurntableEffectsHost::slicerPanel]->triggerClick();
    pumpMessages (50);
    ASSERT_NE (dynamic_cast<ql_Slicer*> (container.getCurrentPanel()), nullptr);
    EXPECT_EQ (container.getName(), "Slicer");

    // The copy has to show a slicer of its own, not an empty container.
    auto copy = container.createCopy();
    auto* copied = dynamic_cast<ControlsContainer*> (copy.get());
    ASSERT_NE (copied, nullptr);
    EXPECT_NE (dynamic_cast<ql_Slicer*> (copied->getCurrentPanel()), nullptr);
}
