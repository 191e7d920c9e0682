/*
 * Sends real MIDI through a virtual port and checks whether it arrives in the processor's input
 * queue. The fixture opens the port and finds its identifier in the system's input list, and the
 * tests are skipped where either step fails. Each test enables the device in the shared device
 * manager and then attaches the processor's callbacks, since enabling comes first.
 */
#include "support/MessagePump.h"
#include "TestProcessor.h"

namespace
{
    /** A virtual MIDI port the processor can listen to; absent where the system has no MIDI. */
    class MidiInputTest  : public ProcessorFixture
    {
    protected:
        void SetUp() override
        {
            ProcessorFixture::SetUp();
            port = juce::MidiOutput::createNewDevice ("Quorlane test port");

            if (port == nullptr)
                GTEST_SKIP() << "no virtual MIDI ports on this system";

            // Compared by part of the name, as the system may list the port with additions to it.
            for (const auto& device : juce::MidiInput::getAvailableDevices())
                if (device.name.contains ("Quorlane test port"))
                    identifier = device.identifier;

            if (identifier.isEmpty())
                GTEST_SKIP() << "the virtual port is not listed as an input";
        }

        /** Sends a note through the port and says whether the processor's collector got it. */
        bool reachesProcessor()
        {
            // Prepared anew for each try, before the note is sent. The wait gives the system time
            // to deliver it from another thread.
            processor->prepareToPlay (48000.0, 512);
            port->sendMessageNow (juce::MidiMessage::noteOn (1, 60, 1.0f));
            pumpMessages (200);

            juce::MidiBuffer collected;
            processor->midiInput.readBlock (collected, 512);
            return ! collected.isEmpty();
        }

        std::unique_ptr<juce::MidiOutput> port;
        juce::String identifier;
    };
}

TEST_F (MidiInputTest, EnabledDevicesReachTheCollectorOnlyOnce)
{
    auto& deviceManager = processor->shared->getAudioDeviceManager();
    deviceManager.setMidiInputDeviceEnabled (identifier, true);

    processor->attachMidiInputCallbacks();
    // Attached twice on purpose. A second registration of the same callback would deliver each
    // message twice.
    processor->attachMidiInputCallbacks();
    EXPECT_TRUE (reachesProcessor());

    juce::MidiBuffer collected;
    processor->prepareToPlay (48000.0, 512);
    port->sendMessageNow (juce::MidiMessage::noteOn (1, 61, 1.0f));
    pumpMessages (200);
    processor->midiInput.readBlock (collected, 512);
    // The helper above just reports that something came; the exact count of one is what rules out
    // a double delivery.
    EXPECT_EQ (collected.getNumEvents(), 1);

    deviceManager.setMidiInputDeviceEnabled (identifier, false);
    // Attaching again after the device was disabled must also drop the earlier connection.
    processor->attachMidiInputCallbacks();
    EXPECT_FALSE (reachesProcessor());
}

TEST_F (MidiInputTest, TheStandaloneProgramLeavesMidiRoutingToTheDeviceManager)
{
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;

    // The device is enabled as in the other test, so the wrapper type is what keeps the note away.
    processor->shared->getAudioDeviceManager().setMidiInputDeviceEnabled (identifier, true);
    processor->attachMidiInputCallbacks();
    EXPECT_FALSE (reachesProcessor());

    // Reached even if the check above fails, because EXPECT does not leave the function. The
    // global must be restored for the tests that follow.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
}
