/*
 * Puts a sample player through its situations and checks what it reports about itself: a display
 * state, a colour and an icon. The first test walks a table of set-ups and undoes each before the
 * next, so the cases share one player. The second compares the reported colour with one worked out
 * by the same chain of blends, and the icon with those of the installed style sheet. Changes to
 * playback are followed by run(), as their effect shows only once blocks have been processed.
 */
#include "sampler/SamplePlayerFixture.h"

#include "base/style/StyleSheet.h"
#include "host/chain/EffectsHost.h"

namespace
{
    const juce::Colour baseColour { 0xff203040 }, loadedColour { 0xff808080 };

    juce::Colour finalMix (juce::Colour colour)
    {
        // The last step of each expected colour: 33% of the way towards the loaded colour at half
        // brightness.
        return colour.interpolatedWith (loadedColour.withBrightness (0.5f), 0.33f);
    }

    /** Icons are told apart by their path and their colours (several share a shape). */
    bool sameIcon (const juce::Drawable* a, const juce::Drawable* b)
    {
        // The cast gives null for a null pointer or another kind of drawable, so two missing icons
        // count as different, not as equal.
        auto* x = dynamic_cast<const juce::DrawablePath*> (a);
        auto* y = dynamic_cast<const juce::DrawablePath*> (b);

        return x != nullptr && y != nullptr && x->getPath() == y->getPath()
            && x->getFill().colour == y->getFill().colour && x->getStrokeFill().colour == y->getStrokeFill().colour;
    }
}

TEST_F (SamplePlayerFixture, TheDisplayStateFollowsItsPriorities)
{
    EXPECT_EQ (player->getDisplayState(), SamplePlayer::emptyState);
    run (1);
    EXPECT_EQ (player->getDisplayState(), SamplePlayer::emptyState);

    loadConstantClip (2.0);

    struct Case { const char* name; std::function<void()> setUp; int state; };
    // Each setUp runs after the host has been set playing, which lets the third case stop it
    // again. Recording with the host stopped and recording up to a measure end expect the same
    // state.
    const Case cases[] {
        { "stop at the measure end", [&] { player->startRecording(); player->stopAtMeasureEnd = true; }, SamplePlayer::recordingStoppedState },
        { "recording, host playing", [&] { player->startRecording(); }, SamplePlayer::recordingState },
        { "recording, host stopped", [&] { player->startRecording(); setHost (120.0, 4, false); }, SamplePlayer::recordingStoppedState },
        { "layering", [&] { player->stacking = true; }, SamplePlayer::layeringState },
        { "playing", [&] { player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0); }, SamplePlayer::playingState },
        { "loaded", [] {}, SamplePlayer::loadedState },
    };

    for (const auto& c : cases)
    {
        setHost (120.0, 4, true);
        c.setUp();
        run (1);
        EXPECT_EQ (player->getDisplayState(), c.state) << c.name;

        // All three are undone whichever case ran, and 30 blocks pass so that the next case starts
        // from a player at rest.
        player->stopRecording();
        player->stacking = false;
        player->stop();
        run (30);
    }

    // A launch waiting for the measure shows 7, then 3 once it loops.
    player->setPlayMode (SamplePlayer::loopMode);
    // Beat 3 of 4 leaves one beat, 24000 samples at 120 bpm and 48 kHz. The first block falls
    // before the measure line, and the 50 after it reach past it.
    setHost (120.0, 4, true, 3.0);
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (1);
    EXPECT_EQ (player->getDisplayState(), SamplePlayer::waitingState);
    run (50);
    EXPECT_EQ (player->getDisplayState(), SamplePlayer::loopingState);
}

TEST_F (SamplePlayerFixture, ColourAndIconFollowTheState)
{
    auto& style = StyleSheet::getInstalled();
    // The player takes its colours from the installed sheet, so known values here make the
    // expected blends computable.
    style.setColour (10000, baseColour);
    style.setColour (10001, loadedColour);

    const auto iconIs = [&] (int id)
    {
        // Held in a local so that the returned icon outlives the comparison through its raw
        // pointer.
        const auto icon = player->getStateIcon();
        return sameIcon (icon.get(), style.getIcon (id));
    };

    // The icons told apart here differ.
    const int ids[] { IconSet::ringOpen, IconSet::ringRed, IconSet::loopLit, IconSet::loop, IconSet::play, IconSet::playLit, IconSet::playOff };

    // Without this, iconIs could pass for the wrong icon. Pairing an id with itself also proves
    // that its icon is a path, as sameIcon is false for anything else.
    for (auto a : ids)
        for (auto b : ids)
            ASSERT_EQ (sameIcon (style.getIcon (a), style.getIcon (b)), a == b) << a << " " << b;

    EXPECT_TRUE (iconIs (IconSet::ringOpen));
    player->armToRec = true;
    EXPECT_TRUE (iconIs (IconSet::ringRed));
    player->armToRec = false;

    loadConstantClip (2.0);
    // Two blends in a row: red goes from 32 towards 128 by 66%, to about 95, and finalMix then
    // moves the result a third further.
    EXPECT_EQ (player->getStateColour(), finalMix (baseColour.interpolatedWith (loadedColour, 0.66f)));
    EXPECT_TRUE (iconIs (IconSet::playOff));

    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (2);
    EXPECT_TRUE (iconIs (IconSet::play));

    // Layering with the loop switch off: the synced playing icon, tinted on a copy only.
    player->stacking = true;
    run (1);
    const auto layering = player->getStateIcon();
    // Guards the static_cast below: a failed ASSERT leaves the test before a wrong type is read.
    ASSERT_NE (dynamic_cast<juce::DrawablePath*> (layering.get()), nullptr);
    EXPECT_EQ (static_cast<juce::DrawablePath*> (layering.get())->getFill().colour, juce::Colour (0xff8b0000));
    EXPECT_NE (style.getIcon (IconSet::loopLit)->getFill().colour, juce::Colour (0xff8b0000));
    EXPECT_EQ (player->getStateColour(), finalMix (baseColour.interpolatedWith (juce::Colour (0xffff0000), 0.66f)));
    player->stacking = false;
    player->stop();
    run (30);

    // Looping: yellow-green whose brightness follows the output level.
    player->setPlayMode (SamplePlayer::loopMode);
    // With 0 the launch does not wait for a measure, so four blocks are enough to reach the
    // looping state.
    player->entranceType = 0;
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (4);
    ASSERT_EQ (player->getDisplayState(), SamplePlayer::loopingState);
    EXPECT_TRUE (iconIs (IconSet::loopLit));

    for (auto level : { 0.0f, 1.0f })
    {
        // No block runs between this and the checks, so the levels stand as written. Level 0 gives
        // a brightness of 0.2 and level 1 gives 0.5.
        player->meterNode.outputRms.set (0, level);
        player->meterNode.outputRms.set (1, level);
        EXPECT_FLOAT_EQ (player->outputLevel(), level);
        EXPECT_EQ (player->getStateColour(), finalMix (juce::Colour (0xff9acd32).withBrightness (0.2f + 0.3f * level))) << level;
    }

    // Shown in the shared effects view: brighter and turned in hue.
    player->setLinkedDeck (&deck);
    deck.shownHost = &player->getEffectsHost();
    EXPECT_TRUE (player->isShownInEffectsView());
    // The level is still 1 from the loop's last pass, hence 0.5. Doubled it reaches the cap of
    // 1.0, and 0.08 of the hue circle is about 29 degrees.
    const auto shown = juce::Colour (0xff9acd32).withBrightness (0.5f);
    EXPECT_EQ (player->getStateColour(), finalMix (shown.withBrightness (juce::jmin (1.0f, 2.0f * shown.getBrightness())).withRotatedHue (0.08f)));
    player->setLinkedDeck (nullptr);
}
