/*
 * Checks the manager of the two decks: which deck has the focus, the ranges of the crossfade
 * parameters, the settings tree and the processing of a block. SetUp has the decks made before
 * each test, and a second manager built inside a test calls makeDecks itself before it loads.
 * Settings live in a "qlManager" child of the tree that is passed in, and loading also fills in
 * children that are missing. The block tests prepare the decks they examine before they process.
 */
#include "deck/TurntableManager.h"
#include "params/model/MidiMapping.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    struct ChangeCounter  : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
        int count = 0;
    };

    class TurntableManagerTest  : public ::testing::Test
    {
    protected:
        void SetUp() override   { manager.makeDecks(); }

        // Comes before the manager so that it is set up earlier and torn down later than the
        // manager that runs within it.
        TemporaryAppData appData;
        TurntableManager manager;
    };
}

TEST_F (TurntableManagerTest, MakesTwoNamedDecksAndFocusesTheFirstAsTheItem)
{
    ASSERT_EQ (manager.getNumDecks(), 2);
    EXPECT_EQ (manager.getDeck (0)->getEffectsHost().hostName.toString(), "Turntable 1");
    EXPECT_EQ (manager.getDeck (1)->getEffectsHost().hostName.toString(), "Turntable 2");
    EXPECT_EQ (manager.indexOfDeck (*manager.getDeck (1)), 1);

    EXPECT_EQ (manager.focusedItem->getName(), "focused item");
    EXPECT_EQ (manager.focusedTurntable->getName(), "focused turntable");
    // The two focuses start out different: the item already points at the first deck, while the
    // turntable focus is null until a deck is focused.
    EXPECT_EQ (manager.focusedItem->getHost(), &manager.getDeck (0)->getEffectsHost());
    EXPECT_EQ (manager.focusedTurntable->getHost(), nullptr);
}

TEST_F (TurntableManagerTest, FocusMovesBothAndTheSameHostSendsNothing)
{
    ChangeCounter item, turntable;
    manager.focusedItem->addChangeListener (&item);
    manager.focusedTurntable->addChangeListener (&turntable);

    // Starts from deck 0 as the item and no turntable, so focusing deck 1 is a real change for
    // both, and each sends exactly one message.
    manager.getDeck (1)->focus();
    pumpMessages (50);
    EXPECT_EQ (manager.focusedItem->getHost(), &manager.getDeck (1)->getEffectsHost());
    EXPECT_EQ (manager.focusedTurntable->getHost(), &manager.getDeck (1)->getEffectsHost());
    EXPECT_EQ (item.count, 1);
    EXPECT_EQ (turntable.count, 1);

    // Repeats the focus by two routes, on the item directly and through the manager. The host is
    // already the current one, so both counts must stay at 1.
    manager.focusedItem->pointAt (&manager.getDeck (1)->getEffectsHost());
    manager.setFocus (*manager.getDeck (1));
    pumpMessages (50);
    EXPECT_EQ (item.count, 1);
    EXPECT_EQ (turntable.count, 1);

    // While locked, the item ignores pointAt and keeps deck 1.
    manager.focusedItem->setLocked (true);
    manager.focusedItem->pointAt (&manager.getDeck (0)->getEffectsHost());
    EXPECT_EQ (manager.focusedItem->getHost(), &manager.getDeck (1)->getEffectsHost());

    // Both focuses hold bare listener pointers and live longer than these locals, so the listeners
    // must leave before the test ends.
    manager.focusedItem->removeChangeListener (&item);
    manager.focusedTurntable->removeChangeListener (&turntable);
}

TEST_F (TurntableManagerTest, ParameterRanges)
{
    struct Expected { MidiParam* parameter; const char* name; float start, end, value; };

    for (const auto& e : { Expected { &manager.crossfade, "Crossfade", 0.0f, 1.0f, 0.5f },
                           Expected { &manager.crossfadeCurve, "CrossfadeCurve", 1.0f, 6.0f, 4.5f },
                           Expected { &manager.crossfadeOffset, "CrossfadeOffset", 0.0f, 4.0f, 0.6f },
                           Expected { manager.crossPoints[2], "crossPoint2", 0.0f, 1.0f, 0.0f } })
    {
        EXPECT_EQ (e.parameter->getName (100), e.name);
        EXPECT_EQ (e.parameter->getNormalisableRange().start, e.start) << e.name;
        EXPECT_EQ (e.parameter->getNormalisableRange().end, e.end) << e.name;
        EXPECT_NEAR (e.parameter->getUnitValue(), e.value, 1.0e-5f) << e.name;
    }

    EXPECT_EQ (manager.crossPoints[0]->getMidiMode(), 2);
    EXPECT_FALSE (manager.crossPoints[0]->getValueObject()->icon.path.isEmpty());
}

TEST_F (TurntableManagerTest, SettingsHoldTheCrossfadeThenTheDecks)
{
    manager.crossfadeCurve.setUnitValue (2.0f);
    manager.crossfadeOffset.setUnitValue (3.0f);
    manager.crossfade.setUnitValue (0.2f);

    juce::ValueTree settings ("settings");
    manager.saveSettings (settings);

    const auto child = settings.getChildWithName ("qlManager");
    ASSERT_TRUE (child.isValid());
    // The order is fixed and differs from the order in which the values were set above. Exactly
    // five children also means that cross points without mappings write none.
    const char* order[] = { "CrossfadeCurve", "CrossfadeOffset", "Crossfade", "turntable0", "turntable1" };
    ASSERT_EQ (child.getNumChildren(), 5);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (child.getChild (i).getType().toString(), order[i]);

    TurntableManager other;
    other.makeDecks();
    other.loadSettings (settings);
    EXPECT_NEAR (other.crossfadeCurve.getUnitValue(), 2.0f, 1.0e-4f);
    EXPECT_NEAR (other.crossfadeOffset.getUnitValue(), 3.0f, 1.0e-4f);
    // The position is saved, as the Crossfade child shows, but not applied on loading: 0.2 went in
    // and the new manager stays at 0.5.
    EXPECT_EQ (other.crossfade.getUnitValue(), 0.5f);
}

TEST_F (TurntableManagerTest, LoadingReadsCrossPointMapsAndCreatesMissingChildren)
{
    // Builds settings > qlManager > crossPoint1 > midiMap > entry. The digit in the child's name
    // selects the point, so point 1 gets the mapping and point 0 stays without. The nullptr
    // arguments mean that no undo manager is used.
    juce::ValueTree settings ("settings");
    juce::ValueTree point ("crossPoint1");
    juce::ValueTree map ("midiMap");
    map.appendChild (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 20, 127)).toValueTree(), nullptr);
    point.appendChild (map, nullptr);
    settings.getOrCreateChildWithName ("qlManager", nullptr).appendChild (point, nullptr);

    manager.loadSettings (settings);
    EXPECT_EQ (manager.crossPoints[1]->getNumMappings(), 1);
    EXPECT_EQ (manager.crossPoints[0]->getNumMappings(), 0);

    // Loading writes into the tree it is given: the missing children are created in the caller's
    // own tree.
    juce::ValueTree empty ("settings");
    manager.loadSettings (empty);
    const auto child = empty.getChildWithName ("qlManager");
    ASSERT_TRUE (child.isValid());
    EXPECT_TRUE (child.getChildWithName ("turntable0").isValid());
    EXPECT_TRUE (child.getChildWithName ("turntable1").isValid());
}

TEST_F (TurntableManagerTest, ProcessAdvancesEveryDeckByTheBlock)
{
    for (int i = 0; i < 2; ++i)
        manager.getDeck (i)->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    manager.process (buffer, midi);

    // The decks are prepared for 512 samples but get 256, so the number of speeds must follow the
    // block, not the prepared size.
    EXPECT_EQ (manager.getDeck (0)->getSpeeds().size(), 256u);
    EXPECT_EQ (manager.getDeck (1)->getSpeeds().size(), 256u);
}

TEST_F (TurntableManagerTest, TheFirstDecksBufferFollowsTheBlockAndStaysSilent)
{
    auto& deck = *manager.getDeck (0);
    deck.prepareToPlay (48000.0, 512);
    juce::MidiBuffer midi;

    // 512 is the prepared size and 2048 exceeds it, so the second pass makes the work buffer grow.
    for (const auto length : { 512, 2048 })
    {
        juce::AudioBuffer<float> block (2, length);
        block.clear();
        // Leaves a stray sample behind, so the silence checked below proves that the buffer was
        // cleared and was not merely empty from the start.
        deck.getNode().workBuffer.setSample (0, 0, 0.5f);
        manager.processInputs (block, midi);

        const auto& work = deck.getNode().workBuffer;
        EXPECT_EQ (work.getNumChannels(), 2);
        // At least the block's length, as the buffer may be longer than the block.
        EXPECT_GE (work.getNumSamples(), length);
        EXPECT_EQ (work.getMagnitude (0, work.getNumSamples()), 0.0f) << length;
    }

    // This first call is a warm-up, leaving any one-time allocation behind. The counter is created
    // after it, so only the second call of the same length is measured, and that one must not
    // allocate.
    juce::AudioBuffer<float> steady (2, 2048);
    steady.clear();
    manager.processInputs (steady, midi);

    AllocationCounter counter;
    manager.processInputs (steady, midi);
    EXPECT_EQ (counter.getCount(), 0u);
}

TEST_F (TurntableManagerTest, EveryDeckSharesItsManagersFocusedItem)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (manager.getDeck (i)->getFocusedItem(), manager.focusedItem);

    // The manager and its two decks hold one reference each, which makes three the minimum.
    EXPECT_GE (manager.focusedItem->getReferenceCount(), 3);
    // A deck made outside a manager has no focused item, so code that uses it has to allow for
    // null.
    EXPECT_EQ (Turntable().getFocusedItem(), nullptr);
}
