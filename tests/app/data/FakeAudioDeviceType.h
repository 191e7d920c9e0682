#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** A device type "Fake" with the devices "Fake A" (the default) and "Fake B": two inputs and two
    outputs each, 44100 or 48000 Hz, blocks of 256 or 512. Opening and starting only record the
    set-up; no audio runs.
*/
class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    FakeAudioDeviceType();

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override;
};
