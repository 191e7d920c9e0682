/*
 * Scans the test plug-ins as VST3, loads them through JUCE and checks what a host sees of them:
 * names, parameters, texts, audio, state and a failed load. SetUp() fills the list for each test,
 * and load() turns a name from it into a prepared stereo instance. Tests that set parameters pump
 * messages before they measure sound or save state, because a change does not reach the plug-in at
 * once.
 */
#include "support/MessagePump.h"
#include "support/hosting/TestPluginFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // At 48000 Hz one cycle is 48 samples, so a block of 512 holds about 10.7 cycles. Its RMS is
    // therefore not exactly that of a whole sine, and levels are compared with the input's own
    // RMS.
    constexpr double sineFrequency = 1000.0;
    // At 12 dB the output peaks near 1.99. That is fine for float buffers, which do not clip.
    constexpr float sineAmplitude = 0.5f;

    // Parameter changes and state reach a VST3 instance through its edit controller, which the
    // host feeds from the message thread.
    constexpr int settleMilliseconds = 100;

    class TestPluginHostingTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp() keeps the test body from running, so the tests can rely
            // on a filled list.
            ASSERT_TRUE (folder.scanInto (list).isEmpty());
        }

        // Returns null if the name is not in the list or the instance cannot be made, so callers
        // check before use. An error text from the creation is also recorded as a test failure.
        std::unique_ptr<juce::AudioPluginInstance> load (const char* name)
        {
            auto type = TestPluginFolder::findType (list, name);

            if (type == nullptr)
                return {};

            juce::String error;
            auto instance = TestPluginFolder::createInstance (*type, sampleRate, blockSize, error);
            EXPECT_TRUE (error.isEmpty()) << error;

            if (instance != nullptr)
            {
                // Channels, rate and block size are set before prepareToPlay(), and the blocks
                // processed later have the same size.
                instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
                instance->prepareToPlay (sampleRate, blockSize);
            }

            return instance;
        }

        // firstSample is the position in the whole signal, which keeps the phase continuous
        // between blocks. Block 1 starts at sample 512, about two thirds into a cycle; restarting
        // at zero would put a jump there.
        static void fillSine (juce::AudioBuffer<float>& buffer, int firstSample)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, sineAmplitude * (float) std::sin (juce::MathConstants<double>::twoPi * sineFrequency
                                                                                    * (firstSample + i) / sampleRate));
        }

        /** Runs sine blocks through the instance and returns the output's level relative to the input, per channel, of the last block. */
        static juce::Array<float> levelAfterBlocks (juce::AudioPluginInstance& instance, int numBlocks)
        {
            // Both buffers are measured after the loop and start out uninitialised, so numBlocks
            // must be at least 1.
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::AudioBuffer<float> input (2, blockSize);
            juce::MidiBuffer midi;

            for (int block = 0; block < numBlocks; ++block)
            {
                fillSine (buffer, block * blockSize);
                // processBlock() overwrites its buffer, so the input is copied first to have
                // something to compare with.
                input.makeCopyOf (buffer);
                instance.processBlock (buffer, midi);
            }

            juce::Array<float> levels;

            // At -6 dB the input RMS is about 0.354 and the output about 0.177, which gives 0.501.
            for (int channel = 0; channel < 2; ++channel)
                levels.add (buffer.getRMSLevel (channel, 0, blockSize) / input.getRMSLevel (channel, 0, blockSize));

            return levels;
        }

        TestPluginFolder folder;
        juce::KnownPluginList list;
    };
}

TEST_F (TestPluginHostingTest, ScanFindsExactlyTheThreePlugins)
{
    juce::StringArray names;

    for (const auto& type : list.getTypes())
    {
        names.add (type.name);
        EXPECT_EQ (type.pluginFormatName, "VST3");
        EXPECT_FALSE (type.isInstrument);
        EXPECT_NE (type.uniqueId, 0);
    }

    // The order of the scan is not part of the check. Names are sorted ignoring case, so the
    // expected ones have to be written in that order too.
    names.sort (true);
    EXPECT_EQ (names, juce::StringArray ({ TestPluginFolder::brokenName, TestPluginFolder::gainName, TestPluginFolder::twelveName }));
}

TEST_F (TestPluginHostingTest, GoodPluginsInstantiateWithTheirParameters)
{
    const std::pair<const char*, int> expected[] = { { TestPluginFolder::gainName, 2 }, { TestPluginFolder::twelveName, 12 } };

    for (const auto& [name, numParameters] : expected)
    {
        auto instance = load (name);
        ASSERT_NE (instance, nullptr) << name;
        EXPECT_EQ (instance->getName(), name);
        EXPECT_EQ (instance->getParameters().size(), numParameters) << name;
        EXPECT_EQ (instance->getTotalNumInputChannels(), 2) << name;
        EXPECT_EQ (instance->getTotalNumOutputChannels(), 2) << name;
    }
}

TEST_F (TestPluginHostingTest, GainPluginScalesASine)
{
    struct Case { float decibels; float gain; };
    // The factors are 10^(dB / 20): -6 dB gives 10^-0.3, or 0.501187.
    const Case cases[] = { { -6.0f, 0.501187f }, { 0.0f, 1.0f }, { 12.0f, 3.981072f }, { -12.0f, 0.251189f } };

    for (const auto& c : cases)
    {
        // A new instance for each case starts its ramp from the default 0 dB, not from the gain of
        // the case before.
        auto instance = load (TestPluginFolder::gainName);
        ASSERT_NE (instance, nullptr);

        auto* gain = instance->getParameters()[0];
        // setValue() takes a normalised value. On the range -12 to 12, -6 dB becomes 6 / 24 =
        // 0.25.
        gain->setValue ((c.decibels + 12.0f) / 24.0f);
        pumpMessages (settleMilliseconds);

        // The first block ramps to the new gain; the second one is at it.
        for (auto level : levelAfterBlocks (*instance, 2))
            EXPECT_NEAR (level, c.gain, 1.0e-3f) << c.decibels << " dB";
    }
}

TEST_F (TestPluginHostingTest, ParameterNamesTextsAndLabelsReachTheHost)
{
    // The two texts belong to the normalised values 0 and 1, so "Time" shows the ends of its
    // range, 10 and 1000. The index counts from 0 but the names from 1: "Param 6" has index 5.
    struct Case { int index; const char* name; const char* textAt0; const char* textAt1; const char* label; };
    const Case cases[] = {
        { 0, "Level", "-12.0", "12.0", "dB" },
        { 1, "Bypass", "Off", "On", "" },
        { 2, "Voices", "5", "5", "" },
        { 3, "Mode", "Soft", "Hard", "" },
        { 4, "Time", "10", "1000", "ms" },
        { 5, "Param 6", "0.00", "1.00", "" },
        { 11, "Param 12", "0.00", "1.00", "" },
    };

    auto instance = load (TestPluginFolder::twelveName);
    ASSERT_NE (instance, nullptr);
    const auto& parameters = instance->getParameters();
    ASSERT_EQ (parameters.size(), 12);
    // The bypass has to be the plug-in's own second parameter; one added by the wrapper would also
    // break the count of 12.
    EXPECT_EQ (instance->getBypassParameter(), parameters[1]);

    for (const auto& c : cases)
    {
        auto* parameter = parameters[c.index];
        EXPECT_EQ (parameter->getName (10), c.name) << c.index;
        EXPECT_EQ (parameter->getText (0.0f, 10), c.textAt0) << c.index;
        EXPECT_EQ (parameter->getText (1.0f, 10), c.textAt1) << c.index;
        EXPECT_EQ (parameter->getLabel(), c.label) << c.index;
    }
}

TEST_F (TestPluginHostingTest, StateCarriesEveryParameterToAFreshInstance)
{
    // Both values differ from the normalised default of 0.5, so a state that was not carried over
    // cannot pass.
    constexpr float lastValue = 0.8f;
    constexpr float levelValue = 0.25f;

    auto source = load (TestPluginFolder::twelveName);
    ASSERT_NE (source, nullptr);
    source->getParameters()[11]->setValue (lastValue);
    source->getParameters()[0]->setValue (levelValue);
    pumpMessages (settleMilliseconds);
    // The levels are ignored. The block is run because VST3 delivers parameter changes to the
    // processor along with process calls.
    levelAfterBlocks (*source, 1);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto target = load (TestPluginFolder::twelveName);
    ASSERT_NE (target, nullptr);
    target->setStateInformation (state.getData(), (int) state.getSize());

    const auto& parameters = target->getParameters();
    // The plug-in restores its values in parameter order, so the last one is waited for and the
    // earlier ones are checked after it.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return std::abs (parameters[11]->getValue() - lastValue) < 1.0e-4f; }));
    EXPECT_NEAR (parameters[0]->getValue(), levelValue, 1.0e-4f);
    // This parameter was left alone; a value shifted by one place in the state would show up here.
    EXPECT_NEAR (parameters[5]->getValue(), 0.5f, 1.0e-4f);
}

TEST_F (TestPluginHostingTest, ChangesMadeInsideThePluginReachTheHostsListeners)
{
    struct ChangeRecorder : juce::AudioProcessorListener
    {
        // Keeps only the latest value for each index.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override    { changes[index] = value; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override              {}

        std::map<int, float> changes;
    };

    auto source = load (TestPluginFolder::twelveName);
    auto target = load (TestPluginFolder::twelveName);
    ASSERT_TRUE (source != nullptr && target != nullptr);
    source->getParameters()[11]->setValue (0.9f);
    pumpMessages (settleMilliseconds);

    juce::MemoryBlock state;
    source->getStateInformation (state);

    // Loading a state makes the plug-in itself set its parameters, as its own editor would.
    ChangeRecorder recorder;
    // Added before the state is loaded, so that no change is missed.
    target->addListener (&recorder);
    target->setStateInformation (state.getData(), (int) state.getSize());

    // Uses count() because operator[] would insert a zero entry for a change that has not arrived.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return recorder.changes.count (11) != 0; }));
    EXPECT_NEAR (recorder.changes[11], 0.9f, 1.0e-4f);
    // The recorder is destroyed before the target, which would otherwise keep a pointer to a dead
    // listener.
    target->removeListener (&recorder);
}

TEST_F (TestPluginHostingTest, BrokenPluginFailsWithAnErrorAfterScanning)
{
    auto type = TestPluginFolder::findType (list, TestPluginFolder::brokenName);
    ASSERT_NE (type, nullptr);
    folder.breakBrokenPlugin();

    juce::String error;
    // Calls createInstance() directly because load() would record the expected error as a failure.
    auto instance = TestPluginFolder::createInstance (*type, sampleRate, blockSize, error);

    EXPECT_EQ (instance, nullptr);
    EXPECT_FALSE (error.isEmpty());

    // The others still load.
    EXPECT_NE (load (TestPluginFolder::gainName), nullptr);
}
