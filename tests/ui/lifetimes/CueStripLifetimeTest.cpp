/*
 * Deletes a deck's sample player while a cue strip still shows it, then calls the strip's mouse,
 * drop and timer handlers directly and checks that it ends with no player and no scrub target.
 */
#include "ViewLifetimeChecks.h"

#include "ui/deck/CueStripFixture.h"

#include "support/UserInput.h"
#include "ui/deck/ql_Cues.h"

using CueStripLifetime = CueStripOnPlayer;

TEST_F (CueStripLifetime, AStripWhosePlayerWentTakesNoDragReleaseDropOrTick)
{
    ql_Cues panel (deck);
    ASSERT_TRUE (UserInput::showInWindow (panel, { 60, 60, 400, 200 }));
    auto& strip = panel.getWaveform();
    player->focus();
    // The strip takes up the player while messages run; without this wait it might never have held
    // the one deleted below.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return strip.getSamplePlayer() == player.get(); }));

    // The player goes before the deck's message about it arrives.
    deck->removeSamplePlayer (player.get());
    player.reset();

    const juce::Point<float> from (50.0f, 20.0f), to (120.0f, 25.0f);
    // The test pumps no messages between the deletion and these calls.
    strip.mouseDown (mouseEventOn (strip, from, from));
    strip.mouseDrag (mouseEventOn (strip, to, from));
    strip.mouseUp (mouseEventOn (strip, to, from));
    strip.filesDropped ({ folder.getChildFile ("dropped.wav").getFullPathName() }, 100, 20);
    strip.itemDropped ({ folder.getChildFile ("dropped.wav").getFullPathName(), nullptr, { 100, 20 } });
    strip.timerCallback();

    const auto shot = tickAndPaintEveryChild (panel);
    EXPECT_EQ (strip.getSamplePlayer(), nullptr);
    EXPECT_EQ (strip.getScrubTarget(), -1.0) << "nothing scrubs a player that is gone";
    EXPECT_EQ (shot.getWidth(), 400);
    UserInput::saveScreenshot (panel, "lifetime-cue-strip-after-player");
}
