#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** The MIDI input devices' messages on their way to the audio thread, without a lock.

    Any number of MIDI input threads push short messages (sysex of more than `maxMessageBytes`
    is dropped, as is a message that finds the queue full); the audio thread alone reads them
    into its block, each at the sample position its arrival time gives (JUCE's
    MidiMessageCollector places them the same way, but locks against the input threads).

    The queue is a bounded multi-producer ring: a producer claims a slot by a compare-exchange
    on the write count and publishes it through the slot's sequence number; nothing waits.
*/
class MidiInputFifo
{
public:
    /** Messages the queue holds; at 1000 messages a second that is a second of input. */
    static constexpr int capacity = 1024;

    /** The longest message kept: every channel message, and short sysex. */
    static constexpr int maxMessageBytes = 16;

    MidiInputFifo() noexcept;

    /** While no block runs (preparation): forgets every message and starts the clock. */
    void reset (double newSampleRate) noexcept;

    /** Any thread: queues a message stamped with its arrival time (seconds, as MidiInput
        stamps them). False when it was dropped.
    */
    bool push (const juce::MidiMessage& message) noexcept;

    /** Audio thread: moves every queued message into the block, at the positions of their
        arrival since the last block (squeezed into the block when the gap was longer).
    */
    void readBlock (juce::MidiBuffer& destination, int numSamples) noexcept;

private:
    struct Slot
    {
        std::atomic<size_t> sequence { 0 };
        double timeStamp = 0.0;
        int numBytes = 0;
        juce::uint8 bytes[maxMessageBytes] {};
    };

    /** A queued message's sample position since the last block's start. */
    int sourcePosition (const Slot& slot) const noexcept;

    /** Where a source position lands in a block of numSamples after a gap of numSourceSamples;
        -1 when it is too old to keep.
    */
    static int blockPosition (int position, int numSourceSamples, int numSamples) noexcept;

    std::array<Slot, capacity> slots;
    std::atomic<size_t> writeCount { 0 };
    size_t readCount = 0;

    double sampleRate = 44100.0;    // until the first preparation tells the real one
    double lastBlockMs;

    JUCE_DECLARE_NON_COPYABLE (MidiInputFifo)
};
