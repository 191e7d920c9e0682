/*
 * Checks how a deck stores and restores itself, how it finds its place among its owner's decks,
 * and how it handles touch, its level overview and an audio block. Storage has two separate
 * routes, saveSettings with loadSettings and saveExtraState with restoreExtraState, each using a
 * child tree whose name ends in the deck's index. The round trips load into a second deck, so a
 * value that arrives there must have travelled through the tree.
 */
#include "deck/TurntableOwner.h"
#include "deck/input/VinylAdaptor.h"
#include "support/MessagePump.h"
#include "support/deck/DeckFixture.h"

namespace
{
    /** A set of decks that lists only the decks it is given. */
    struct ListedDecks  : public TurntableOwner
    {
        // Array::indexOf returns -1 for a deck that is not listed, and the tests rely on that
        // value.
        int indexOfDeck (const Turntable& deck) const override   { return decks.indexOf (&deck); }
        int getNumDecks() const override                          { return decks.size(); }
        void setFocus (Turntable& deck) override                  { focused = &deck; }

        // Plain pointers without ownership. The list is filled after the decks are built, because
        // their constructors already need the owner.
        juce::Array<const Turntable*> decks;
        Turntable* focused = nullptr;
    };
}

using TurntableStateTest = DeckFixture;

TEST_F (TurntableStateTest, SettingsHoldTheParametersAndTheAdaptorsChildren)
{
    juce::ValueTree manager ("qlManager");
    // These three values differ from the starting ones (0.5, 100 and 1), so a load that did
    // nothing would fail below.
    param (Turntable::frictionIndex).setUnitValue (0.8f);
    param (Turntable::sensitivityIndex).setUnitValue (150.0f);
    param (Turntable::playIndex).setUnitValue (0.0f);
    deck->saveSettings (manager);

    const auto child = manager.getChildWithName ("turntable0");
    ASSERT_TRUE (child.isValid());
    EXPECT_TRUE (child.getChildWithName ("QL_MIDIAdaptor").isValid());
    EXPECT_TRUE (child.getChildWithName ("VinylAdaptor").isValid());
    EXPECT_TRUE (child.getChildWithName (TurntableEffectsHost::rackId).isValid());
    EXPECT_TRUE (child.getChildWithName ("Slice1").isValid());
    EXPECT_TRUE (child.getChildWithName ("syncTrigger").isValid());

    Turntable other;
    other.loadSettings (manager);
    // Friction and Sensitivity have skewed ranges, where conversion to the 0 to 1 form and back
    // can round, hence the tolerances. Play's 0 is compared exactly.
    EXPECT_NEAR (other.param (Turntable::frictionIndex)->getUnitValue(), 0.8f, 1.0e-4f);
    EXPECT_NEAR (other.param (Turntable::sensitivityIndex)->getUnitValue(), 150.0f, 1.0e-2f);
    EXPECT_EQ (other.param (Turntable::playIndex)->getUnitValue(), 0.0f);
    EXPECT_EQ (other.param (Turntable::playIndex)->getValueObject()->getColour(), juce::Colour (0xff008000));
}

TEST_F (TurntableStateTest, SettingsWithoutChildrenGetEmptyOnes)
{
    juce::ValueTree manager ("qlManager");
    // The tree is still empty here, so the load itself has to add the deck's child and the
    // adaptor's child inside it, while Play keeps its starting value of 1.
    deck->loadSettings (manager);

    const auto child = manager.getChildWithName ("turntable0");
    ASSERT_TRUE (child.isValid());
    EXPECT_TRUE (child.getChildWithName ("QL_MIDIAdaptor").isValid());
    EXPECT_EQ (deck->getMidiAdaptor().getPreferredDevice(), "all");
    EXPECT_EQ (param (Turntable::playIndex).getUnitValue(), 1.0f);
    // Gives messages posted during the load a chance to run while the deck still exists.
    pumpMessages (20);
}

TEST_F (TurntableStateTest, TheStateHoldsNodeHostSyncLockAndEnabled)
{
    juce::ValueTree state ("state");
    param (Turntable::syncLockIndex).setUnitValue (0.0f);
    deck->getNode().volumeParam->setUnitValue (-6.0f);
    deck->saveExtraState (state);

    // This name has a capital T, unlike the "turntable0" of the settings. Identifiers are
    // case-sensitive, so the two names are not interchangeable.
    const auto child = state.getChildWithName ("Turntable0");
    ASSERT_TRUE (child.isValid());
    EXPECT_TRUE (child.getChildWithName ("slipMode").isValid());
    EXPECT_TRUE (child.getChildWithName ("intPlugEnabled").isValid());
    EXPECT_TRUE (child.getChildWithName (TurntableEffectsHost::rackId).isValid());

    Turntable other;
    other.restoreExtraState (state);
    EXPECT_EQ (other.param (Turntable::syncLockIndex)->getUnitValue(), 0.0f);
    EXPECT_NEAR (other.getNode().volumeParam->getUnitValue(), -6.0f, 1.0e-3f);
}

TEST_F (TurntableStateTest, ALoadedDeckStartsEnabledInSyncAndUntouched)
{
    // Each of these four is moved away from the value expected after the restore. Sync needs no
    // such step, as it starts at 0 and must end at 1.
    param (Turntable::playSpeedIndex).setUnitValue (5.0f);
    param (Turntable::sliceTriggerIndex).setUnitValue (1.0f);
    param (Turntable::touchIndex).setUnitValue (1.0f);
    deck->enabledParam.setUnitValue (0.0f);

    // The state has no child for this deck, so the values below must be set even when there is
    // nothing to restore.
    deck->restoreExtraState (juce::ValueTree ("state"));

    EXPECT_EQ (deck->enabledParam.getUnitValue(), 1.0f);
    EXPECT_EQ (param (Turntable::syncIndex).getUnitValue(), 1.0f);
    EXPECT_EQ (param (Turntable::sliceTriggerIndex).getUnitValue(), 0.0f);
    EXPECT_EQ (param (Turntable::playSpeedIndex).getUnitValue(), 0.0f);
    EXPECT_EQ (param (Turntable::touchIndex).getUnitValue(), 0.0f);
}

TEST_F (TurntableStateTest, ADeckOutsideItsOwnersListStoresUnderMinusOne)
{
    // Declared before the decks so that it is destroyed after them, since both were given its
    // address.
    ListedDecks owner;
    Turntable listed (&owner), unlisted (&owner);
    owner.decks.add (&listed);

    EXPECT_EQ (listed.indexInManager(), 0);
    EXPECT_EQ (unlisted.indexInManager(), -1);
    // The deck was built before it joined the list, yet the name read now has to match its present
    // index: 0 + 1 = 1.
    EXPECT_EQ (listed.getEffectsHost().hostName.toString(), "Turntable 1");

    juce::ValueTree manager ("qlManager"), state ("state");
    unlisted.saveSettings (manager);
    unlisted.saveExtraState (state);
    // The index goes into the name as it is, minus sign included, so a deck outside the list is
    // still saved and does not take the child of deck 0.
    EXPECT_TRUE (manager.getChildWithName ("turntable-1").isValid());
    EXPECT_TRUE (state.getChildWithName ("Turntable-1").isValid());

    listed.focus();
    EXPECT_EQ (owner.focused, &listed);
}

TEST_F (TurntableStateTest, TheLevelOverviewOfADeckWithoutMaterialIsSilent)
{
    prepare (44100.0);
    deck->computeLevelOverview (64, 4.0f);

    // Without this check an empty overview would pass, because the loop below would have nothing
    // to compare.
    ASSERT_EQ (deck->getLevelOverview().size(), 64);

    for (auto level : deck->getLevelOverview())
        EXPECT_EQ (level, 0.0f);
}

TEST_F (TurntableStateTest, TouchAndMouseOpenAndCloseTheScratchGesture)
{
    deck->setTouched (true);
    EXPECT_TRUE (deck->isTouched());
    EXPECT_TRUE (deck->isScratchGestureOpen());

    deck->setTouched (false);
    EXPECT_FALSE (deck->isTouched());
    EXPECT_FALSE (deck->isScratchGestureOpen());

    // A mouse touch counts as a touch too, with no setTouched call. The test ends without
    // releasing it.
    deck->setMouseTouch (true);
    EXPECT_TRUE (deck->isMouseScratching());
    EXPECT_TRUE (deck->isTouched());
}

TEST_F (TurntableStateTest, TheDecksOwnAudioPathLeavesTheBlockAndKeepsUnmappedMidi)
{
    prepare (48000.0);

    juce::AudioBuffer<float> block (2, 512);
    // A new AudioBuffer holds uninitialised samples, so it is cleared before the single marker
    // sample is set. The silent second channel then shows that nothing was added or spread across.
    block.clear();
    block.setSample (0, 10, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);

    deck->processInternal (block, midi);

    EXPECT_EQ (block.getSample (0, 10), 0.5f);
    EXPECT_EQ (block.getMagnitude (1, 0, 512), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1);
}
