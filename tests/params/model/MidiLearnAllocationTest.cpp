/*
 * Counts heap allocations while a thread runs processMidi() on a crowded buffer. Mappings, buffers
 * and the device string are all prepared before counting starts, so only matching, fine pairs and
 * the outgoing queue are measured.
 */
#include "ParameterTestSupport.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // Applying mappings, fine pairs and the outgoing flush on the audio thread allocate nothing,
    // whatever MIDI arrives.
    TEST (MidiLearnAllocation, ApplyingMappingsAllocatesNothing)
    {
        auto parameter = makeParameter ("Alloc", 0.0f, 1.0f);
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 7, 64));
        parameter->learnFromMessage (juce::MidiMessage::controllerEvent (1, 39, 64));
        parameter->learnFromMessage (juce::MidiMessage::noteOn (2, 40, (juce::uint8) 100));
        parameter->setFine (juce::MidiMessage::controllerEvent (1, 39, 0), true);
        parameter->setMidiMode (2);

        juce::MidiBuffer in, out;
        const juce::uint8 sysEx[300] = {};

        // Alternates the coarse and fine controllers, with up to four events sharing a position.
        for (auto i = 0; i < 2000; ++i)
            in.addEvent (juce::MidiMessage::controllerEvent (1, i % 2 == 0 ? 7 : 39, i % 128), i % 512);

        in.addEvent (juce::MidiMessage::createSysExMessage (sysEx, sizeof (sysEx)), 3);
        in.addEvent (juce::MidiMessage::programChange (1, 3), 4);
        in.addEvent (juce::MidiMessage::midiClock(), 5);
        in.addEvent (juce::MidiMessage::noteOn (2, 40, (juce::uint8) 90), 6);
        in.addEvent (juce::MidiMessage::noteOff (2, 40), 7);
        // Lies far beyond the other events' positions, to cover a late timestamp.
        in.addEvent (juce::MidiMessage::controllerEvent (1, 7, 5), 5000);

        // Reserved up front so that flushed messages need not grow the output buffer.
        out.ensureSize (4096);
        const juce::String device ("Dev");
        // Starts non-zero, so the check cannot pass unless the thread stored its count.
        std::size_t allocations = 1;

        std::thread audio ([&]
        {
            // Created inside the thread so that starting the thread is not counted.
            const AllocationCounter counter;

            for (auto block = 0; block < 20; ++block)
            {
                parameter->queueOutgoingMidi (juce::MidiMessage::controllerEvent (1, 100, block), block);
                out.clear();
                parameter->processMidi (in, out, device, parameter->getValue());
            }

            allocations = counter.getCount();
        });

        // Joining also makes the plain allocations variable readable here without a race.
        audio.join();
        EXPECT_EQ (allocations, 0u);
        EXPECT_TRUE (std::isfinite (parameter->getUnitValue()));
    }
}
