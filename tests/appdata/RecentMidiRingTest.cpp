/*
 * Checks a fixed ring of the last 20 MIDI messages that one thread fills and another may read at
 * the same time. A store writes at the write index and moves it on, wrapping to 0, and answers
 * whether the message was taken. Slots not yet written give the placeholder passed to the
 * constructor, which the tests use to tell them from stored ones.
 */
#include "appdata/RecentMidiRing.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    const juce::MidiMessage placeholder = juce::MidiMessage::noteOn (1, 1, (juce::uint8) 127);

    bool sameBytes (const juce::MidiMessage& a, const juce::MidiMessage& b)
    {
        return a.getRawDataSize() == b.getRawDataSize()
            && std::memcmp (a.getRawData(), b.getRawData(), (size_t) a.getRawDataSize()) == 0;
    }
}

TEST (RecentMidiRing, TwentyFirstStoreReplacesTheFirst)
{
    RecentMidiRing ring (placeholder);

    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE (ring.store (juce::MidiMessage::controllerEvent (1, 7, i).withTimeStamp (i)));

    // The store of i = 20 went to slot 0 over the first message, and the next goes to slot 1.
    EXPECT_EQ (ring.getWriteIndex(), 1);
    EXPECT_EQ (ring.getMessage (0).getControllerValue(), 20);
    EXPECT_EQ (ring.getMessage (0).getTimeStamp(), 20.0);
    EXPECT_EQ (ring.getMessage (1).getControllerValue(), 1);
    EXPECT_EQ (ring.getMessage (19).getControllerValue(), 19);
}

TEST (RecentMidiRing, KeepsShortSysExAndSkipsLongerOnes)
{
    RecentMidiRing ring (placeholder);
    const juce::uint8 shortData[] = { 0x7f, 0x7f, 0x06, 0x02 };   // a transport command
    const auto shortSysEx = juce::MidiMessage::createSysExMessage (shortData, (int) sizeof (shortData));

    // The data alone fills the limit; the 0xf0 and 0xf7 around it push the message over.
    std::vector<juce::uint8> longData (RecentMidiRing::maxMessageBytes, 0x11);
    const auto longSysEx = juce::MidiMessage::createSysExMessage (longData.data(), (int) longData.size());

    EXPECT_TRUE (ring.store (shortSysEx));
    EXPECT_FALSE (ring.store (longSysEx));
    EXPECT_EQ (ring.getWriteIndex(), 1);
    EXPECT_TRUE (sameBytes (ring.getMessage (0), shortSysEx));
    EXPECT_TRUE (sameBytes (ring.getMessage (1), placeholder));
}

TEST (RecentMidiRing, StoreNeitherAllocatesNorFailsWithoutAReader)
{
    RecentMidiRing ring (placeholder);
    const auto message = juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100);
    const juce::uint8 sysExData[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    const auto sysEx = juce::MidiMessage::createSysExMessage (sysExData, (int) sizeof (sysExData));

    // Counting starts after both messages are built, as the long one needs heap memory of its own.
    AllocationCounter counter;
    bool allStored = true;

    // The store stands left of &&, so it still runs after an earlier one has failed.
    for (int i = 0; i < 1000; ++i)
        allStored = ring.store (i % 2 == 0 ? message : sysEx) && allStored;

    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_TRUE (allStored);
}

TEST (RecentMidiRing, ReaderRacingTheWriterNeverSeesATornMessage)
{
    RecentMidiRing ring (placeholder);

    // Each message's bytes are all derived from one counter, so a mix of two is detectable.
    const auto makeMessage = [] (int n)
    {
        juce::uint8 data[12];

        // Stays within the 7 bits of a data byte: n = 200 gives 72 in all twelve bytes and in the
        // time stamp.
        for (auto& b : data)
            b = (juce::uint8) (n & 0x7f);

        return juce::MidiMessage::createSysExMessage (data, (int) sizeof (data)).withTimeStamp (n & 0x7f);
    };

    std::atomic<bool> done { false };
    std::thread writer ([&]
    {
        for (int n = 0; n < 200000; ++n)
            ring.store (makeMessage (n));

        done = true;
    });

    int torn = 0, reads = 0;

    // The minimum of reads keeps the check from passing empty when the writer finishes first.
    while (! done || reads < 1000)
    {
        for (int i = 0; i < RecentMidiRing::size; ++i, ++reads)
        {
            const auto m = ring.getMessage (i);

            // The placeholder is no SysEx, so getSysExData would give a null pointer below.
            if (sameBytes (m, placeholder))
                continue;

            const auto* sysEx = m.getSysExData();
            const auto value = sysEx[0];
            const auto consistent = m.getSysExDataSize() == 12
                                 && std::all_of (sysEx, sysEx + 12, [value] (auto b) { return b == value; })
                                 && m.getTimeStamp() == (double) value;
            torn += consistent ? 0 : 1;
        }
    }

    writer.join();
    EXPECT_EQ (torn, 0) << "of " << reads << " reads";
}
