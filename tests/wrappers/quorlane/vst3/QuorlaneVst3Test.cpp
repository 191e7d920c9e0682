#include "deck/QL_Varazoviva_AP.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/deck/ProcessorFixture.h"
#include "support/deck/SessionLoad.h"
#include "support/wrappers/Vst3BundleTest.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int midiChannels = 16, midiControllers = 130;

    // The module's load job is a matter of milliseconds; this leaves it ample time to end.
    constexpr int loadJobMessagesMs = 50;

    /** The shipped bundle through the framework's VST3 host, and the states a host keeps for it. */
    class QuorlaneVst3Test  : public Vst3BundleTest
    {
    protected:
        QuorlaneVst3Test() : Vst3BundleTest (QUORLANE_VST3_BUNDLE) {}

        /** Every test starts from the module's default settings: an instance saves its settings
            when it goes, and a test that writes a record type would otherwise set up the next.
        */
        void SetUp() override
        {
            moduleMidiMapsFolder().getChildFile ("Quorlane").deleteFile();
            Vst3BundleTest::SetUp();
        }

        static std::vector<float> parameterValues (juce::AudioProcessor& processor)
        {
            std::vector<float> values;

            for (auto* parameter : processor.getParameters())
                values.push_back (parameter->getValue());

            return values;
        }

        /** The processor's state tree inside a host state. */
        static juce::ValueTree processorState (const juce::MemoryBlock& hostState)
        {
            const auto component = componentBytes (hostState);

            if (auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize()))
                return juce::ValueTree::fromXml (*xml);

            return {};
        }

        /** The instance's own state with the tone of the given timecode type switched on. */
        static juce::MemoryBlock stateWithTone (juce::AudioProcessor& instance, int timecodeType)
        {
            return stateWithOutput (instance, QL_Varazoviva_AP::toneOutput, timecodeType);
        }

        /** The instance's own state with the given output mode and tone type. */
        static juce::MemoryBlock stateWithOutput (juce::AudioProcessor& instance, int outputMode, int timecodeType)
        {
            const auto component = componentBytes (saveState (instance));
            auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
            EXPECT_NE (xml, nullptr);

            if (xml == nullptr)
                return {};

            xml->setAttribute (QL_Varazoviva_AP::outputModeKey, outputMode);
            xml->setAttribute (QL_Varazoviva_AP::outputTimecodeKey, timecodeType);

            juce::MemoryBlock processorBytes;
            juce::AudioProcessor::copyXmlToBinary (*xml, processorBytes);
            return hostStateWith (processorBytes);
        }

        /** The processor's own parameters: those before the wrapper's "Bypass". The wrapper's
            "MIDI CC" parameters stand for incoming controllers and are no part of a state.
        */
        static juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioProcessor& instance)
        {
            juce::Array<juce::AudioProcessorParameter*> own;

            for (auto* parameter : instance.getParameters())
            {
                if (parameter->getName (100) == "Bypass")
                    break;

                own.add (parameter);
            }

            return own;
        }

        /** The settings folder of the module's own copy of the program, below the moved home. */
        static juce::File moduleMidiMapsFolder()
        {
            return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                       .getChildFile ("Application Support").getChildFile ("Velmora Software").getChildFile ("Midi Maps");
        }

        /** The settings file of the module's own copy of the program, below the moved home. */
        static juce::File moduleSettingsFile()
        {
            return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                       .getChildFile ("Velmora Software/Settings/Quorlane.settings");
        }

        static bool allFinite (const juce::AudioBuffer<float>& buffer)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        return false;

            return true;
        }

        /** Runs blocks of silence for a time and keeps the two output channels. */
        static void record (juce::AudioProcessor& instance, double seconds, double rate,
                            std::vector<float>& left, std::vector<float>& right)
        {
            constexpr int blockSize = 512;
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            left.clear();
            right.clear();

            for (auto done = 0; done < (int) (seconds * rate); done += blockSize)
            {
                buffer.clear();
                midi.clear();
                instance.processBlock (buffer, midi);
                left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
                right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
            }
        }

    };
}

TEST_F (QuorlaneVst3Test, ScanListsOneEffectUnderTheProductsIdentity)
{
    expectProductDescription();
}

TEST_F (QuorlaneVst3Test, InstanceShowsTheProcessorsBusesAndTheWrappersParameters)
{
    auto instance = newInstance (48000.0, 512, false);
    ASSERT_NE (instance, nullptr);

    expectStereoBusesAndTail (*instance, "Vinyl In", "Out");

    // The processor's own parameters in its order, the wrapper's bypass, then its MIDI
    // controller parameters; no program parameter.
    juce::StringArray expected;
    QL_Varazoviva_AP reference;

    for (auto* parameter : reference.getParameters())
        expected.add (parameter->getName (100));

    const auto ownParameters = expected.size();
    expected.add ("Bypass");

    for (int channel = 0; channel < midiChannels; ++channel)
        for (int controller = 0; controller < midiControllers; ++controller)
            expected.add ("MIDI CC " + juce::String (channel) + "|" + juce::String (controller));

    juce::StringArray names;

    for (auto* parameter : instance->getParameters())
        names.add (parameter->getName (100));

    EXPECT_EQ (names, expected);
    EXPECT_EQ (names.size(), ownParameters + 1 + midiChannels * midiControllers);
    std::cout << "own parameters " << ownParameters << ", in all " << names.size() << std::endl;
}

TEST_F (QuorlaneVst3Test, OutputStaysFiniteAtEveryRateAndBlockSize)
{
    constexpr int maximumBlock = 4096;
    const int blockSizes[] { 1, 64, 512, 1544, 4096 };
    juce::Random random (77);

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto instance = newInstance (rate, maximumBlock);
        ASSERT_NE (instance, nullptr);
        const auto state = stateWithTone (*instance, 1);
        instance->setStateInformation (state.getData(), (int) state.getSize());
        pumpMessages (100);

        std::vector<int> sizes (std::begin (blockSizes), std::end (blockSizes));

        for (int i = 0; i < 40; ++i)
            sizes.push_back (1 + random.nextInt (maximumBlock));

        juce::MidiBuffer midi;
        int offset = 0;

        for (const auto size : sizes)
        {
            juce::AudioBuffer<float> buffer (2, size);
            fillWithSignal (buffer, offset);
            midi.clear();
            instance->processBlock (buffer, midi);
            offset += size;
            ASSERT_TRUE (allFinite (buffer)) << rate << " Hz, block " << size;
        }

        instance->releaseResources();
    }
}

TEST_F (QuorlaneVst3Test, RestoredToneOfEveryTypeMeasuresItsCarrier)
{
    constexpr double rate = 48000.0, tolerance = 1.0e-4;   // 0.01 %

    for (int type = 1; type <= 7; ++type)
    {
        auto instance = newInstance (rate, 512);
        ASSERT_NE (instance, nullptr);
        const auto state = stateWithTone (*instance, type);
        instance->setStateInformation (state.getData(), (int) state.getSize());

        const auto expected = (double) TranslationTone::frequencyForType (type);
        std::vector<float> left, right;

        // The state is applied by the plug-in's load job; the tone starts once it has run.
        const auto toneStarted = pumpMessagesUntil ([&]
        {
            record (*instance, 0.05, rate, left, right);
            return std::abs (quadratureFrequency (left.data(), right.data(), left.size(), rate) / expected - 1.0) < 1.0e-2;
        });
        ASSERT_TRUE (toneStarted) << "type " << type;

        record (*instance, 1.0, rate, left, right);   // settles the deck's smoothing
        record (*instance, 1.0, rate, left, right);
        const auto measured = quadratureFrequency (left.data(), right.data(), left.size(), rate);
        EXPECT_NEAR (measured / expected, 1.0, tolerance) << "type " << type << ": " << measured << " Hz";
    }
}

TEST_F (QuorlaneVst3Test, AbsoluteMidiModeSendsTheHostItsMessageEveryBlock)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    const auto state = stateWithOutput (*instance, QL_Varazoviva_AP::absoluteMidiOutput, 1);
    instance->setStateInformation (state.getData(), (int) state.getSize());

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    const auto blockHasMessage = [&]
    {
        buffer.clear();
        midi.clear();
        instance->processBlock (buffer, midi);

        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();

            if (message.getRawDataSize() == 3 && message.getRawData()[0] == 0xb0
                 && message.getRawData()[1] == 0x04 && message.getRawData()[2] == 0x3f)
                return true;
        }

        return false;
    };

    // The state is applied by the plug-in's load job; from then on every block carries it.
    ASSERT_TRUE (pumpMessagesUntil (blockHasMessage));

    for (int block = 0; block < 20; ++block)
        ASSERT_TRUE (blockHasMessage()) << "block " << block;
}

TEST_F (QuorlaneVst3Test, BypassPassesTheInputSampleForSample)
{
    auto instance = newInstance (48000.0, 4096);
    ASSERT_NE (instance, nullptr);
    const auto state = stateWithTone (*instance, 5);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages (100);

    findParameter (*instance, "Bypass")->setValueNotifyingHost (1.0f);
    int offset = 0;
    expectBlocksScaledBy (*instance, 1.0f, offset, "bypassed");
}

TEST_F (QuorlaneVst3Test, SteadyProcessCallsAllocateNoMoreThanTheFrameworksWrapper)
{
    // The test program exports its counting allocator, so a module's allocations count too. The
    // framework's VST3 wrapper allocates in its process call itself (it copies each input bus's
    // channel mapping); the test plug-in's processor allocates nothing, so its module shows what
    // the wrapper alone costs, and the shipped module must cost no more in any output mode.
    constexpr int settlingBlocks = 50, countedBlocks = 200;

    const auto allocationsOfSteadyBlocks = [] (juce::AudioPluginInstance& instance)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        int offset = 0;

        const auto processBlocks = [&] (int numBlocks)
        {
            for (int block = 0; block < numBlocks; ++block, offset += buffer.getNumSamples())
            {
                fillWithSignal (buffer, offset);
                midi.clear();
                instance.processBlock (buffer, midi);
            }
        };

        processBlocks (settlingBlocks);
        const AllocationCounter counter;
        processBlocks (countedBlocks);
        return counter.getCount();
    };

    juce::OwnedArray<juce::PluginDescription> testPlugin;
    format.findAllTypesForFile (testPlugin, QUORLANE_TEST_VST3_BUNDLE);
    ASSERT_EQ (testPlugin.size(), 1);
    juce::String error;
    auto wrapperOnly = format.createInstanceFromDescription (*testPlugin[0], 48000.0, 512, error);
    ASSERT_NE (wrapperOnly, nullptr) << error;
    wrapperOnly->prepareToPlay (48000.0, 512);
    const auto wrapperAllocations = allocationsOfSteadyBlocks (*wrapperOnly);
    std::cout << "framework wrapper: " << (double) wrapperAllocations / countedBlocks << " allocations per block" << std::endl;

    for (const auto outputMode : { QL_Varazoviva_AP::toneOutput, QL_Varazoviva_AP::absoluteMidiOutput,
                                   QL_Varazoviva_AP::relativeMidiOutput })
    {
        auto instance = newInstance();
        ASSERT_NE (instance, nullptr);
        const auto state = stateWithOutput (*instance, outputMode, 1);
        instance->setStateInformation (state.getData(), (int) state.getSize());
        pumpMessages (200);

        EXPECT_LE (allocationsOfSteadyBlocks (*instance), wrapperAllocations) << "output mode " << outputMode;
    }
}

TEST_F (QuorlaneVst3Test, StateMovesToAFreshInstanceUnchanged)
{
    auto first = newInstance();
    ASSERT_NE (first, nullptr);
    findParameter (*first, "Gain")->setValueNotifyingHost (0.25f);
    const auto saved = saveState (*first);

    // The processor's own state travels inside the host's bytes.
    const auto savedTree = processorState (saved);
    ASSERT_TRUE (savedTree.isValid());
    EXPECT_TRUE (savedTree.getChildWithName (QL_Varazoviva_AP::stateChildType).isValid());
    EXPECT_EQ ((float) savedTree.getChildWithName ("Gain")["value"], 0.25f);

    auto second = newInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), (int) saved.getSize());

    // The restored processor applies the state on its load job and then tells the host.
    const auto expectedValues = parameterValues (*first);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return parameterValues (*second) == expectedValues; }));

    const auto savedAgain = saveState (*second);
    EXPECT_EQ (savedAgain, saved);
    EXPECT_TRUE (processorState (savedAgain).isEquivalentTo (savedTree));
}

TEST_F (QuorlaneVst3Test, DamagedStatesNeverCrashAndJunkChangesNothing)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    findParameter (*instance, "Gain")->setValueNotifyingHost (0.25f);
    const auto saved = saveState (*instance);
    const auto component = componentBytes (saved);
    ASSERT_GT (component.getSize(), 31u);
    const auto values = parameterValues (*instance);
    const auto savedTree = processorState (saved);

    // Random blobs and truncations must leave the state as it was.
    juce::Random random (1234);
    const auto junk = junkStates (component, 1 + component.getSize() / 60, random);

    for (const auto& state : junk)
    {
        instance->setStateInformation (state.getData(), (int) state.getSize());
        pumpMessages (1);
        ASSERT_EQ (parameterValues (*instance), values);

        // A truncation that keeps the whole processor part is the same state and loads.
        ASSERT_TRUE (processorState (saveState (*instance)).isEquivalentTo (savedTree)) << "state " << (&state - junk.data());
    }

    // A flipped bit may still be a valid state; it only must not bring the instance down.
    for (int i = 0; i < 100; ++i)
    {
        const auto state = withFlippedBit (component, random);
        instance->setStateInformation (state.getData(), (int) state.getSize());
    }

    // A private-block length beyond the bytes counts as no private block.
    const auto damaged = hostStateWith (withPrivateBlockLengthBeyondTheBytes (component));
    instance->setStateInformation (damaged.getData(), (int) damaged.getSize());
    pumpMessages (200);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();
    instance->processBlock (buffer, midi);
    EXPECT_TRUE (allFinite (buffer));
}

TEST_F (QuorlaneVst3Test, RestoredParametersReadBackAtOnce)
{
    constexpr int rounds = 20;

    // Through the module its own message thread runs beside the host's; a value the module told
    // the host of as an edit would come back in a later block, over the newer state.
    for (const auto fromAnotherThread : { false, true })
    {
        for (const auto twoStates : { false, true })
        {
            auto instance = newInstance();
            ASSERT_NE (instance, nullptr);
            const auto own = ownParameters (*instance);
            ASSERT_FALSE (own.isEmpty());

            SessionLoad::expectRestoresHoldAtOnce (*instance, own, rounds, { fromAnotherThread, true }, twoStates, []
            {
                pumpMessages (loadJobMessagesMs);
                return true;
            });
        }
    }
}

TEST_F (QuorlaneVst3Test, OfflineSessionRenderFollowsTheRecordTheSameWayInEveryRound)
{
    constexpr double rate = 48000.0, recordSpeed = 0.5, seconds = 5.0, settled = 0.2;
    constexpr int blockSize = 512, rounds = 20, recordType = 1, outputType = 5;
    const auto translatedCarrier = std::abs ((double) TranslationTone::frequencyForType (outputType)) * recordSpeed;

    juce::MemoryBlock state;
    {
        auto reference = newInstance (rate, blockSize, false);
        ASSERT_NE (reference, nullptr);
        state = stateWithTone (*reference, outputType);
    }

    // Hosts probe a plug-in a few times while loading a session: made, restored and dropped.
    for (const auto probes : { 0, 3 })
    {
        std::vector<float> firstLeft, left, right;

        for (int round = 0; round < rounds; ++round)
        {
            ASSERT_TRUE (SessionLoad::writeRecordTypeSettings (moduleMidiMapsFolder(), recordType));

            for (int probe = 0; probe < probes; ++probe)
                newInstance (rate, blockSize, false)->setStateInformation (state.getData(), (int) state.getSize());

            auto instance = newInstance (rate, blockSize, false);
            ASSERT_NE (instance, nullptr);
            instance->setNonRealtime (true);
            instance->setStateInformation (state.getData(), (int) state.getSize());
            instance->prepareToPlay (rate, blockSize);

            TimecodeRecord record { recordSpeed };
            SessionLoad::render (*instance, record, seconds, rate, blockSize, left, right);

            const auto first = (size_t) (settled * rate);
            const auto measured = std::abs (quadratureFrequency (left.data() + first, right.data() + first, left.size() - first, rate));
            EXPECT_NEAR (measured / translatedCarrier, 1.0, 1.0e-3) << probes << " probes, round " << round << ": " << measured << " Hz";

            if (round == 0)
                firstLeft = left;
            else
                EXPECT_EQ (left, firstLeft) << probes << " probes, round " << round;

            instance->releaseResources();
        }
    }
}

TEST_F (QuorlaneVst3Test, ASettingsFileTheFrameworkWouldCrashOnIsKeptAsideAndTheInstanceRuns)
{
    const auto file = moduleSettingsFile();
    const auto keptAs = file.getSiblingFile (file.getFileName() + ".bad");
    std::string deep;

    for (int i = 0; i < 5000; ++i)
        deep += "<a>";

    for (const std::string text : { std::string ("<PROPERTIES><VALUE name=\"k\"><a>x<b><c/></b></a></VALUE></PROPERTIES>"),
                                    "<PROPERTIES><VALUE name=\"k\">" + deep + "</VALUE></PROPERTIES>" })
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

        {
            auto instance = newInstance();
            ASSERT_NE (instance, nullptr);
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            buffer.clear();
            instance->processBlock (buffer, midi);
            EXPECT_TRUE (allFinite (buffer));
        }

        juce::MemoryBlock kept;
        ASSERT_TRUE (keptAs.loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (text.data(), text.size()));
        keptAs.deleteFile();
    }
}
