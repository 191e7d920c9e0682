/*
 * Counts heap allocations while a processor handles blocks crowded with MIDI. Both tests first run
 * uncounted blocks, so buffers can reach their working size, and then require a count of zero. The
 * counted part of the first test runs on the audio thread helper with a processor that also has
 * modulated parameters and a callback editing audio and MIDI.
 */
#include "support/AllocationCounter.h"
#include "support/AudioThread.h"
#include "support/MessagePump.h"
#include "TestProcessor.h"

namespace
{
    using FrameAllocationTest = ProcessorFixture;

    /** A busy block: notes, controllers, a long and a short system-exclusive message, program
        changes one step apart and events outside the block.
    */
    void fillBusyMidi (juce::MidiBuffer& midi, int program)
    {
        const juce::uint8 longSysex[40] = { 0xf0, 0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xf7 };
        const juce::uint8 shortSysex[] = { 0xf0, 0x7d, 1, 2, 3, 4, 5, 6, 7, 8, 0xf7 };

        midi.addEvent (longSysex, (int) sizeof (longSysex), 1);
        midi.addEvent (shortSysex, (int) sizeof (shortSysex), 2);
        midi.addEvent (juce::MidiMessage::programChange (1, program), 3);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 4);

        // Sixty events at samples 5, 13 and so on up to 477, cycling through controllers 20 to 29.
        for (int i = 0; i < 60; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20 + i % 10, i), 5 + i * 8);

        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), -3);
        midi.addEvent (juce::MidiMessage::noteOn (1, 61, 1.0f), 10000);
    }
}

TEST_F (FrameAllocationTest, ASteadyRootBlockAllocatesNothing)
{
    prepare (true);
    processor->presetInfo.setProperty ("name", "Current", nullptr);

    // Two different modulation values per parameter, so a modulation has changed before the first
    // block runs.
    for (int i = 0; i < 20; ++i)
    {
        auto* parameter = processor->addTestParameter ("P" + juce::String (i));
        parameter->setModulation (0.2);
        parameter->setModulation (0.8);
    }

    processor->onProcess = [] (auto& buffer, auto& midi)
    {
        buffer.applyGain (0.5f);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 7);
    };

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // Reserved up front, so that filling the test's own MIDI buffer does not show up in the count.
    midi.ensureSize (16384);

    const auto runBlock = [&] (int program)
    {
        block.clear();
        // The gain in the callback leaves a NaN a NaN, so the finite sample checked at the end
        // must come from the processor's own handling.
        block.setSample (0, 9, std::numeric_limits<float>::quiet_NaN());
        midi.clear();
        fillBusyMidi (midi, program);
        processor->processBlock (block, midi);
    };

    // Warm-up blocks, outside the count. The program number differs from block to block, so the
    // measured blocks carry a real change as well.
    for (int i = 0; i < 4; ++i)
        runBlock (i);

    // Work that the warm-up blocks posted to the message thread gets a chance to run before
    // counting begins.
    pumpMessages (20);

    for (int i = 4; i < 8; ++i)
    {
        std::size_t allocations = 0;

        runOnAudioThread ([&]
        {
            const AllocationCounter counter;
            runBlock (i);
            // The count is taken inside the callback, before the helper finishes and before the
            // expectation below can allocate for its message.
            allocations = counter.getCount();
        });

        EXPECT_EQ (allocations, 0u) << "block " << i;
    }

    EXPECT_TRUE (std::isfinite (block.getSample (0, 9)));
}

TEST_F (FrameAllocationTest, AMidiBurstGrowsTheCopyOnceAndPassesWhole)
{
    prepare (false);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // Large enough to outgrow a small buffer; the positions wrap at the block size, so many events
    // share a sample.
    constexpr int burst = 3000;

    const auto runBurst = [&]
    {
        block.clear();
        midi.clear();

        for (int i = 0; i < burst; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i % 128), i % blockSize);

        processor->processBlock (block, midi);
    };

    runBurst();
    EXPECT_EQ (midi.getNumEvents(), burst);

    // The counter starts after the first burst and its check, so it covers the repeated block and
    // no refilling.
    const AllocationCounter counter;
    processor->processBlock (block, midi);   // the same burst again, already in the host's buffer
    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_EQ (midi.getNumEvents(), burst);
}
