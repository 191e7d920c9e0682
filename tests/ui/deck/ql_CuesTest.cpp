/*
 * Puts the hot cue panel of a deck through its layout, parameter binding, naming, focus, painting,
 * file drags and the life of the sample player it shows. The helpers judge rendered pixels with
 * some tolerance or send a click through a native window. The tests build panels on the fixture's
 * decks, change a size, a parameter or a drag state, and then compare bounds, values or pixels.
 * The last test uses a fixture with a player, whose focus and removal reach the strip by message,
 * so the message loop has to run between the cause and the check.
 */
#include "ui/deck/ql_Cues.h"
#include "ui/widgets/ControlsContainer.h"

#include "CueStripFixture.h"
#include "DeckUiTestSupport.h"

namespace
{
    /** Whether a pixel shows a colour: drawn at all, and of its hue and brightness. */
    bool shows (const juce::Image& image, int x, int y, juce::Colour colour)
    {
        // Both colours are made opaque before they are compared, so a line that covers half a
        // pixel still matches by its colour. The alpha test comes first because an untouched pixel
        // reads as transparent black and would otherwise match a dark colour.
        const auto p = image.getPixelAt (x, y);
        return p.getAlpha() > 0 && near (p.withAlpha ((juce::uint8) 255), colour.withAlpha ((juce::uint8) 255), 12);
    }

    /** How far apart two colours lie, summed over red, green and blue. */
    int distance (juce::Colour a, juce::Colour b)
    {
        // Runs from 0 for equal colours to 765 for black against white; alpha takes no part.
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    /** Whether the compact strip's left edge shows the position line over the edge line, which
        both cover half of the first column: nearer the accent than the bare right edge is.
    */
    bool positionAtLeft (const juce::Image& image, juce::Colour accent)
    {
        // Row 5 lies clear of the centre line, so the right pixel holds the edge line alone. With
        // the position elsewhere both edges look alike, their distances are about equal, and the
        // margin of 20 makes the answer false.
        const auto right = image.getPixelAt (image.getWidth() - 1, 5);
        return distance (image.getPixelAt (0, 5), accent) + 20 < distance (right, accent);
    }

    /** A press and release at a point of a component shown on the desktop, through its window,
        so that the panel's listening to its children takes part as it does for the user.
    */
    void clickThroughWindow (juce::Component& target, juce::Point<int> local)
    {
        // A component has a peer only while it or one of its parents is on the desktop. The
        // assertion returns from this helper alone, so the calling test goes on to its own checks.
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr);
        // The peer takes positions relative to the component that owns the window, which need not
        // be the target.
        const auto position = peer->getComponent().getLocalPoint (&target, local).toFloat();

        // The first pass reports the left button down, the second no button at the same point,
        // which the peer turns into a press and a release.
        for (auto buttons : { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }
}

using CuePanel = DeckUiFixture;

// Expected bounds are worked out by hand per size, so a change to the panel's layout rules needs
// new rows here. A tall panel puts both button kinds in one row; lower ones stack the clear
// buttons under the cues and leave the strip what remains, such as 60 - 40 = 20.
TEST_F (CuePanel, LaysOutSixteenSquareButtonsUnderTheStrip)
{
    // The same panel is resized for each row, so a layout must not depend on the size before it.
    ql_Cues panel (deck);

    // The rows as the panel's size gives them: d, b and the step of the cue buttons.
    const struct { int w, h; juce::Rectangle<int> strip; int cueY, clearY, size; float step; bool clearBeside; } cases[] =
    {
        { 400, 200, { 0, 0, 400, 160 }, 180, 180, 20, 50.0f, true },
        { 150, 60,  { 0, 0, 150, 20 },  20,  40,  18, 6.0f / 7.0f + 18.0f, false },
        { 300, 45,  { 0, 0, 300, 5 },   5,   25,  20, 40.0f, false },
    };

    for (const auto& c : cases)
    {
        panel.setSize (c.w, c.h);
        const auto label = juce::String (c.w) + " x " + juce::String (c.h);
        EXPECT_EQ (panel.getWaveform().getBounds(), c.strip) << label;

        for (int k = 0; k < 8; ++k)
        {
            // The cast drops the fraction. At 150 wide, eight buttons of 18 take 144 and the 6
            // left over spread across seven gaps, so button 1 starts at 18.86, cut to 18. At 300
            // wide the step is 140 / 7 + 20 = 40.
            const auto x = (int) ((float) k * c.step);
            EXPECT_EQ (panel.getCueButton (k).getBounds(), juce::Rectangle<int> (x, c.cueY, c.size, 20)) << label << ", cue " << k;
            const auto clearX = c.clearBeside ? x + c.size : x;
            EXPECT_EQ (panel.getClearButton (k).getBounds(), juce::Rectangle<int> (clearX, c.clearY, c.size, 20)) << label << ", clear " << k;
        }
    }

    for (int k = 0; k < 8; ++k)
    {
        auto& cue = panel.getCueButton (k);
        auto& clear = panel.getClearButton (k);
        // A property that was never set reads as a void var, which converts to false, so this
        // fails if the panel forgets to mark a button.
        EXPECT_TRUE ((bool) cue.getProperties()["square"]);
        EXPECT_TRUE ((bool) clear.getProperties()["square"]);
        EXPECT_FALSE (cue.hasCue);

        // Asserted rather than expected, because the names below are read through these pointers.
        ASSERT_EQ (cue.getMidiParam(), deck->param (Turntable::firstCueIndex + k));
        ASSERT_EQ (clear.getMidiParam(), deck->param (Turntable::firstClearCueIndex + k));
        EXPECT_EQ (cue.getMidiParam()->getName (10), juce::String (k + 1));
        EXPECT_EQ (clear.getMidiParam()->getName (10), "X");
    }
}

// A button writes 1 to its parameter on the press and 0 on the release, so the deck sees a held
// cue and not a toggle.
TEST_F (CuePanel, ButtonsHoldTheirDecksCueParametersWhilePressed)
{
    ql_Cues panel (deck);

    // One button of each kind is enough to tell the two index ranges apart.
    for (auto [button, index] : { std::pair { &panel.getCueButton (2), Turntable::firstCueIndex + 2 },
                                  std::pair { &panel.getClearButton (7), Turntable::firstClearCueIndex + 7 } })
    {
        button->mouseDown (mouseEventOn (*button, { 5, 5 }, { 5, 5 }));
        EXPECT_EQ (deck->valueOf (index), 1.0f) << index;
        button->mouseUp (mouseEventOn (*button, { 5, 5 }, { 5, 5 }));
        EXPECT_EQ (deck->valueOf (index), 0.0f) << index;
    }

    // A short list leaves the buttons beyond it unbound, and a press on them does nothing.
    for (const int count : { 20, 25, 0 })
    {
        ShortDeck shortDeck (count);
        // The deck is declared before the panel, so the panel is destroyed first and never
        // outlives the parameters it is bound to.
        ql_Cues partial (&shortDeck);

        for (int k = 0; k < 8; ++k)
        {
            // Indices count from 0, so a list of count entries holds a parameter exactly when its
            // index is below count. With a count of 0 no button is bound.
            EXPECT_EQ (partial.getCueButton (k).getMidiParam() != nullptr, Turntable::firstCueIndex + k < count) << count << ", " << k;
            EXPECT_EQ (partial.getClearButton (k).getMidiParam() != nullptr, Turntable::firstClearCueIndex + k < count) << count << ", " << k;
        }

        auto& unbound = partial.getClearButton (7);
        unbound.mouseDown (mouseEventOn (unbound, { 5, 5 }, { 5, 5 }));
        unbound.mouseUp (mouseEventOn (unbound, { 5, 5 }, { 5, 5 }));
        // The deck reads a parameter it lacks as 0, so this also checks that the press added
        // nothing.
        EXPECT_EQ (shortDeck.valueOf (Turntable::firstClearCueIndex + 7), 0.0f);
        // The image is dropped: what matters is that the strip can paint for a deck that has few
        // parameters or none.
        renderOf (partial.getWaveform());
    }
}

// The component ID ends in the deck's index among its owner's decks, which keeps the panels of two
// decks apart.
TEST_F (CuePanel, NamesItselfAfterItsPlaceAmongTheDecks)
{
    ql_Cues panel (deck);
    EXPECT_EQ (panel.getName(), "Cues");
    EXPECT_EQ (panel.getWaveform().getName(), "Cues");
    EXPECT_TRUE (panel.getWaveform().getWantsKeyboardFocus());
    EXPECT_EQ (panel.getTooltip(), "Cues \nHot cues for the current sample or track");

    StrangerOwner stranger;
    Turntable outsider (&stranger);
    Turntable lone;
    // An owner that does not know the deck gives -1, while a deck with no owner at all counts as
    // 0, the same as the first deck.
    const std::pair<Turntable*, const char*> ids[] = { { deck, "Cues0" }, { manager.getDeck (1), "Cues1" },
                                                       { &outsider, "Cues-1" }, { &lone, "Cues0" } };

    for (const auto& [owner, id] : ids)
        EXPECT_EQ (ql_Cues (owner).getComponentID(), id);
}

TEST_F (CuePanel, AClickAnywhereFocusesItsDeck)
{
    auto& second = *manager.getDeck (1);
    auto* host = &second.getEffectsHost();

    // The strip is a child of the panel, so its clicks reach the panel through a mouse listener,
    // while a click on the bare panel arrives directly. Both paths have to set the focus.
    for (const bool onStrip : { true, false })
    {
        // Focus goes back to the first deck on every pass; otherwise the second pass would start
        // with the result of the first and prove nothing.
        deck->focus();
        ASSERT_NE (manager.focusedTurntable->getHost(), host);

        ql_Cues panel (&second);
        // The click helper needs a native window, which the panel has from here until it is taken
        // off the desktop.
        panel.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        panel.setVisible (true);

        if (onStrip)
            clickThroughWindow (panel.getWaveform(), { 200, 80 });
        else
            clickThroughWindow (panel, { 395, 175 });

        // The focused turntable and the focused item are compared by their host, which has to be
        // the second deck's in both.
        EXPECT_EQ (manager.focusedTurntable->getHost(), host) << onStrip;
        EXPECT_EQ (manager.focusedItem->getHost(), host) << onStrip;
        panel.removeFromDesktop();
    }
}

//==============================================================================
TEST_F (CuePanel, TheStripIsEmptyNarrowCompactWhenLowAndFilledWhenTall)
{
    ql_Cues panel (deck);
    auto& strip = panel.getWaveform();
    const auto raised = strip.findColour (StyleSheet::schemeRaisedId);
    const auto accent = strip.findColour (StyleSheet::schemeAccentId);

    // One pixel below the least width that draws; at 70 the strip appears.
    strip.setSize (69, 100);
    EXPECT_TRUE (isBlank (renderOf (strip))) << "too narrow";
    EXPECT_FALSE (strip.isOpaque());

    strip.setSize (70, 29);
    // At 29 high the strip is one pixel short of the filled look, and its centre line lies on row
    // 29 / 2 = 14.
    auto image = renderOf (strip);
    saveArtifact (image, "cues-strip-compact");
    EXPECT_TRUE (shows (image, 35, 14, raised)) << "the centre line";
    EXPECT_TRUE (shows (image, 69, 5, raised)) << "the right edge";
    EXPECT_TRUE (positionAtLeft (image, accent)) << "without a player the position stays at the left";
    EXPECT_EQ (image.getPixelAt (35, 5).getAlpha(), 0);
    EXPECT_FALSE (strip.isOpaque()) << "the panel shows between the lines";

    // The tall strip tints itself from the panel as it paints.
    strip.setSize (70, 30);
    image = renderOf (strip);
    // Read after the paint, because painting sets this colour; a value taken earlier could differ
    // from the one drawn.
    const auto background = strip.findColour (StyleSheet::schemeBackgroundId);
    EXPECT_EQ (image.getPixelAt (35, 15), background);
    EXPECT_NE (image.getPixelAt (0, 15), background) << "the border";
    EXPECT_TRUE (strip.isOpaque());
}

TEST_F (CuePanel, AFileDraggedOverTheStripShowsTheFrameAndADropLoadsNothing)
{
    ql_Cues panel (deck);
    auto& strip = panel.getWaveform();
    const juce::Colour frame (0xFFADFF2F);
    // No file is expected at this path, so the drop can be tested without a sample being loaded.
    const juce::StringArray files { "/nowhere/loop.wav" };

    ASSERT_TRUE (strip.isInterestedInFileDrag (files));
    strip.fileDragEnter (files, 10, 10);
    auto image = renderOf (strip);
    saveArtifact (panelShot (panel), "cues-panel-drag-over");
    // Columns 0 and 1 both carry the frame, so it is at least two pixels wide; the third point
    // checks the far edge.
    EXPECT_EQ (image.getPixelAt (0, 80), frame);
    EXPECT_EQ (image.getPixelAt (1, 80), frame);
    EXPECT_EQ (image.getPixelAt (399, 1), frame);

    strip.fileDragExit (files);
    EXPECT_NE (renderOf (strip).getPixelAt (0, 80), frame);

    // The drag starts again because the exit ended the first one, and the drop has to end a hover
    // that is under way.
    strip.fileDragEnter (files, 10, 10);
    strip.filesDropped (files, 10, 10);
    EXPECT_FALSE (strip.isDragHovering());
    EXPECT_EQ (strip.getSamplePlayer(), nullptr);

    // Held at 1 for the picture only, then released so that the deck is left as it was.
    deck->setValueOf (Turntable::firstCueIndex + 2, 1.0f);
    saveArtifact (panelShot (panel), "cues-panel");
    deck->setValueOf (Turntable::firstCueIndex + 2, 0.0f);
}

TEST_F (CuePanel, TheDecksHostAndItsContainerShowIt)
{
    // The caller owns the panel that the host creates, hence the unique_ptr around the plain
    // pointer.
    std::unique_ptr<juce::Component> created (manager.getDeck (1)->getEffectsHost().createExtraPanel (TurntableEffectsHost::cuesPanel));
    auto* panel = dynamic_cast<ql_Cues*> (created.get());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getComponentID(), "Cues1");

    ControlsContainer container (&deck->getEffectsHost());
    container.setSize (450, 250);
    // triggerClick posts a message instead of clicking at once, so the panel changes only after
    // the loop has run.
    container.getPanelButtons()[TurntableEffectsHost::cuesPanel]->triggerClick();
    pumpMessages (50);
    ASSERT_NE (dynamic_cast<ql_Cues*> (container.getCurrentPanel()), nullptr);
    EXPECT_EQ (container.getName(), "Cues");

    // A copy has to open with the panel its source shows, not with an empty container.
    auto copy = container.createCopy();
    auto* copied = dynamic_cast<ControlsContainer*> (copy.get());
    ASSERT_NE (copied, nullptr);
    EXPECT_NE (dynamic_cast<ql_Cues*> (copied->getCurrentPanel()), nullptr);
}

//==============================================================================
TEST_F (CueStripOnPlayer, FollowsTheFocusedPlayerAndForgetsOneThatLeavesFirst)
{
    // One panel hears of the player's going, the other ends before it does.
    auto panel = std::make_unique<ql_Cues> (deck);
    // Both panels follow the same deck, so one removal can be tested against a strip that lives on
    // and one that is destroyed early.
    auto ending = std::make_unique<ql_Cues> (deck);
    panel->setSize (300, 60);
    auto& strip = panel->getWaveform();
    ASSERT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 300, 20));
    EXPECT_EQ (strip.getSamplePlayer(), nullptr);

    player->focus();
    // The strip learns of the new focus by message, so the test waits for both panels and stops if
    // either stays unbound.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return strip.getSamplePlayer() == player.get()
                                                 && ending->getWaveform().getSamplePlayer() == player.get(); }));

    player->play (0.0, 1.0f);
    run (1);
    // Half the clip on a strip 300 wide puts the position line at x = 150, the column tested
    // below.
    player->shifter.readPosition = (float) player->clipLength() * 0.5f;

    const auto accent = strip.findColour (StyleSheet::schemeAccentId);
    auto image = renderOf (strip);
    saveArtifact (panelShot (*panel), "cues-panel-compact-with-player");
    EXPECT_TRUE (shows (image, 150, 5, accent)) << "halfway through the clip";
    EXPECT_FALSE (positionAtLeft (image, accent));

    // The player goes before the deck's message about it arrives: the strip no longer reads it,
    // and neither painting, nor rebinding, nor a panel's end touches it.
    deck->removeSamplePlayer (player.get());
    // No messages run between the removal and the checks that follow, so both strips meet the
    // freed player while its removal is still unannounced to them.
    player.reset();
    image = renderOf (strip);
    EXPECT_TRUE (positionAtLeft (image, accent));
    // Called by hand, since no loop runs here to fire the timer.
    strip.timerCallback();
    ending.reset();

    // Now the removal message arrives. It must unbind the surviving strip and must not reach the
    // panel that has already gone.
    pumpMessages (50);
    EXPECT_EQ (strip.getSamplePlayer(), nullptr);
    panel.reset();
}
