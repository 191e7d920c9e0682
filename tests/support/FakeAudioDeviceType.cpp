/*
 * Stands in for audio hardware without any thread or clock of its own. The type creates devices by
 * name; a device takes its set-up in open, its callback in start, and passes audio only when
 * renderBlock is called. That call uses the channels and block size stored by open, so open comes
 * first.
 */
#include "support/FakeAudioDeviceType.h"

FakeAudioDevice::FakeAudioDevice (const juce::String& name, const juce::String& typeName)
    : juce::AudioIODevice (name, typeName)
{
}

juce::String FakeAudioDevice::open (const juce::BigInteger& ins, const juce::BigInteger& outs,
                                    double sampleRate, int bufferSize)
{
    inputs = ins;
    outputs = outs;
    rate = sampleRate;
    blockSize = bufferSize;
    opened = true;
    // An empty string is the framework's sign for success.
    return {};
}

void FakeAudioDevice::start (juce::AudioIODeviceCallback* callback)
{
    // The callback is told before it becomes current, so isPlaying is still false during this
    // call.
    if (callback != nullptr)
        callback->audioDeviceAboutToStart (this);

    current = callback;
}

void FakeAudioDevice::stop()
{
    // Clearing current first makes a second stop do nothing.
    if (auto* c = std::exchange (current, nullptr))
        c->audioDeviceStopped();
}

void FakeAudioDevice::renderBlock()
{
    if (current == nullptr)
        return;

    juce::AudioBuffer<float> in (inputs.countNumberOfSetBits(), blockSize), out (outputs.countNumberOfSetBits(), blockSize);
    in.clear();
    current->audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(), in.getNumChannels(),
                                               out.getArrayOfWritePointers(), out.getNumChannels(),
                                               blockSize, {});
}

FakeAudioDeviceType::FakeAudioDeviceType (juce::StringArray names)
    : juce::AudioIODeviceType ("Fake"), deviceNames (std::move (names))
{
}

juce::StringArray FakeAudioDeviceType::getDeviceNames (bool) const
{
    return deviceNames;
}

int FakeAudioDeviceType::getDefaultDeviceIndex (bool) const
{
    return 0;
}

int FakeAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool) const
{
    // A null device or an unlisted name gives -1.
    return device != nullptr ? deviceNames.indexOf (device->getName()) : -1;
}

juce::AudioIODevice* FakeAudioDeviceType::createDevice (const juce::String& outputDeviceName,
                                                        const juce::String& inputDeviceName)
{
    // The output name wins when both are given; an unlisted name yields null.
    const auto name = outputDeviceName.isNotEmpty() ? outputDeviceName : inputDeviceName;
    return deviceNames.contains (name) ? new FakeAudioDevice (name) : nullptr;
}
