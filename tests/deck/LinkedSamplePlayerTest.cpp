#include "deck/TurntableManager.h"
#include "host/chain/EffectsHost.h"
#include "sampler/SamplePlayer.h"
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
