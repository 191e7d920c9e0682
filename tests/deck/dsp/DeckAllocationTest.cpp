/*
 * Counts heap allocations while a deck handles MIDI and computes its speeds, and expects none once
 * it runs steadily. SetUp() prepares the deck, maps two controllers and fills a block of tick
 * messages. Each test puts the deck in one state and passes its MIDI to allocationsOver(), which
 * runs the adaptor before the speed update in every block.
 */
#include "support/AllocationCounter.h"
#include "support/deck/DeckFixture.h"

namespace
{
    constexpr int blockSize = 512, numEvents = 64;
}

class DeckAllocationTest  : public DeckFixture
{
protected:
    void SetUp() override
    {
        prepare (48000.0, blockSize);
        param (Turntable::touchIndex).addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 10, 0), {}));
        param (Turntable::tickForwardIndex).addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 30, 1), {}));

        // One message every 512 / 64 = 8 samples, the last at 504, so all of them fall inside the
        // block. The values cycle through 1 to 5.
        for (int i = 0; i < numEvents; ++i)
            events.addEvent (juce::MidiMessage::controllerEvent (1, 30, 1 + i % 5), i * (blockSize / numEvents));
    }

    /** The adaptor's and the speed engine's work for some blocks, after one warm-up block. */
    std::size_t allocationsOver (int numBlocks, const juce::MidiBuffer& midi)
    {
        deck->getMidiAdaptor().processMidi (midi, blockSize);
        deck->updateSpeed (blockSize);

        // Built only after the warm-up block, so buffers that grow on first use are not counted.
        AllocationCounter counter;

        for (int block = 0; block < numBlocks; ++block)
        {
            deck->getMidiAdaptor().processMidi (midi, blockSize);
            deck->updateSpeed (blockSize);
        }

        return counter.getCount();
    }

    juce::MidiBuffer events;
};

TEST_F (DeckAllocationTest, ASteadyDeckAllocatesNothing)
{
    EXPECT_EQ (allocationsOver (50, {}), 0u);
}

TEST_F (DeckAllocationTest, VelocityTicksWhileTouchedAllocateNothing)
{
    // Jog increments reach the speeds only while the deck is touched, so without this the adding
    // of ticks would not be measured.
    deck->setTouched (true);
    EXPECT_EQ (allocationsOver (50, events), 0u);
}

TEST_F (DeckAllocationTest, PositionStepsAllocateNothing)
{
    deck->getMidiAdaptor().setMode (TurntableMidiAdaptor::positionMode);
    juce::MidiBuffer steps;

    for (int i = 0; i < numEvents; ++i)
        steps.addEvent (juce::MidiMessage::controllerEvent (1, 10, i % 128), i * (blockSize / numEvents));

    EXPECT_EQ (allocationsOver (50, steps), 0u);
}

TEST_F (DeckAllocationTest, TransportChangesInTheBlockAllocateNothing)
{
    param (Turntable::fastForwardIndex).setUnitValue (1.0f);
    EXPECT_EQ (allocationsOver (20, {}), 0u);

    param (Turntable::fastForwardIndex).setUnitValue (0.0f);
    param (Turntable::syncIndex).setUnitValue (1.0f);
    EXPECT_EQ (allocationsOver (100, {}), 0u);
}
