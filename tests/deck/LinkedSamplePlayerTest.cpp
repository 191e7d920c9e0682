/*
 * Drives a turntable by hand and checks what the sample players linked to it do. The first fixture
 * links one player to a deck and follows touch and focus between the two. The second starts three
 * players on a five-second clip; its motion tests change the deck, then run the players for a
 * block, because a jump shows in a play position once the player has processed audio. Being listed
 * on a deck and being linked to it are separate things, and the third player has them differ to
 * show that being listed is not enough to be moved.
 */
#include "base/style/StyleSheet.h"
#include "deck/TurntableManager.h"
#include "host/chain/EffectsHost.h"
#include "sampler/SamplePlayer.h"
#include "sampler/clip/ClipTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    class LinkedSamplePlayerTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            manager.makeDecks();
            deck = manager.getDeck (1);
            player->setLinkedDeck (deck);
        }

        TemporaryAppData appData;
        TurntableManager manager;
        Turntable* deck = nullptr;
        // Declared last, so it is destroyed before the manager whose deck it is linked to.
        std::unique_ptr<SamplePlayer> player { std::make_unique<SamplePlayer>() };
    };
}

TEST_F (LinkedSamplePlayerTest, TheDeckReadsAsTheLinkAndAFocusedPlayerShowsItsEffects)
{
    deck->setValueOf (Turntable::playSpeedIndex, 3.0f);
    EXPECT_EQ (deck->getPlaySpeedSemitones(), 3.0f);
    EXPECT_FLOAT_EQ (deck->getRateSmoothing(), deck->param (Turntable::frictionIndex)->getProportion());

    deck->setValueOf (Turntable::touchIndex, 1.0f);
    EXPECT_TRUE (deck->isDeckTouched());
    // The player itself was not touched: its held state follows the deck through the link.
    EXPECT_TRUE (player->isHeld());

    player->focus();
    EXPECT_EQ (deck->getFocusedSamplePlayer(), player.get());
    EXPECT_EQ (manager.focusedItem->getHost(), &player->getEffectsHost());

    // A locked view keeps its host, but never one that is going away.
    manager.focusedItem->setLocked (true);
    player.reset();
    EXPECT_EQ (deck->getFocusedSamplePlayer(), nullptr);
    EXPECT_EQ (manager.focusedItem->getHost(), nullptr);
}

//==============================================================================
namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    /** Decks driving three playing players: two linked to deck 0, one listed there but linked
        to deck 1.
    */
    class DeckDrivenPlayersTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            manager.makeDecks();
            shared->deviceSetup.sampleRate = rate;
            // The play head is shared, so it is set to a new one's position. The measure start
            // expected further down then does not depend on earlier use.
            shared->playHead.setPosition (CustomPlayHead().getPosition().orFallback (juce::AudioPlayHead::PositionInfo()));
            folder = makeTestFolder (juce::File::getSpecialLocation (juce::File::tempDirectory), "deckplayers");
            clipFile = folder.getChildFile ("clip.wav");
            writeWav (clipFile, rate, 1, (int) rate * 5, [] (int, int) { return 0.5f; });

            for (int i = 0; i < 3; ++i)
            {
                auto& player = *players.add (std::make_unique<SamplePlayer>());
                player.setPlayHead (&head);
                player.prepareToPlay (rate, block);
                ASSERT_TRUE (player.loadAudioFile (clipFile));
                ASSERT_TRUE (finishLoading (player.clip));
                // Waits until the shifter reads from the clip's loaded samples; the load call can
                // return before that.
                ASSERT_TRUE (pumpMessagesUntil ([&player] { return player.shifter.sourceBuffer == &player.clip.samples; }));
                player.setLinkedDeck (manager.getDeck (i < 2 ? 0 : 1));
                ASSERT_TRUE (deck().addSamplePlayer (&player));
                // Half of 5 × 48000 = 240000 samples, so playing starts at sample 120000.
                player.setPlayPoint (0, 0.5f);
                player.addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
            }

            players[1]->setValueOf (SamplePlayer::tempoRatioIndex, 2.0f);
            runPlayers();   // each now stands at 120000 + 512 × its ratio
        }

        void TearDown() override
        {
            // The deck lets go of the players before they are deleted, and they are deleted before
            // the folder that holds their clip.
            for (auto* player : players)
                deck().removeSamplePlayer (player);

            players.clear();
            folder.deleteRecursively();
        }

        Turntable& deck()   { return *manager.getDeck (0); }

        // Gives each player one silent block and then its hand-overs. What the deck asked for
        // before this call shows in the play positions after it.
        void runPlayers()
        {
            for (auto* player : players)
            {
                juce::AudioBuffer<float> audio (2, block);
                juce::MidiBuffer midi;
                player->processBlock (audio, midi);
                player->runHandOvers();
            }
        }

        std::vector<double> positions() const
        {
            std::vector<double> result;

            for (auto* player : players)
                result.push_back (player->playPosition());

            return result;
        }

        TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        TurntableManager manager;
        // Declared before the players, which hold its address, so it is destroyed after them.
        CustomPlayHead head;
        juce::File folder, clipFile;
        juce::OwnedArray<SamplePlayer> players;
    };
}

TEST_F (DeckDrivenPlayersTest, EachIntervalOfDeckMotionJumpsTheLinkedPlayers)
{
    // The offset is the sample at which the jump falls, or -1 for none. The intervals give the
    // jump's size and direction, opposite to the deck's motion.
    struct Case { float speed; double interval; int offset; double intervals; };

    // A block summing to exactly one interval crosses it at its last sample; a backward deck
    // jumps forward; no interval length, no jumps.
    for (const auto& c : { Case { 1.0f, 512.0, 511, -1.0 }, Case { -1.0f, 1000.0, 0, 1.0 }, Case { 1.0f, 0.0, -1, 0.0 } })
    {
        deck().setIntervalLength (c.interval);
        const std::vector<float> speeds ((size_t) block, c.speed);
        const auto before = positions();
        deck().advanceLinkedPlayers (speeds.data(), block);
        runPlayers();
        const auto after = positions();

        for (size_t i = 0; i < 3; ++i)
        {
            const auto ratio = (double) players[(int) i]->valueOf (SamplePlayer::tempoRatioIndex);
            const auto linked = i < 2 && c.offset >= 0;
            // The jump is measured from the position at the block's start, and only samples from
            // the offset on are then played. In the first case at ratio 2 that is 121024 - 1024 +
            // 1 × 2 = 120002, while the unlinked player plays its whole block, from 120512 to
            // 121024.
            const auto expected = linked ? before[i] + c.intervals * ratio * c.interval + (block - c.offset) * ratio
                                         : before[i] + block * ratio;
            EXPECT_NEAR (after[i], expected, 1.0) << "speed " << c.speed << " interval " << c.interval << " player " << i;
        }

        // The length goes to zero first, so the extra block below causes no jump that the next
        // case would see.
        deck().setIntervalLength (0.0);
        deck().advanceLinkedPlayers (speeds.data(), block);   // clears what the case left counted
    }
}

TEST_F (DeckDrivenPlayersTest, MeasurePhaseZeroPutsLinkedPlayersAtTheirMeasureStart)
{
    const auto before = positions();
    deck().setMeasurePhase (0.0f);
    runPlayers();
    const auto after = positions();

    for (size_t i = 0; i < 2; ++i)
    {
        // At 120 beats per minute and four beats to the measure, a measure lasts 2 s or 96000
        // samples. The players stand at 120512 and 121024, so both go back to 96000 and then play
        // one block at their own ratio.
        const auto ratio = (double) players[(int) i]->valueOf (SamplePlayer::tempoRatioIndex);
        EXPECT_NEAR (after[i], 96000.0 + block * ratio, 1.0) << i;
    }

    EXPECT_NEAR (after[2], before[2] + block, 1.0);   // linked to the other deck
    EXPECT_EQ (deck().getMeasurePhase(), 0.0f);

    deck().stopLinkedPlayers();
    // Stopping shows at once, with no block run in between.
    EXPECT_FALSE (players[0]->isStarted());
    EXPECT_FALSE (players[1]->isStarted());
    EXPECT_TRUE (players[2]->isStarted());
}

TEST_F (DeckDrivenPlayersTest, PlayersOfADeckThatGoesFollowNoDeck)
{
    Turntable* const other = manager.getDeck (1);
    ASSERT_EQ (players[2]->getLinkedDeck(), other);

    auto standalone = std::make_unique<Turntable>();
    // Links the player to a deck outside the manager, so that this deck can be destroyed alone.
    // Its end has to clear the link, or the player would keep a dangling pointer.
    players[2]->setLinkedDeck (standalone.get());
    ASSERT_TRUE (standalone->addSamplePlayer (players[2]));
    standalone.reset();

    EXPECT_EQ (players[2]->getLinkedDeck(), nullptr);
    EXPECT_EQ (players[0]->getLinkedDeck(), &deck());
}

TEST_F (DeckDrivenPlayersTest, CountingAndJumpingAllocateNothing)
{
    // Shorter than a block, so each block of 512 samples crosses at least one interval.
    deck().setIntervalLength (300.0);
    const std::vector<float> speeds ((size_t) block, 1.0f);
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midi;

    const auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            deck().advanceLinkedPlayers (speeds.data(), block);

            for (auto* player : players)
                player->processBlock (audio, midi);
        }
    };

    // Ten blocks run before the counter exists, so allocations made on first use are not counted.
    runBlocks (10);
    const auto before = players[0]->playPosition();

    AllocationCounter counter;
    runBlocks (50);
    EXPECT_EQ (counter.getCount(), 0u);
    // Without jumps, player 0 at ratio 1 would have moved on by 50 × 512 = 25600 samples.
    EXPECT_LT (players[0]->playPosition(), before + 50.0 * block);   // the jumps were taken
}

TEST_F (DeckDrivenPlayersTest, TheOverviewDrawsLinkedPlayersInTheDimmedTextColour)
{
    EXPECT_TRUE (deck().hasPlayingLinkedPlayers());
    EXPECT_FALSE (manager.getDeck (1)->hasPlayingLinkedPlayers());   // its player is listed on deck 0 only

    auto& style = StyleSheet::getInstalled();
    const auto text = style.findColour (StyleSheet::schemeTextId);
    style.setColour (StyleSheet::schemeTextId, juce::Colour::fromHSV (0.5f, 0.5f, 0.8f, 1.0f));

    juce::Image image (juce::Image::ARGB, 4, 4, true);
    {
        // The context ends with the inner scope, so the drawing is finished before the pixel is
        // read.
        juce::Graphics g (image);
        deck().prepareLinkedPlayerDrawing (g);
        g.fillAll();
    }

    // The installed style sheet is shared, so its colour is put back before the results are
    // checked.
    style.setColour (StyleSheet::schemeTextId, text);
    const auto drawn = image.getPixelAt (1, 1);
    // An alpha of 0x54 is 84 of 255, about a third. The brightness drops from 0.8 to 0.8 × 0.7 =
    // 0.56 and the hue stays, so the text colour is dimmed but still recognisable.
    EXPECT_NEAR (drawn.getAlpha(), 0x54, 1);
    EXPECT_NEAR (drawn.getBrightness(), 0.56f, 0.02f);
    EXPECT_NEAR (drawn.getHue(), 0.5f, 0.02f);

    for (auto* player : players)
        player->stop();

    // One block after the stop, the deck no longer counts the players as playing.
    runPlayers();
    EXPECT_FALSE (deck().hasPlayingLinkedPlayers());
}

TEST_F (DeckDrivenPlayersTest, APlayerStoresItsDecksPlaceInTheSetCountedFromOne)
{
    EXPECT_EQ (deck().getDeckNumber(), 1);
    EXPECT_EQ (manager.getDeck (1)->getDeckNumber(), 2);
    EXPECT_EQ (Turntable().getDeckNumber(), 1);   // a deck of no set

    juce::MemoryBlock block;
    players[2]->getStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // The stored number follows the link and not the list: this player is listed on deck 0 but
    // linked to index 1, which is saved as 2.
    EXPECT_EQ ((int) juce::ValueTree::fromXml (*xml).getChildWithName ("samplePlayer")["linkedQL"], 2);
}
