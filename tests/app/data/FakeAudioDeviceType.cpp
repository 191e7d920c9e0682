/*
 * Stands in for an audio driver in tests: a device type that lists two fixed device names and
 * creates devices which only remember what they were opened with. Control runs from createDevice
 * to open, which records channels, rate and block size for the getters to hand back, then to start
 * and stop, which notify the callback directly on the caller's thread. No audio block is ever
 * delivered.
 */
#include "FakeAudioDeviceType.h"

namespace
{
    const juce::StringArray fakeDeviceNames { "Fake A", "Fake B" };

    class FakeAudioDevice : public juce::AudioIODevice
    {
    public:
        explicit FakeAudioDevice (const juce::String& name) : juce::AudioIODevice (name, "Fake") {}

        juce::StringArray getOutputChannelNames() override       { return { "Left", "Right" }; }
        juce::StringArray getInputChannelNames() override        { return { "Left", "Right" }; }
        juce::Array<double> getAvailableSampleRates() override   { return { 44100.0, 48000.0 }; }
        juce::Array<int> getAvailableBufferSizes() override      { return { 256, 512 }; }
        int getDefaultBufferSize() override                      { return 512; }

        // Opening always succeeds, as the empty string returned is JUCE's sign for no error. The
        // values are stored as given, without checking them against the rates and sizes listed
        // above, so opening at 96000 makes getCurrentSampleRate report 96000.
        juce::String open (const juce::BigInteger& ins, const juce::BigInteger& outs,
                           double sampleRate, int bufferSize) override
        {
            inputs = ins;
            outputs = outs;
            rate = sampleRate;
            blockSize = bufferSize;
            opened = true;
            return {};
        }

        // Only the flag changes: the recorded rate, block size and channels can still be read
        // after closing.
        void close() override                                    { opened = false; }
        bool isOpen() override                                   { return opened; }

        void start (juce::AudioIODeviceCallback* callback) override
        {
            // The callback is told before it is stored, so isPlaying is still false inside
            // audioDeviceAboutToStart. A null callback is accepted and leaves the device not
            // playing.
            if (callback != nullptr)
                callback->audioDeviceAboutToStart (this);

            current = callback;
        }

        void stop() override
        {
            // Clearing the pointer before the call means a second stop notifies nobody.
            if (auto* c = std::exchange (current, nullptr))
                c->audioDeviceStopped();
        }

        bool isPlaying() override                                { return current != nullptr; }
        juce::String getLastError() override                     { return {}; }
        int getCurrentBufferSizeSamples() override               { return blockSize; }
        double getCurrentSampleRate() override                   { return rate; }
        int getCurrentBitDepth() override                        { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return outputs; }
        juce::BigInteger getActiveInputChannels() const override  { return inputs; }
        int getOutputLatencyInSamples() override                 { return 0; }
        int getInputLatencyInSamples() override                  { return 0; }

    private:
        juce::BigInteger inputs, outputs;
        double rate = 0.0;
        int blockSize = 0;
        bool opened = false;
        juce::AudioIODeviceCallback* current = nullptr;
    };
}

FakeAudioDeviceType::FakeAudioDeviceType() : juce::AudioIODeviceType ("Fake") {}

juce::StringArray FakeAudioDeviceType::getDeviceNames (bool) const
{
    return fakeDeviceNames;
}

int FakeAudioDeviceType::getDefaultDeviceIndex (bool) const
{
    return 0;
}

int FakeAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool) const
{
    // A null device or an unlisted name gives -1, "Fake B" gives 1.
    return device != nullptr ? fakeDeviceNames.indexOf (device->getName()) : -1;
}

juce::AudioIODevice* FakeAudioDeviceType::createDevice (const juce::String& outputDeviceName,
                                                        const juce::String& inputDeviceName)
{
    // The output name wins when both are given: output "Fake A" with input "Fake B" makes a single
    // "Fake A". With both empty, or a name not in the list, the result is null. The caller owns
    // the new device.
    const auto name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;
    return fakeDeviceNames.contains (name) ? new FakeAudioDevice (name) : nullptr;
}
