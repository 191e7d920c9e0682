/*
 * Joins a sample player with a loaded clip to the first of the manager's decks, under a style
 * sheet installed as the default look.
 */
#pragma once

#include "deck/TurntableManager.h"
#include "sampler/SamplePlayerFixture.h"
#include "support/GuiTestSupport.h"

/** A deck whose focused sample player is the fixture's prepared player, with a clip loaded. */
class CueStripOnPlayer  : public SamplePlayerFixture
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&sheet);
        manager.makeDecks();
        deck = manager.getDeck (0);
        loadConstantClip (2.0);
        player->setLinkedDeck (deck);
        ASSERT_TRUE (deck->addSamplePlayer (player.get()));
    }

    void TearDown() override
    {
        if (player != nullptr)
            deck->removeSamplePlayer (player.get());

        /* JUCE does not own the default look, so it is reset before the sheet member is destroyed. */
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    StyleSheet sheet;
    TurntableManager manager;
    Turntable* deck = nullptr;
};
