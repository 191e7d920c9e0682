/*
 * Loads the bundle built around the test processor into a VST3 host and checks what the host sees
 * of it: identity, buses, parameters, gain, bypass and state. The state tests take the component's
 * bytes out of the state that the host saved, then read them with the processor's own static
 * function or load damaged forms of them into an instance.
 */
#include "support/wrappers/Vst3BundleTest.h"
#include "wrappers/testplugin/TestGainProcessor.h"

namespace
{
    /** The test plug-in's bundle through the framework's VST3 host. */
    class Vst3HostTest  : public Vst3BundleTest
    {
    protected:
        Vst3HostTest() : Vst3BundleTest (QUORLANE_TEST_VST3_BUNDLE) {}
    };
}

TEST_F (Vst3HostTest, ScanListsOneEffectUnderTheProductsIdentity)
{
    expectProductDescription();
}

TEST_F (Vst3HostTest, InstanceShowsTheProcessorsBusesAndTheWrappersParameters)
{
    auto instance = newInstance (48000.0, 512, false);
    ASSERT_NE (instance, nullptr);

    expectStereoBusesAndTail (*instance, "Input", "Output");

    EXPECT_NE (findParameter (*instance, "Gain"), nullptr);
    EXPECT_NE (findParameter (*instance, "Bypass"), nullptr);
    EXPECT_NE (findParameter (*instance, "MIDI CC 0|0"), nullptr);
    EXPECT_NE (findParameter (*instance, "MIDI CC 15|129"), nullptr);
    // Gain, bypass and 16 channels of 130 controllers, numbered 0 to 129, make 2082; a program
    // parameter would make it 2083.
    EXPECT_EQ (instance->getParameters().size(), 1 + 1 + 16 * 130);   // no program parameter
}

TEST_F (Vst3HostTest, ProcessesAtEveryRateAndBlockSizeAndBypassPassesTheInput)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto instance = newInstance (rate, 4096);
        ASSERT_NE (instance, nullptr);

        int offset = 0;
        const auto at = juce::String (rate) + " Hz";
        expectBlocksScaledBy (*instance, TestGainProcessor::defaultGain, offset, "processed at " + at);
        // The same instance was just heard at 0.5, so a factor of 1 now shows that bypass keeps
        // the gain from being applied.
        findParameter (*instance, "Bypass")->setValueNotifyingHost (1.0f);
        expectBlocksScaledBy (*instance, 1.0f, offset, "bypassed at " + at);
        instance->releaseResources();
    }
}

TEST_F (Vst3HostTest, StateMovesToAFreshInstanceUnchanged)
{
    auto first = newInstance();
    ASSERT_NE (first, nullptr);
    // Differs from the default of 0.5, so a second instance that ignored the state would fail the
    // comparison below.
    findParameter (*first, "Gain")->setValueNotifyingHost (0.3f);
    const auto saved = saveState (*first);

    const auto processorBytes = componentBytes (saved);
    EXPECT_EQ (TestGainProcessor::wrapperTypeOfState (processorBytes.getData(), processorBytes.getSize()),
               (int) juce::AudioProcessor::wrapperType_VST3);

    auto second = newInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_FLOAT_EQ (findParameter (*second, "Gain")->getValue(), 0.3f);
    // The state includes the singleton count, which opening an editor can raise. No editor is
    // opened between the two saves, so the whole states can be compared.
    EXPECT_EQ (saveState (*second), saved);
}

TEST_F (Vst3HostTest, DamagedStatesNeverCrashAndJunkChangesNothing)
{
    auto instance = newInstance (48000.0, 64);
    ASSERT_NE (instance, nullptr);
    findParameter (*instance, "Gain")->setValueNotifyingHost (0.3f);
    const auto component = componentBytes (saveState (*instance));
    ASSERT_GT (component.getSize(), 31u);

    // Random blobs and truncations hold no processor state: the gain must stay.
    juce::Random random (1234);

    for (const auto& state : junkStates (component, 3, random))
    {
        instance->setStateInformation (state.getData(), (int) state.getSize());
        ASSERT_FLOAT_EQ (findParameter (*instance, "Gain")->getValue(), 0.3f);
    }

    // A flipped bit may still be a valid state; it only must not bring the instance down.
    for (int i = 0; i < 200; ++i)
    {
        // Starts from the intact component each time, so the flips do not add up over the 200
        // rounds.
        const auto state = withFlippedBit (component, random);
        instance->setStateInformation (state.getData(), (int) state.getSize());
    }

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    // The output is not compared; the instance only has to get through a block after all the
    // damaged states.
    instance->processBlock (buffer, midi);
}

TEST_F (Vst3HostTest, PrivateBlockLengthBeyondTheBytesPassesThemWhole)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    findParameter (*instance, "Gain")->setValueNotifyingHost (0.3f);
    const auto component = withPrivateBlockLengthBeyondTheBytes (componentBytes (saveState (*instance)));

    const auto damaged = hostStateWith (component);
    instance->setStateInformation (damaged.getData(), (int) damaged.getSize());

    // The processor got every byte: it keeps whatever follows its header as its own.
    const auto restored = componentBytes (saveState (*instance));
    ASSERT_GT (restored.getSize(), component.getSize());
    // The processor rewrites its 16-byte header and then the bytes it kept. With a component of 40
    // bytes it keeps 24 and writes the same 40 again; had it been given fewer, this prefix would
    // differ. The size check above also requires further bytes after them.
    EXPECT_EQ (juce::MemoryBlock (restored.getData(), component.getSize()), component);
    EXPECT_FLOAT_EQ (findParameter (*instance, "Gain")->getValue(), 0.3f);
}
