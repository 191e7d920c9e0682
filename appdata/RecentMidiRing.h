#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** The ring of the last MIDI messages the effects host received.

    The audio thread stores each message into the slot at the write index and moves the index on;
    the message thread reads the ring back from the index. A store never locks, allocates or waits:
    every slot carries a sequence number that is odd while the slot is being written, so a reader
    that meets a slot mid-write simply copies it again, and a store that finds its slot taken by a
    second writer gives up. Messages longer than a slot (long system-exclusive data) are skipped.
*/
class RecentMidiRing
{
public:
    static constexpr int size = 20;

    /** The longest message a slot holds: every channel message and short system-exclusive ones. */
    static constexpr int maxMessageBytes = 16;

    /** Fills every slot with `initialMessage` and sets the write index to 0. */
    explicit RecentMidiRing (const juce::MidiMessage& initialMessage);

    /** Stores a message at the write index and moves the index on; returns false when the message
        was skipped. Safe on the audio thread.
    */
    bool store (const juce::MidiMessage& message) noexcept;

    /** The same for a message's raw bytes, as a MIDI buffer holds them. */
    bool store (const juce::uint8* data, int numBytes, double timeStamp) noexcept;

    /** A copy of the message in the given slot (0 to size - 1); never a half-written one. */
    juce::MidiMessage getMessage (int slotIndex) const;

    /** The slot the next message goes into; the newest message is the one before it. */
    int getWriteIndex() const noexcept;

private:
    static constexpr int wordsPerSlot = maxMessageBytes / (int) sizeof (juce::uint64);

    struct Slot
    {
        std::atomic<juce::uint32> sequence { 0 };
        std::atomic<int> numBytes { 0 };
        std::atomic<double> timeStamp { 0.0 };
        std::array<std::atomic<juce::uint64>, wordsPerSlot> words {};
    };

    static void write (Slot&, const juce::uint8* data, int numBytes, double timeStamp) noexcept;

    std::array<Slot, size> slots;
    std::atomic<int> recentMidiWriteIndex { 0 };

    JUCE_DECLARE_NON_COPYABLE (RecentMidiRing)
};
