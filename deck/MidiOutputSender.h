#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>
#include <atomic>

/** Sends the processor's MIDI to an output device without touching the device on the audio
    thread: the audio thread copies each block's short messages into a fixed FIFO, and a thread
    of this sender takes them out and sends them.

    The device is opened and closed on the message thread; while none is open, `push` takes
    nothing and the messages stay in the block only.
*/
class MidiOutputSender  : private juce::Thread
{
public:
    MidiOutputSender();
    ~MidiOutputSender() override;

    /** Opens the device manager's default MIDI output, if there is one, and starts sending to
        it; closes a previously opened one. Message thread.
    */
    void openDefaultOutput (juce::AudioDeviceManager& deviceManager);

    /** Sends to this output from now on (null closes). Message thread. */
    void setOutput (std::unique_ptr<juce::MidiOutput> newOutput);

    void close()                                            { setOutput (nullptr); }

    bool isOpen() const noexcept                            { return open.load(); }

    /** Queues the block's messages of up to three bytes; longer ones (system exclusive) and
        whatever does not fit in the queue are dropped. Audio thread; neither locks nor allocates.
    */
    void push (const juce::MidiBuffer& midi) noexcept;

    /** Messages the queue could not take. */
    int getNumDropped() const noexcept                      { return dropped.load(); }

    static constexpr int capacity = 4096;

private:
    struct Event
    {
        juce::uint8 bytes[3];
        juce::uint8 size;
    };

    void run() override;
    void sendQueued();

    std::unique_ptr<juce::MidiOutput> output;
    std::atomic<bool> open { false };
    std::atomic<int> dropped { 0 };

    juce::AbstractFifo fifo { capacity };
    std::array<Event, capacity> events {};

    JUCE_DECLARE_NON_COPYABLE (MidiOutputSender)
};
