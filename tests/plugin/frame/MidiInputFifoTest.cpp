/*
 * Exercises a queue that carries MIDI messages from input threads to the audio block. Messages are
 * stamped with the current time in seconds, pushed, and read back into a buffer whose notes are
 * compared. A push reports by its result whether the message was taken, and the queue is reset
 * with the sample rate before use.
 */
#include "plugin/frame/MidiInputFifo.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    juce::MidiMessage noteAt (int note, double seconds)
    {
        auto message = juce::MidiMessage::noteOn (1, note, (juce::uint8) 100);
        message.setTimeStamp (seconds);
        return message;
    }

    double nowSeconds()     { return juce::Time::getMillisecondCounterHiRes() * 0.001; }

    std::vector<int> notesOf (const juce::MidiBuffer& buffer)
    {
        // Builds a vector and may allocate, so it is called outside the counted scope.
        std::vector<int> notes;

        for (const auto metadata : buffer)
            notes.push_back (metadata.getMessage().getNoteNumber());

        return notes;
    }
}

// Messages arrive in order, each in the block at or after where its arrival falls, and the
// block's reading neither allocates nor waits for the producers.
TEST (MidiInputFifo, MessagesReachTheNextBlockInOrder)
{
    MidiInputFifo fifo;
    fifo.reset (sampleRate);

    for (int note = 60; note < 64; ++note)
        ASSERT_TRUE (fifo.push (noteAt (note, nowSeconds())));

    juce::MidiBuffer block;
    // Room is made beforehand, so the count below reflects the queue and not a growing buffer.
    block.ensureSize (1024);
    {
        const AllocationCounter counter;
        fifo.readBlock (block, blockSize);
        EXPECT_EQ (counter.getCount(), 0u);
    }

    EXPECT_EQ (notesOf (block), (std::vector<int> { 60, 61, 62, 63 }));

    // Positions must lie from 0 to 511, whatever the time stamps were.
    for (const auto metadata : block)
        EXPECT_TRUE (juce::isPositiveAndBelow (metadata.samplePosition, blockSize));

    juce::MidiBuffer next;
    fifo.readBlock (next, blockSize);
    EXPECT_TRUE (next.isEmpty()) << "each message is read once";
}

// Long sysex and a full queue drop what does not fit; what was queued is kept.
TEST (MidiInputFifo, WhatDoesNotFitIsDroppedAndTheRestKept)
{
    MidiInputFifo fifo;
    fifo.reset (sampleRate);

    const juce::uint8 sysex[40] {};
    auto longMessage = juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex));
    longMessage.setTimeStamp (nowSeconds());
    // The refused message takes no slot: the loop below can still fill the queue to its full
    // capacity.
    EXPECT_FALSE (fifo.push (longMessage));

    int accepted = 0;

    // Ten more than fit, with nobody reading in between. The remainder keeps note numbers within 0
    // to 127.
    for (int i = 0; i < MidiInputFifo::capacity + 10; ++i)
        accepted += fifo.push (noteAt (i % 128, nowSeconds())) ? 1 : 0;

    EXPECT_EQ (accepted, MidiInputFifo::capacity);

    juce::MidiBuffer block;
    fifo.readBlock (block, blockSize);
    EXPECT_EQ (block.getNumEvents(), MidiInputFifo::capacity);
    EXPECT_TRUE (fifo.push (noteAt (1, nowSeconds()))) << "reading frees the slots";
}

// Several input threads push at once while the audio thread reads: every message arrives once.
TEST (MidiInputFifo, SeveralInputThreadsAndTheAudioThreadShareIt)
{
    constexpr int producers = 4, perProducer = 2000;
    MidiInputFifo fifo;
    fifo.reset (sampleRate);
    std::atomic<int> running { producers };
    std::vector<std::thread> threads;

    for (int p = 0; p < producers; ++p)
        threads.emplace_back ([&, p]
        {
            // A full queue refuses the push, so the producer repeats it until the reader has made
            // room. Without the repeat, messages would be lost and the totals would fall short.
            for (int i = 0; i < perProducer; ++i)
                while (! fifo.push (noteAt (p, nowSeconds())))
                    std::this_thread::yield();

            --running;
        });

    std::vector<int> counts (producers, 0);
    juce::MidiBuffer block;
    block.ensureSize (MidiInputFifo::capacity * 8);

    for (;;)
    {
        // Must be read before the block. Producers count themselves out after their last push, so
        // a zero seen here means the following read finds whatever is left. Checked after the
        // read, it could miss messages pushed in between.
        const auto finished = running.load() == 0;
        block.clear();
        fifo.readBlock (block, blockSize);

        // The note number is the producer's index, 0 to 3, and serves as the index of its counter.
        for (const auto note : notesOf (block))
            ++counts[(size_t) note];

        if (finished)
            break;
    }

    // Threads must be joined before their vector is destroyed, otherwise the program terminates.
    for (auto& thread : threads)
        thread.join();

    // Four counters of 2000 each; a lost message would lower one and a repeated one would raise
    // it.
    EXPECT_EQ (counts, std::vector<int> (producers, perProducer));
}
