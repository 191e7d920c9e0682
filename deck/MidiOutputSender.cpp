#include "deck/MidiOutputSender.h"

namespace
{
    // How often the sender looks at the queue: well inside one block at any usual block size,
    // and no signalling from the audio thread is needed.
    constexpr int pollIntervalMs = 1;

    constexpr int stopTimeoutMs = 500;
    constexpr int longestQueuedMessage = 3;
}

MidiOutputSender::MidiOutputSender()
    : juce::Thread ("MIDI Out Sender")
{
}

MidiOutputSender::~MidiOutputSender()
{
    close();
}

void MidiOutputSender::openDefaultOutput (juce::AudioDeviceManager& deviceManager)
{
    const auto identifier = deviceManager.getDefaultMidiOutputIdentifier();

    if (identifier.isEmpty())
        close();
    else if (output == nullptr || output->getIdentifier() != identifier)
        setOutput (juce::MidiOutput::openDevice (identifier));
}

void MidiOutputSender::setOutput (std::unique_ptr<juce::MidiOutput> newOutput)
{
    open = false;
    stopThread (stopTimeoutMs);

    // The queue is left as it is: the audio thread may be writing to it right now. Whatever
    // it still holds goes to the new output.
    output = std::move (newOutput);

    if (output != nullptr)
    {
        open = true;
        startThread();
    }
}

void MidiOutputSender::push (const juce::MidiBuffer& midi) noexcept
{
    if (! open.load())
        return;

    for (const auto metadata : midi)
    {
        if (metadata.numBytes > longestQueuedMessage || metadata.numBytes < 1)
            continue;

        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
        {
            ++dropped;
            continue;
        }

        auto& event = events[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        std::copy (metadata.data, metadata.data + metadata.numBytes, event.bytes);
        event.size = (juce::uint8) metadata.numBytes;
    }
}

void MidiOutputSender::run()
{
    while (! threadShouldExit())
    {
        sendQueued();
        wait (pollIntervalMs);
    }
}

void MidiOutputSender::sendQueued()
{
    for (;;)
    {
        const auto scope = fifo.read (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return;

        const auto& event = events[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        output->sendMessageNow (juce::MidiMessage (event.bytes, event.size));
    }
}
