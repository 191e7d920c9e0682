/*
 * Checks the loop roll panel and its grid of loop lengths by sending mouse events to the grid and
 * reading the trigger and length parameters. A press on a cell starts the roll and sets the
 * length, a drag changes the length, and a release clears the trigger; the arrows at the sides
 * shift which lengths are shown. WriteLog records the order of the writes where that matters.
 * Other tests cover cell geometry, labels, highlighting, the resulting loop length on a deck, and
 * creation through the host and its container.
 */
#include "ui/deck/LoopRoller.h"
#include "ui/widgets/ControlsContainer.h"

#include "DeckUiTestSupport.h"

namespace
{
    class LoopRollTest  : public DeckUiFixture
    {
    protected:
        void TearDown() override
        {
            // Puts the position of a newly made play head back, or an empty one if it has none, so
            // that no song set by a test stays in the shared data. It needs the deck, so it runs
            // before the base is torn down.
            deck->shared->playHead.setPosition (CustomPlayHead().getPosition().orFallback (juce::AudioPlayHead::PositionInfo()));
            DeckUiFixture::TearDown();
        }

        MidiParam& length() const       { return *deck->param (Turntable::sliceLengthIndex); }
        MidiParam& trigger() const      { return *deck->param (Turntable::sliceTriggerIndex); }

        /** An event at x on the grid, in its middle row. */
        static juce::MouseEvent at (TrackLoopControl& grid, float x)
        {
            const auto y = (float) grid.getHeight() / 2.0f;
            // Position and press point are the same even for a drag, so the grid is tested on
            // where the pointer is, not on how far it moved.
            return mouseEventOn (grid, { x, y }, { x, y });
        }

        /** The middle of cell k. */
        static float cellCentre (const TrackLoopControl& grid, int k)
        {
            // Cells start after the left arrow's zone. At width 305 a cell is 285 / 9 = 31.67 px
            // wide, so cell 3 has its middle at 10 + 3.5 * 31.67 = 120.8.
            return (float) TrackLoopControl::arrowZone + ((float) k + 0.5f) * grid.getCellWidth();
        }
    };
}

TEST_F (LoopRollTest, LaysOutNamesAndBindsItsControls)
{
    LoopRoller panel (deck);

    // The parts are stacked with gaps of 2 px: the strip ends at 14 and the grid starts at 16,
    // ends at 171, and the slider follows at 173.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[]
    {
        { panel.getPhaseMonitor(),     { 0, 0, 305, 14 } },
        { &panel.getLoopGrid(),        { 0, 16, 305, 155 } },
        { &panel.getLengthSlider(),    { 0, 173, 87, 25 } },
        { &panel.getTriggerButton(),   { 89, 173, 25, 25 } },
        { &panel.getSpeedControl(),    { 310, 0, 40, 200 } },
        { &panel.getFrictionSlider(),  { 245, 175, 60, 20 } },
    };

    for (const auto& [child, bounds] : layout)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName();

    EXPECT_EQ (panel.getName(), "Loop Roll");
    EXPECT_EQ (panel.getComponentID(), "LoopRoller");
    EXPECT_EQ (panel.getTooltip(), "Loop Controls \nControl loops rolls, and play speed");
    EXPECT_EQ (panel.getSpeedControl().getName(), "Speed");
    EXPECT_EQ (panel.getLengthSlider().getName(), "length");
    EXPECT_EQ (panel.getSpeedControl().sliderStyle, juce::Slider::LinearVertical);

    // Both flags start at the opposite of what is expected, so a call that left them alone would
    // fail the test.
    bool clicksOnPanel = true, clicksOnChildren = false;
    panel.getInterceptsMouseClicks (clicksOnPanel, clicksOnChildren);
    EXPECT_FALSE (clicksOnPanel);
    EXPECT_TRUE (clicksOnChildren);
    EXPECT_FALSE (panel.getWantsKeyboardFocus());

    EXPECT_EQ (panel.getSpeedControl().getMidiParam(), deck->param (Turntable::playSpeedIndex));
    EXPECT_EQ (panel.getFrictionSlider().getMidiParam(), deck->param (Turntable::frictionIndex));
    EXPECT_EQ (panel.getLengthSlider().getMidiParam(), &length());
    EXPECT_EQ (panel.getTriggerButton().getMidiParam(), &trigger());

    // Without a deck there is no phase strip, and the grid moves up to the top.
    LoopRoller deckless (nullptr);
    EXPECT_EQ (deckless.getPhaseMonitor(), nullptr);
    // The grid keeps its height of 155 and moves up by the 16 px that the strip and its gap would
    // take.
    EXPECT_EQ (deckless.getLoopGrid().getBounds(), juce::Rectangle<int> (0, 0, 305, 155));
    EXPECT_EQ (deckless.getTriggerButton().getMidiParam(), nullptr);

    // A short list leaves the grid's parameters out; pressing and painting it is safe.
    ShortDeck shortDeck (Turntable::sliceLengthIndex);
    LoopRoller partial (&shortDeck);
    // The list ends just before the length parameter. The slider is then bound to a stand-by
    // parameter named "none", not to a null pointer.
    EXPECT_EQ (partial.getLengthSlider().getMidiParam()->getName (10), "none");
    auto& grid = partial.getLoopGrid();
    grid.mouseDown (at (grid, cellCentre (grid, 2)));
    // The trigger still follows press and release, although the length has no parameter of the
    // deck to go to.
    EXPECT_EQ (shortDeck.valueOf (Turntable::sliceTriggerIndex), 1.0f);
    grid.mouseUp (at (grid, cellCentre (grid, 2)));
    EXPECT_EQ (shortDeck.valueOf (Turntable::sliceTriggerIndex), 0.0f);
    renderOf (grid);

    // Resizing to nothing, to a few pixels and to a tall narrow shape has to pass through the
    // layout without trouble.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (40, 200) })
        panel.setSize (size.x, size.y);
}

TEST_F (LoopRollTest, TheGridsCellsFollowItsWidth)
{
    TrackLoopControl grid (&length(), &trigger());

    // The arrows take 20 px and a cell needs at least 30, up to eleven cells. Width 305 gives 285
    // / 30 = 9 cells that share the 285 px; 79 leaves 59, one short of two cells; 1000 stops at
    // eleven, which then grow wider.
    const struct { int width; int cells; float cellWidth; const char* first; const char* last; } cases[] =
    {
        { 305, 9, 285.0f / 9.0f, "1/64", "4" },
        { 50, 1, 30.0f, "1/64", "1/64" },
        { 79, 1, 59.0f, "1/64", "1/64" },
        { 80, 2, 30.0f, "1/64", "1/32" },
        { 350, 11, 330.0f / 11.0f, "1/64", "16" },
        { 1000, 11, 980.0f / 11.0f, "1/64", "16" },
        { 49, 0, 0.0f, "", "" },
        { 10, 0, 0.0f, "", "" },
        { 0, 0, 0.0f, "", "" },
    };

    for (const auto& c : cases)
    {
        grid.setSize (c.width, 155);
        EXPECT_EQ (grid.getNumCells(), c.cells) << c.width;
        EXPECT_NEAR (grid.getCellWidth(), c.cellWidth, 1.0e-4) << c.width;

        if (c.cells > 0)
        {
            EXPECT_EQ (TrackLoopControl::labelFor (grid.lengthOfCell (0)), c.first) << c.width;
            EXPECT_EQ (TrackLoopControl::labelFor (grid.lengthOfCell (c.cells - 1)), c.last) << c.width;
        }
    }

    // Each length is twice the one before, starting at 1/64, so entry 6 is 64 / 64 = 1 measure.
    const juce::StringArray labels { "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16" };

    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ (TrackLoopControl::labelFor (std::ldexp (1.0f / 64.0f, i)), labels[i]);

    // A length that is not in the table gets an empty label rather than the nearest one.
    EXPECT_EQ (TrackLoopControl::labelFor (0.3f), "");

    // Too small a grid draws nothing at all, and leaves its place to the panel behind.
    for (const auto size : { juce::Point<int> (29, 155), juce::Point<int> (305, 29) })
    {
        grid.setSize (size.x, size.y);
        EXPECT_TRUE (isBlank (renderOf (grid))) << size.toString();
        EXPECT_FALSE (grid.isOpaque()) << size.toString();
    }

    // Here 40 - 20 = 20 px is too narrow for a cell, but the grid is big enough to draw its frame.
    grid.setSize (40, 40);
    EXPECT_FALSE (isBlank (renderOf (grid))) << "the frame and arrows without a cell";
    EXPECT_TRUE (grid.isOpaque());
}

TEST_F (LoopRollTest, HoldingACellRollsItsLengthAndDraggingChangesIt)
{
    TrackLoopControl grid (&length(), &trigger());
    grid.setSize (305, 155);
    // Created after the grid, so the log holds just the writes that the mouse events cause.
    WriteLog log { &trigger(), &length() };
    auto* triggerObject = trigger().getValueObject();
    auto* lengthObject = length().getValueObject();

    grid.mouseDown (at (grid, cellCentre (grid, 3)));
    ASSERT_EQ (log.writes.size(), 2u);
    EXPECT_EQ (log.writes[0], std::make_pair (triggerObject, 1.0f)) << "the trigger first";
    EXPECT_EQ (log.writes[1].first, lengthObject);
    // Cell 3 is three doublings above 1/64, that is 8 / 64 = 0.125. The comparison is not exact
    // because the parameter converts the value on the way.
    EXPECT_NEAR (length().getUnitValue(), 0.125f, 1.0e-6f);

    // A drag moves the length only, clamped to the parameter's range far off the grid.
    const struct { float x; float expected; } drags[] =
    {
        { cellCentre (grid, 5), 0.5f }, { cellCentre (grid, 8), 4.0f }, { 5.0f, 1.0f / 64.0f },
        { 100000.0f, 16.0f }, { -100000.0f, 1.0f / 64.0f }, { cellCentre (grid, 6), 1.0f },
    };

    // The point x = 5 lies on the left arrow, yet a drag there sets the shortest length and does
    // not shift the grid: the arrows react to a press.
    for (const auto& d : drags)
    {
        // Emptied before each drag, so that the check below sees the writes of this drag alone.
        log.writes.clear();
        grid.mouseDrag (at (grid, d.x));
        EXPECT_NEAR (length().getUnitValue(), d.expected, d.expected * 1.0e-5f) << d.x;

        for (const auto& write : log.writes)
            EXPECT_EQ (write.first, lengthObject) << d.x;
    }

    EXPECT_EQ (trigger().getUnitValue(), 1.0f);
    grid.mouseUp (at (grid, -40.0f));
    EXPECT_EQ (trigger().getUnitValue(), 0.0f) << "the release ends the roll wherever the pointer is";
}

TEST_F (LoopRollTest, ArrowsShiftTheLengthsWithinTheTableAndWriteNothing)
{
    TrackLoopControl grid (&length(), &trigger());
    grid.setSize (305, 155);
    // Both points lie inside the 10 px arrow zones at the ends of the 305 px grid.
    const auto left = 5.0f, right = 300.0f;

    WriteLog log { &trigger(), &length() };
    grid.mouseDown (at (grid, left));
    EXPECT_EQ (grid.getFirstLength(), 1.0f / 64.0f) << "1/64 is the shortest";

    // Nine of the eleven lengths are visible, so the first can move up by two. The third press
    // changes nothing, because from 1/16 the ninth cell already holds 16.
    for (const float expected : { 1.0f / 32.0f, 1.0f / 16.0f, 1.0f / 16.0f })
    {
        grid.mouseDown (at (grid, right));
        EXPECT_EQ (grid.getFirstLength(), expected);
    }

    EXPECT_EQ (TrackLoopControl::labelFor (grid.lengthOfCell (8)), "16");
    EXPECT_TRUE (log.writes.empty());

    // Set by hand, since a press on an arrow does not start a roll and there would be nothing to
    // clear.
    trigger().setUnitValue (1.0f);
    grid.mouseUp (at (grid, right));
    EXPECT_EQ (trigger().getUnitValue(), 0.0f) << "the release after an arrow still clears the trigger";

    // Widened with a high first length, the cells beyond 16 measures have no label.
    grid.setSize (400, 155);
    // The first length is still 1/16 after the resize, so cells 9 and 10 would stand for 32 and 64
    // measures.
    ASSERT_EQ (grid.getNumCells(), 11);
    EXPECT_EQ (TrackLoopControl::labelFor (grid.lengthOfCell (9)), "");
    EXPECT_EQ (TrackLoopControl::labelFor (grid.lengthOfCell (10)), "");

    grid.mouseDown (at (grid, left));
    EXPECT_EQ (grid.getFirstLength(), 1.0f / 32.0f);
}

TEST_F (LoopRollTest, AGridWithoutCellsChangesNoLengthButItsReleaseClearsTheTrigger)
{
    TrackLoopControl grid (&length(), &trigger());
    trigger().setUnitValue (1.0f);
    const auto before = length().getUnitValue();

    // Width 45 leaves 25 px, too few for a cell; 15 has no room even for both arrows; 0 has no
    // area.
    for (const int width : { 45, 15, 0 })
    {
        grid.setSize (width, 155);
        // Set again in each pass, because the release at the end of the pass before cleared it.
        trigger().setUnitValue (1.0f);
        WriteLog log { &length() };
        grid.mouseDown (at (grid, (float) width / 2.0f));
        grid.mouseDrag (at (grid, (float) width));
        EXPECT_TRUE (log.writes.empty()) << width;
        EXPECT_EQ (length().getUnitValue(), before);
        grid.mouseUp (at (grid, 0.0f));
        EXPECT_EQ (trigger().getUnitValue(), 0.0f) << width;
        renderOf (grid);
    }
}

TEST_F (LoopRollTest, ACellLightsWhileTheLengthIsItsAndTheRollShowsInTheAccent)
{
    LoopRoller panel (deck);
    auto& grid = panel.getLoopGrid();

    // "Slice Length" is skewed: a quarter set in measures reads back a few parts in a million off.
    for (const float v : { 0.125f, 0.25f, 0.5f, 2.0f })
    {
        length().setUnitValue (v);
        // Counts the doublings from 1/64: 0.25 * 64 = 16, which is cell 4.
        const auto cell = (int) std::round (std::log2 (v * 64.0f));
        EXPECT_TRUE (grid.isSelected (cell)) << v << " reads " << length().getUnitValue();
        EXPECT_FALSE (grid.isSelected (cell + 1));
    }

    // A length between two cells must light neither, so the match may forgive rounding but not
    // pick the nearest cell.
    length().setUnitValue (0.3f);
    for (int i = 0; i < grid.getNumCells(); ++i)
        EXPECT_FALSE (grid.isSelected (i)) << i;

    length().setUnitValue (0.25f);
    // The two renders differ in the trigger alone, so a changed pixel is due to the roll.
    const auto idle = renderOf (grid);
    trigger().setUnitValue (1.0f);
    const auto rolling = renderOf (grid);
    // Saved while the trigger is still on, so that the picture shows the rolling cell.
    saveArtifact (panelShot (panel), "loop-roll-panel");
    trigger().setUnitValue (0.0f);

    // Cell 4 holds the quarter: its box fills dark in the accent and its label turns accent.
    const auto c = grid.getCellWidth();
    const auto inCell = [c] (int k) { return (int) (10.0f + ((float) k + 0.5f) * c); };
    EXPECT_NE (idle.getPixelAt (inCell (4), 20), rolling.getPixelAt (inCell (4), 20));
    // Cell 2 is not the selected one and has to look the same with or without a roll.
    EXPECT_EQ (idle.getPixelAt (inCell (2), 20), rolling.getPixelAt (inCell (2), 20));
    EXPECT_EQ (rolling.getPixelAt (inCell (4), 20),
               grid.findColour (StyleSheet::schemeAccentId).withBrightness (0.1f));
}

TEST_F (LoopRollTest, HoldingTheQuarterOnADeckLoopsAQuarterMeasure)
{
    deck->shared->deviceSetup.sampleRate = 44100.0;
    setSong (deck->shared->playHead, 120.0, 4, 0.0, true);

    LoopRoller panel (deck);
    auto& grid = panel.getLoopGrid();
    grid.mouseDown (at (grid, cellCentre (grid, 4)));
    EXPECT_EQ (trigger().getUnitValue(), 1.0f);
    // At 120 beats a minute and 4 beats a measure, one measure lasts 2 s or 88200 samples, and a
    // quarter of it is 22050.
    EXPECT_NEAR (deck->getSliceLoopLength(), 22050.0, 0.01);
    grid.mouseUp (at (grid, cellCentre (grid, 4)));
    EXPECT_EQ (trigger().getUnitValue(), 0.0f);
}

TEST_F (LoopRollTest, TheDecksHostAndItsContainerShowIt)
{
    std::unique_ptr<juce::Component> created (deck->getEffectsHost().createExtraPanel (TurntableEffectsHost::loopRollPanel));
    ASSERT_NE (dynamic_cast<LoopRoller*> (created.get()), nullptr);

    ControlsContainer container (&deck->getEffectsHost());
    container.setSize (400, 250);
    // The panel buttons are in the same order as the host's panel numbers, so one constant serves
    // for both.
    container.getPanelButtons()[TurntableEffectsHost::loopRollPanel]->triggerClick();
    pumpMessages (50);
    ASSERT_NE (dynamic_cast<LoopRoller*> (container.getCurrentPanel()), nullptr);
    EXPECT_EQ (container.getName(), "Loop Roll");
    EXPECT_EQ (container.getTooltip(), "Loop Controls \nControl loops rolls, and play speed");

    // The copy must show the same panel as its source without a click of its own.
    auto copy = container.createCopy();
    auto* copied = dynamic_cast<ControlsContainer*> (copy.get());
    ASSERT_NE (copied, nullptr);
    EXPECT_NE (dynamic_cast<LoopRoller*> (copied->getCurrentPanel()), nullptr);
}
