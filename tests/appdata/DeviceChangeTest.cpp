/*
 * Checks what the shared data does when the audio device manager reports a change. SetUp installs
 * a fake device type, initialises the device, and then overwrites the MIDI lists, a slot and the
 * player with marks. Each test applies a setup and pumps messages, because the change arrives
 * through the message loop. Marks still in place mean that the change was ignored, replaced ones
 * that it was acted on.
 */
#include "SharedDataFixture.h"
#include "support/FakeAudioDeviceType.h"

#include "sampler/AudioPlayer.h"
#include "support/MessagePump.h"

namespace
{
    struct CountingPlayer : public AudioPlayer
    {
        void prepareToPlay (int blockSize, double rate) override
        {
            // Notes the call before passing it on, so the base class still prepares itself as
            // usual.
            calls.push_back ({ blockSize, rate });
            AudioPlayer::prepareToPlay (blockSize, rate);
        }

        std::vector<std::pair<int, double>> calls;
    };

    const juce::MidiDeviceInfo staleDevice { "stale", "stale-id" };
}

class DeviceChange : public SharedDataFixture
{
protected:
    void SetUp() override
    {
        auto& s = open();
        s.getAudioDeviceManager().addAudioDeviceType (std::make_unique<FakeAudioDeviceType>());
        s.initAudioDevice (2, 2);
        // Lets the messages from opening the device arrive first; delivered later, they would wipe
        // out the marks set below.
        pumpMessages (50);

        // Marks that only a real device change replaces.
        s.midiInputs = { staleDevice };
        s.midiOutputs = { staleDevice, staleDevice };
        s.midiInputSlots.add (new MySharedData::MidiDeviceSlot { 1, 2 });
        s.audioPlayer = std::make_unique<CountingPlayer>();
        // Only a view of the player: the shared data owns it, so the pointer is good as long as
        // audioPlayer is not replaced.
        player = static_cast<CountingPlayer*> (s.audioPlayer.get());
    }

    void applyAndWait (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
    {
        // An empty string is the device manager's sign of success.
        EXPECT_TRUE (shared().getAudioDeviceManager().setAudioDeviceSetup (setup, true).isEmpty());
        pumpMessages (100);
    }

    CountingPlayer* player = nullptr;
};

TEST_F (DeviceChange, WithNoDeviceOpenNothingChanges)
{
    auto& s = shared();
    const auto before = s.deviceSetup;

    auto closed = s.getAudioDeviceManager().getAudioDeviceSetup();
    // With the defaults left on, the manager would choose the channels itself and the cleared sets
    // would have no effect.
    closed.useDefaultInputChannels = closed.useDefaultOutputChannels = false;
    closed.inputChannels.clear();
    closed.outputChannels.clear();
    closed.sampleRate = 0.0;
    applyAndWait (closed);

    ASSERT_EQ (s.getAudioDeviceManager().getAudioDeviceSetup().sampleRate, 0.0);
    EXPECT_TRUE (s.deviceSetup == before);
    EXPECT_EQ (s.midiInputs.size(), 1);
    EXPECT_EQ (s.midiOutputs.size(), 2);
    ASSERT_EQ (s.midiInputSlots.size(), 1);
    EXPECT_EQ (s.midiInputSlots[0]->first, 1);
    EXPECT_TRUE (player->calls.empty());
}

TEST_F (DeviceChange, AnOpenDeviceUpdatesSetupMidiListsAndPlayer)
{
    auto& s = shared();
    auto setup = s.getAudioDeviceManager().getAudioDeviceSetup();
    setup.sampleRate = 48000.0;
    setup.bufferSize = 256;
    applyAndWait (setup);

    EXPECT_EQ (s.deviceSetup.sampleRate, 48000.0);
    EXPECT_EQ (s.deviceSetup.bufferSize, 256);
    EXPECT_EQ (s.midiInputs, juce::MidiInput::getAvailableDevices());
    EXPECT_EQ (s.midiOutputs, juce::MidiOutput::getAvailableDevices());
    EXPECT_EQ (s.midiInputSlots.size(), s.midiInputs.size());
    EXPECT_EQ (s.midiOutputSlots.size(), s.midiOutputs.size());

    // The slot marked with 1 and 2 would add up to 3, so a sum of 0 shows that the slots are new.
    for (auto* slot : s.midiInputSlots)
        EXPECT_EQ (slot->first + slot->second, 0);

    // One change of device has to prepare the player once, not once for each changed value.
    ASSERT_EQ (player->calls.size(), 1u);
    EXPECT_EQ (player->calls[0], std::make_pair (256, 48000.0));
}
