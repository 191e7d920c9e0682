#include "support/wrappers/Vst3HostHelpers.h"
#include "wrappers/testplugin/TestGainProcessor.h"

#include <gtest/gtest.h>

namespace
{
    /** The test plug-in's bundle through the framework's VST3 host: one description and fresh
        instances of it.
    */
    class Vst3HostTest  : public testing::Test,
                          protected Vst3HostHelpers
    {
    protected:
        void SetUp() override
        {
            format.findAllTypesForFile (descriptions, QUORLANE_TEST_VST3_BUNDLE);
            ASSERT_EQ (descriptions.size(), 1);
        }

        std::unique_ptr<juce::AudioPluginInstance> newInstance (double sampleRate = 48000.0, int blockSize = 512)
        {
            juce::String error;
            auto instance = format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        static void fillWithSignal (juce::AudioBuffer<float>& buffer, int offset)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, std::sin (0.013f * (float) (offset + i)) * (ch == 0 ? 0.9f : -0.4f));
        }

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
    };
}

TEST_F (Vst3HostTest, ScanListsOneEffectUnderTheProductsIdentity)
{
    expectProductDescription (*descriptions[0]);
}

TEST_F (Vst3HostTest, InstanceShowsTheProcessorsBusesAndTheWrappersParameters)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_FALSE (instance->supportsDoublePrecisionProcessing());
    EXPECT_DOUBLE_EQ (instance->getTailLengthSeconds(), 1.0);

    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::create5point1() })
    {
        auto layout = instance->getBusesLayout();
        layout.inputBuses.getReference (0) = set;
        layout.outputBuses.getReference (0) = set;
        EXPECT_FALSE (instance->checkBusesLayoutSupported (layout)) << set.getDescription();
    }

    EXPECT_NE (findParameter (*instance, "Gain"), nullptr);
    EXPECT_NE (findParameter (*instance, "Bypass"), nullptr);
    EXPECT_NE (findParameter (*instance, "MIDI CC 0|0"), nullptr);
    EXPECT_NE (findParameter (*instance, "MIDI CC 15|129"), nullptr);
    EXPECT_EQ (instance->getParameters().size(), 1 + 1 + 16 * 130);   // no program parameter
}

TEST_F (Vst3HostTest, ProcessesAtEveryRateAndBlockSizeAndBypassPassesTheInput)
{
    const int blockSizes[] { 1, 64, 512, 1544, 4096 };

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto instance = newInstance (rate, 4096);
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (rate, 4096);

        juce::MidiBuffer midi;
        int offset = 0;

        for (const auto size : blockSizes)
        {
            juce::AudioBuffer<float> buffer (2, size), input (2, size);
            fillWithSignal (input, offset);
            buffer.makeCopyOf (input);
            instance->processBlock (buffer, midi);
            offset += size;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i) * TestGainProcessor::defaultGain)
                        << rate << " Hz, block " << size;
        }

        findParameter (*instance, "Bypass")->setValueNotifyingHost (1.0f);

        for (const auto size : blockSizes)
        {
            juce::AudioBuffer<float> buffer (2, size), input (2, size);
            fillWithSignal (input, offset);
            buffer.makeCopyOf (input);
            instance->processBlock (buffer, midi);
            offset += size;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "bypassed, block " << size;
        }

        instance->releaseResources();
    }
}

TEST_F (Vst3HostTest, StateMovesToAFreshInstanceUnchanged)
{
    auto first = newInstance();
    ASSERT_NE (first, nullptr);
    findParameter (*first, "Gain")->setValueNotifyingHost (0.3f);
    const auto saved = saveState (*first);

    const auto processorBytes = componentBytes (saved);
    EXPECT_EQ (TestGainProcessor::wrapperTypeOfState (processorBytes.getData(), processorBytes.getSize()),
               (int) juce::AudioProcessor::wrapperType_VST3);

    auto second = newInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_FLOAT_EQ (findParameter (*second, "Gain")->getValue(), 0.3f);
    EXPECT_EQ (saveState (*second), saved);
}

TEST_F (Vst3HostTest, DamagedStatesNeverCrashAndJunkChangesNothing)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    findParameter (*instance, "Gain")->setValueNotifyingHost (0.3f);
    const auto saved = saveState (*instance);
    const auto component = componentBytes (saved);
    ASSERT_GT (component.getSize(), 31u);

    juce::Random random (1234);
    std::vector<juce::MemoryBlock> damaged;

    // Random blobs and truncations hold no processor state: the gain must stay.
    for (int i = 0; i < 20; ++i)
    {
        juce::MemoryBlock blob ((size_t) random.nextInt (200));
        random.fillBitsRandomly (blob.getData(), blob.getSize());
        damaged.push_back (blob);
        damaged.push_back (hostStateWith (blob));
    }

    for (size_t length = 0; length < component.getSize(); length += 3)
        damaged.push_back (hostStateWith (juce::MemoryBlock (component.getData(), length)));

    for (const auto& state : damaged)
    {
        instance->setStateInformation (state.getData(), (int) state.getSize());
        ASSERT_FLOAT_EQ (findParameter (*instance, "Gain")->getValue(), 0.3f);
    }

    // A flipped bit may still be a valid state; it only must not bring the instance down.
    for (int i = 0; i < 200; ++i)
    {
        auto flipped = component;
        const auto bit = random.nextInt ((int) flipped.getSize() * 8);
        flipped[(size_t) bit / 8] ^= (char) (1 << (bit % 8));
        const auto state = hostStateWith (flipped);
        instance->setStateInformation (state.getData(), (int) state.getSize());
    }

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    instance->prepareToPlay (48000.0, 64);
    instance->processBlock (buffer, midi);
}

TEST_F (Vst3HostTest, PrivateBlockLengthBeyondTheBytesPassesThemWhole)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    findParameter (*instance, "Gain")->setValueNotifyingHost (0.3f);
    auto component = componentBytes (saveState (*instance));

    // The stored length sits in the 8 bytes before the 15-character marker at the end.
    const auto lengthOffset = component.getSize() - 15 - 8;
    const juce::int64 hugeLength = 0x7fffffffffffll;
    component.copyFrom (&hugeLength, lengthOffset, sizeof (hugeLength));

    const auto damaged = hostStateWith (component);
    instance->setStateInformation (damaged.getData(), (int) damaged.getSize());

    // The processor got every byte: it keeps whatever follows its header as its own.
    const auto restored = componentBytes (saveState (*instance));
    ASSERT_GT (restored.getSize(), component.getSize());
    EXPECT_EQ (juce::MemoryBlock (restored.getData(), component.getSize()), component);
    EXPECT_FLOAT_EQ (findParameter (*instance, "Gain")->getValue(), 0.3f);
}
