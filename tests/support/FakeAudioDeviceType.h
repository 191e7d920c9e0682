#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** A device of the "Fake" type: two inputs and two outputs, 22050 to 96000 Hz, blocks of 128 to
    1024 samples. Opening and starting only record the set-up; a block runs only when the test
    asks for one.
*/
class FakeAudioDevice : public juce::AudioIODevice
{
public:
    explicit FakeAudioDevice (const juce::String& name, const juce::String& typeName = "Fake");

    juce::StringArray getOutputChannelNames() override       { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override        { return { "Left", "Right" }; }
    juce::Array<double> getAvailableSampleRates() override   { return { 22050.0, 44100.0, 48000.0, 96000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override      { return { 128, 256, 512, 1024 }; }
    int getDefaultBufferSize() override                      { return 512; }

    juce::String open (const juce::BigInteger& ins, const juce::BigInteger& outs,
                       double sampleRate, int bufferSize) override;
    void close() override                                    { opened = false; }
    bool isOpen() override                                   { return opened; }
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override                                { return current != nullptr; }
    juce::String getLastError() override                     { return {}; }
    int getCurrentBufferSizeSamples() override               { return blockSize; }
    double getCurrentSampleRate() override                   { return rate; }
    int getCurrentBitDepth() override                        { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return outputs; }
    juce::BigInteger getActiveInputChannels() const override  { return inputs; }
    int getOutputLatencyInSamples() override                 { return 0; }
    int getInputLatencyInSamples() override                  { return 0; }

    /** Runs one block of silence through the started callback, on the calling thread. */
    void renderBlock();

private:
    juce::BigInteger inputs, outputs;
    double rate = 0.0;
    int blockSize = 0;
    bool opened = false;
    juce::AudioIODeviceCallback* current = nullptr;
};

/** A device type "Fake" with the devices named, the first being the default: "Fake A" and
    "Fake B" unless others are given.
*/
class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    explicit FakeAudioDeviceType (juce::StringArray names = { "Fake A", "Fake B" });

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override;

private:
    const juce::StringArray deviceNames;
};
