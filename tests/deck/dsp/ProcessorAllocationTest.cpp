/*
 * Runs whole processor blocks with a timecode signal and MIDI coming in, and counts heap
 * allocations once the sizes have settled. SetUp() builds the input once, and block() copies it
 * into the working buffers before each call, so that every block starts from the same data.
 */
#include "support/AllocationCounter.h"
#include "support/deck/ProcessorFixture.h"

#include "deck/input/VinylAdaptor.h"

/** A decoded record on the input and every output mode: no block allocates once the size is
    steady, MIDI copies included.
*/
class ProcessorAllocationTest  : public ProcessorFixture,
                                 public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        deck().getVinylAdaptor().setInputChannel (0);
        deck().getVinylAdaptor().setTimecodeType (1);
        processor->setOutputTimecode (5);
        processor->setOutputMode (GetParam());

        input.setSize (2, blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto phase = juce::MathConstants<double>::twoPi * 1200.0 * i / rate;
            input.setSample (0, i, (float) (0.5 * std::sin (phase)));
            input.setSample (1, i, (float) (0.5 * std::sin (phase - juce::MathConstants<double>::halfPi)));
        }

        for (int i = 0; i < 16; ++i)
            incoming.addEvent (juce::MidiMessage::controllerEvent (1, 50, i), i * 30);
    }

    void block()
    {
        // The copy is told to avoid reallocating, so refilling the buffer does not add to the
        // count. Audio and MIDI are both refilled because processBlock() works on them in place.
        buffer.makeCopyOf (input, true);
        midi.clear();
        midi.addEvents (incoming, 0, blockSize, 0);
        processor->processBlock (buffer, midi);
    }

    juce::AudioBuffer<float> input;
    juce::MidiBuffer incoming;
};

TEST_P (ProcessorAllocationTest, SteadyBlocksAllocateNothing)
{
    // The test's own buffers get their full size up front, and eight warm-up blocks follow, so the
    // counter sees only steady running.
    buffer.setSize (2, blockSize);
    midi.ensureSize (8192);

    for (int i = 0; i < 8; ++i)
        block();

    AllocationCounter counter;

    for (int i = 0; i < 100; ++i)
        block();

    EXPECT_EQ (counter.getCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Modes, ProcessorAllocationTest, ::testing::Values (0, 1, 2),
                          [] (const auto& info) { return "mode" + std::to_string (info.param); });
