/*
 * Checks how a deck's effects host names its panels, resolves parameter numbers, takes the focus
 * and passes a block through. The tests work on the decks that SetUp has the manager make, reached
 * through the deck and host shortcuts. Focus travels from a host, or from a card that belongs to
 * it, to the manager's focused item and focused turntable. Their change messages are delivered by
 * the message loop, so a test pumps it before counting them.
 */
#include "ui/widgets/ControlsContainer.h"
#include "deck/TurntableManager.h"
#include "effects/base/InternalEffectFactory.h"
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

    class DeckEffectsHost  : public ::testing::Test
    {
    protected:
        void SetUp() override   { manager.makeDecks(); }

        Turntable& deck (int i)                 { return *manager.getDeck (i); }
        TurntableEffectsHost& host (int i)      { return deck (i).getEffectsHost(); }

        // Declared before the manager, so it is constructed first and destroyed last, and covers
        // the manager's whole life.
        TemporaryAppData appData;
        TurntableManager manager;
    };
}

TEST_F (DeckEffectsHost, NamesTheDecksPanels)
{
    EXPECT_EQ (host (0).getExtraPanelNames(),
               juce::StringArray ({ "Deck Control", "Loop Roll", "Effects Rack", "Cues", "Scratching", "Slicer" }));

    // There are six panels, so 5 is the last valid index, and -1 and 6 lie just outside. The
    // unique_ptr would delete a panel that was returned after all.
    for (auto index : { -1, 6, 100 })
        EXPECT_EQ (std::unique_ptr<juce::Component> (host (0).createExtraPanel (index)), nullptr) << index;
}

TEST_F (DeckEffectsHost, ResolvesTheNumbersOfTheDecksAndTheChainsParameters)
{
    auto& h = host (0);
    auto& d = deck (0);
    auto* volume = d.meterNode.volumeParam.get();

    struct Case { int number; juce::String name; MidiParam* parameter; };
    // Several numbers share the volume parameter under different names. Numbers such as 999 and -5
    // still give the volume, named "none", whereas 2000 gives null while no plug-in is loaded, so
    // a caller has to allow for null.
    const Case cases[] = {
        { 1001, "Freq",         d.param (Turntable::playSpeedIndex) },
        { 1002, "Bpm",          d.param (Turntable::tempoShiftIndex) },
        { 1003, "Pitch",        d.param (Turntable::pitchShiftIndex) },
        { 1004, "Stutter",      volume },
        { 1005, "Mute Stutter", volume },
        { 1101, "Volume",       volume },
        { 1102, "Pan",          d.meterNode.panParam.get() },
        { 999,  "none",         volume },
        { -5,   "none",         volume },
        { 2000, "hmmm",         nullptr },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (h.getParameterName (c.number), c.name) << c.number;
        EXPECT_EQ (h.getParameter (c.number), c.parameter) << c.number;
    }

    EXPECT_EQ (d.param (Turntable::playSpeedIndex)->getName (100), "Play Speed");

    // A Gain in slot 1: its parameters are 2050 onwards.
    auto* node = h.getSlot (1)->getNode();
    node->hostInternalPlugin (createInternalEffect (40));
    // Slot 1 starts 50 above 2000, so 2050 is its parameter 0. The number 2000 lies before that
    // slot and stays unresolved.
    EXPECT_EQ (h.getParameter (2050), node->getParameter (0));
    EXPECT_EQ (h.getParameterName (2050), "Gain");
    EXPECT_EQ (h.getParameterName (2000), "hmmm");
    EXPECT_EQ (h.getParameter (3000), nullptr);
}

// A parameter that one of the first four hosting slots holds is named after the slot's plug-in
// first; the deck's own parameters belong to no slot.
TEST_F (DeckEffectsHost, AParameterHeldByOneOfTheFirstFourHostingSlotsNamesItsPlugInFirst)
{
    auto& d = deck (0);
    auto& h = host (0);
    auto* own = d.param (Turntable::playSpeedIndex);
    // Holds a counted reference to the deck's own value object while the parameter is pointed at
    // others, so it still exists when it is put back at the end.
    const ParameterValueObject::Ptr ownValue (own->getValueObject());

    // The <= fills one slot more than the naming ones, which gives the table a slot that hosts a
    // plug-in but must add no prefix.
    for (int slot = 0; slot <= EffectsHost::namingSlots; ++slot)
        h.getSlot (slot)->getNode()->hostInternalPlugin (createInternalEffect (40));

    EXPECT_EQ (d.getParameterName (Turntable::playSpeedIndex, 100), "Play Speed");

    struct Case { int slot; bool hosting; const char* prefix; };
    const Case cases[] = {
        { 0,                            true,  "(Gain) " },
        { EffectsHost::namingSlots - 1, true,  "(Gain) " },
        { EffectsHost::namingSlots,     true,  "" },
        { 1,                            false, "" },
    };

    for (const auto& c : cases)
    {
        auto& slot = *h.getSlot (c.slot);

        // The slot still has to supply a parameter 0 once unloaded, as the next step dereferences
        // it. The case shows that a slot without a plug-in adds no prefix, even within the naming
        // range.
        if (! c.hosting)
            slot.getNode()->unloadPlugin();

        // The deck's parameter made a handle on the slot's first parameter.
        own->setValueObject (slot.getParameter (0)->getValueObject());
        EXPECT_EQ (d.getParameterName (Turntable::playSpeedIndex, 100), juce::String (c.prefix) + "Play Speed") << c.slot;
    }

    own->setValueObject (ownValue.get());
}

TEST_F (DeckEffectsHost, FocusPointsBothFocusesAtTheHostOnce)
{
    ChangeCounter item;
    manager.focusedItem->addChangeListener (&item);

    host (1).updateExtras();
    // Change messages are asynchronous, so the count stays put until the loop has run.
    pumpMessages (50);
    EXPECT_EQ (manager.focusedTurntable->getHost(), &host (1));
    EXPECT_EQ (manager.focusedItem->getHost(), &host (1));
    // The exact number is left open; what matters is that a second identical call adds nothing to
    // it.
    const auto changes = item.count;
    EXPECT_GT (changes, 0);

    host (1).updateExtras();
    pumpMessages (50);
    EXPECT_EQ (item.count, changes);
    // The focused item outlives this local listener, so the listener has to be taken off first.
    manager.focusedItem->removeChangeListener (&item);

    // A deck outside a manager has nobody to tell.
    Turntable loose;
    loose.getEffectsHost().updateExtras();
    EXPECT_EQ (manager.focusedItem->getHost(), &host (1));
}

TEST_F (DeckEffectsHost, AMouseDownOnACardFocusesItsHost)
{
    ControlsContainer card (&host (1));
    // The event is built by hand with the card as both its target and its origin, so no window or
    // real click is needed.
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                  juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &card, &card,
                                  juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    card.mouseDown (press);
    EXPECT_EQ (manager.focusedTurntable->getHost(), &host (1));
}

TEST_F (DeckEffectsHost, TheStripOfAnEmptyChainIsItsMixingStripAndPanelChooser)
{
    juce::OwnedArray<juce::Component> views;
    views.addArray (host (0).createExtraNodeViews());
    ASSERT_EQ (views.size(), 2);

    auto* chooser = dynamic_cast<ControlsContainer*> (views[1]);
    ASSERT_NE (chooser, nullptr);
    EXPECT_EQ (chooser->getHost(), &host (0));
}

TEST_F (DeckEffectsHost, AnEmptyChainLeavesTheBlockAndItsMidiAlone)
{
    host (0).prepare (48000.0, 64);
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    // A single sample on one channel would reveal a gain change, a clear or a channel swap, which
    // a silent block would hide.
    block.setSample (1, 5, 0.25f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 3);

    host (0).process (block, midi);
    EXPECT_EQ (block.getSample (1, 5), 0.25f);
    EXPECT_EQ (midi.getNumEvents(), 1);
}
