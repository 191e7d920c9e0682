/*
 * Loads the plug-in's processor the way a host does and checks what holds after a restore, after
 * the preparation and while audio runs. The saved state brings the parameters and the output
 * timecode; the settings file brings the record type used by the deck's decoder. Loading involves
 * the processor's load-save thread, so tests either pump messages until it is idle or show that
 * the preparation alone waits for it. The audio tests play a synthetic record through the
 * processor and measure the frequency that comes out.
 */
#include "base/shell/ProgramConstants.h"
#include "deck/input/VinylAdaptor.h"
#include "plugin/frame/PlugLoadSave.h"
#include "support/AllocationCounter.h"
#include "support/deck/ProcessorFixture.h"
#include "support/deck/SessionLoad.h"

#include <thread>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512, rounds = 20;

    // A 600 Hz tone on a 1200 Hz record, translated into "serato" (1539.025 Hz at normal speed).
    constexpr double recordSpeed = 0.5;
    // The record type comes from the settings file and the output type from the state. They differ
    // from each other and from the 0 found without settings, so a wrong source shows.
    constexpr int recordType = 1, outputType = 5;
    // The output keeps the record's relative speed: 1539.025 × 0.5 = 769.5 Hz.
    constexpr double translatedCarrier = 1539.025 * recordSpeed;

    // The start-up wait's bound, with room for a loaded machine.
    constexpr double waitBoundSeconds = 2.0, slackSeconds = 1.0;

    /** The program's processor the way a host loads a session, the user's settings file, and
        the processor's settled state.
    */
    class ProcessorRestoreTest  : public ::testing::Test
    {
    protected:
        static std::unique_ptr<QL_Varazoviva_AP> newProcessor()
        {
            auto processor = std::make_unique<QL_Varazoviva_AP>();
            processor->setPlayHead (&processor->shared->playHead);
            return processor;
        }

        /** A state in translation mode with the "serato" tone. */
        static juce::MemoryBlock toneState()
        {
            QL_Varazoviva_AP source;
            source.setOutputMode (QL_Varazoviva_AP::toneOutput);
            source.setOutputTimecode (outputType);
            return SessionLoad::saveState (source);
        }

        /** Lets the message loop run until the load-save thread has nothing left to do. */
        static bool settle (QL_Varazoviva_AP& processor)
        {
            // Both are asked, since a job can be waiting in the queue before any loading has
            // begun. The result is false if the wait runs out of time.
            return pumpMessagesUntil ([&] { return ! processor.isBusyLoading() && ! processor.loadSaveThread->hasPendingJobs(); });
        }

        static double seconds (juce::int64 startTicks)
        {
            return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
        }

        // Times the preparation alone; the processor was built before the clock starts.
        static double timedPreparation (QL_Varazoviva_AP& processor)
        {
            const auto start = juce::Time::getHighResolutionTicks();
            processor.prepareToPlay (rate, blockSize);
            return seconds (start);
        }

        /** The translated tone's magnitude over the render from `from` seconds on. */
        double measuredCarrier (double from) const
        {
            // The start has to lie inside the render, since the unsigned subtraction below would
            // wrap past its end. At 0.2 s the first 9600 samples are skipped. The sign of the
            // frequency is dropped, so the direction of the tone does not matter.
            const auto first = (size_t) (from * rate);
            return std::abs (quadratureFrequency (left.data() + first, right.data() + first, left.size() - first, rate));
        }

        TemporaryAppData appData;
        std::vector<float> left, right;
    };
}

TEST_F (ProcessorRestoreTest, ParametersHoldTheirSavedValuesTheMomentTheRestoreReturns)
{
    for (const auto twoStates : { false, true })
    {
        for (const auto fromAnotherThread : { false, true })
        {
            // One prepared processor serves all the rounds of a combination, so later restores
            // meet the values left by earlier ones.
            auto processor = newProcessor();
            processor->prepareToPlay (rate, blockSize);
            SessionLoad::expectRestoresHoldAtOnce (*processor, processor->getParameters(), rounds, { fromAnotherThread },
                                                   twoStates, [&] { return settle (*processor); });
        }
    }
}

TEST_F (ProcessorRestoreTest, AHostsRestoreIsNotToldBackToItAsEdits)
{
    // A host sends the edits it hears of to the processor in a later block: told of a restored
    // state's values, it would put them back over the next state it restores.
    struct EditCounter  : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override  { ++edits; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override   { ++displayUpdates; }
        // Atomic, because a restore on another thread may call the listener from there.
        std::atomic<int> edits { 0 }, displayUpdates { 0 };
    };

    for (const auto fromAnotherThread : { false, true })
    {
        auto processor = newProcessor();
        auto* gain = processor->getParameters()[0];
        // Set away from the value in the state, so that the later comparison proves the restore
        // did change it.
        gain->setValueNotifyingHost (0.3f);
        const auto state = toneState();
        // Settles before the listener is added, so the edit made above is not counted.
        ASSERT_TRUE (settle (*processor));

        EditCounter host;
        processor->addListener (&host);

        if (fromAnotherThread)
            std::thread ([&] { processor->setStateInformation (state.getData(), (int) state.getSize()); }).join();
        else
            processor->setStateInformation (state.getData(), (int) state.getSize());

        ASSERT_TRUE (settle (*processor));
        // Gives late notifications a little longer to arrive before the counts are read.
        pumpMessages (50);

        EXPECT_NE (gain->getValue(), 0.3f);
        EXPECT_EQ (host.edits.load(), 0) << "another thread " << fromAnotherThread;
        // The host still learns that something changed, through the general callback instead of
        // one edit per parameter.
        EXPECT_GT (host.displayUpdates.load(), 0) << "another thread " << fromAnotherThread;
        processor->removeListener (&host);
    }
}

TEST_F (ProcessorRestoreTest, StrayParametersAndValuesInAStateAreClampedOrIgnored)
{
    struct Case { const char* storedGain; float expected; };
    constexpr float before = 0.3f;

    // Numbers outside 0 to 1 are clamped, 7 to 1 and -3 to 0. Text and values that are not finite
    // leave the gain at the 0.3 it had.
    for (const auto c : { Case { "0.4", 0.4f }, Case { "7", 1.0f }, Case { "-3", 0.0f },
                          Case { "nan", before }, Case { "inf", before }, Case { "loud", before } })
    {
        auto processor = newProcessor();
        auto* gain = processor->getParameters()[0];
        gain->setValueNotifyingHost (before);

        auto xml = juce::AudioProcessor::getXmlFromBinary (toneState().getData(), (int) toneState().getSize());
        ASSERT_NE (xml, nullptr);
        xml->getChildByName ("Gain")->setAttribute ("value", c.storedGain);
        // An unknown name must not stop the rest from loading; the output timecode checked at the
        // end shows that the state was still read.
        xml->createNewChildElement ("NoSuchParameter")->setAttribute ("value", 0.9);
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (*xml, state);

        processor->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_FLOAT_EQ (gain->getValue(), c.expected) << c.storedGain;
        ASSERT_TRUE (settle (*processor));
        // Checked again after settling, so that a load finishing later cannot have replaced the
        // value unnoticed.
        EXPECT_FLOAT_EQ (gain->getValue(), c.expected) << c.storedGain;
        EXPECT_EQ (processor->getOutputTimecode(), outputType) << c.storedGain;
    }
}

TEST_F (ProcessorRestoreTest, PreparationReturnsWithTheSettingsAndTheRestoredStateInEffect)
{
    ASSERT_TRUE (SessionLoad::writeRecordTypeSettings (midiMapsFolder, recordType));

    // The host may or may not let its message loop run between the restore and the preparation.
    for (const auto messagesBetween : { false, true })
    {
        auto processor = newProcessor();
        const auto state = toneState();
        processor->setStateInformation (state.getData(), (int) state.getSize());

        if (messagesBetween)
            pumpMessages (20);

        // Nothing settles the processor first: the preparation itself has to wait for the load,
        // and the checks follow it with no messages run in between.
        processor->prepareToPlay (rate, blockSize);
        EXPECT_FALSE (processor->isBusyLoading()) << messagesBetween;
        EXPECT_FALSE (processor->loadSaveThread->hasPendingJobs()) << messagesBetween;
        EXPECT_EQ (processor->getOutputDeck().getVinylAdaptor().getDecoder().getTimecodeType(), recordType) << messagesBetween;
        EXPECT_EQ (processor->getOutputTimecode(), outputType) << messagesBetween;
    }
}

TEST_F (ProcessorRestoreTest, BadSettingsFilesNeverHoldThePreparationUp)
{
    const auto file = midiMapsFolder.getChildFile ("Quorlane");
    // The expected type is 0 where no record type can be read; a read-only file can still be read
    // and gives 1. A failed assertion inside the function leaves that function only, and the loop
    // goes on.
    struct Case { const char* name; std::function<void()> make; int expectedType; };

    const Case cases[] {
        { "missing",   [&] { file.deleteRecursively(); }, 0 },
        { "damaged",   [&] { ASSERT_TRUE (SessionLoad::writeRecordTypeSettings (midiMapsFolder, recordType));
                             juce::MemoryBlock bytes;
                             ASSERT_TRUE (file.loadFileAsData (bytes));
                             // Keeps the first half of a valid file, so it starts correctly and
                             // breaks off.
                             ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize() / 2)); }, 0 },
        { "a folder",  [&] { file.deleteRecursively(); ASSERT_TRUE (file.createDirectory()); }, 0 },
        { "read-only", [&] { file.deleteRecursively();
                             ASSERT_TRUE (SessionLoad::writeRecordTypeSettings (midiMapsFolder, recordType));
                             ASSERT_TRUE (file.setReadOnly (true)); }, recordType },
    };

    // The cases share one path and run in order, so each has to replace what the last one left.
    // The read-only case, for example, deletes the folder before it writes a file there.
    for (const auto& c : cases)
    {
        c.make();
        auto processor = newProcessor();
        EXPECT_LT (timedPreparation (*processor), waitBoundSeconds) << c.name;
        EXPECT_FALSE (processor->loadSaveThread->hasPendingJobs()) << c.name;
        EXPECT_EQ (processor->getOutputDeck().getVinylAdaptor().getDecoder().getTimecodeType(), c.expectedType) << c.name;
        // The processor goes first, so its shutdown also meets the file as the case made it. Then
        // the write protection is lifted, so the file can be replaced or removed.
        processor.reset();
        file.setReadOnly (false);
    }
}

TEST_F (ProcessorRestoreTest, OfflineRenderFollowsTheRecordTheSameWayInEveryRound)
{
    const auto state = toneState();

    // Hosts probe a plug-in a few times while loading a session: made, restored and dropped.
    for (const auto probes : { 0, 3 })
    {
        // The reference for one number of probes; the two numbers are not compared with each
        // other.
        std::vector<float> firstLeft;

        for (int round = 0; round < rounds; ++round)
        {
            // Written anew, so that each round starts from the same settings whatever earlier
            // processors did to the file.
            ASSERT_TRUE (SessionLoad::writeRecordTypeSettings (midiMapsFolder, recordType));

            // A probe is destroyed at the end of its own statement, straight after its restore and
            // with no messages run, possibly with loading still under way.
            for (int probe = 0; probe < probes; ++probe)
                newProcessor()->setStateInformation (state.getData(), (int) state.getSize());

            auto processor = newProcessor();
            // Set before the preparation, which can then already take the offline mode into
            // account.
            processor->setNonRealtime (true);
            processor->setStateInformation (state.getData(), (int) state.getSize());
            processor->prepareToPlay (rate, blockSize);

            // A new record starts each round at the same point of its tone; otherwise the exact
            // comparison below would not hold.
            TimecodeRecord record { recordSpeed };
            SessionLoad::render (*processor, record, 5.0, rate, blockSize, left, right);

            // The start is left out of the measurement, as the decoder first has to pick up the
            // record. The tolerance of 0.001 allows about 0.77 Hz.
            const auto measured = measuredCarrier (0.2);
            EXPECT_NEAR (measured / translatedCarrier, 1.0, 1.0e-3) << probes << " probes, round " << round << ": " << measured << " Hz";

            // Later rounds have to match the first sample for sample, so differences in thread
            // timing between rounds must not reach the output.
            if (round == 0)
                firstLeft = left;
            else
                EXPECT_EQ (left, firstLeft) << probes << " probes, round " << round;
        }
    }
}

TEST_F (ProcessorRestoreTest, RealtimeStartGivesTheTranslatedToneWithinAFifthOfASecond)
{
    constexpr double limit = 0.2, window = 0.02;
    ASSERT_TRUE (SessionLoad::writeRecordTypeSettings (midiMapsFolder, recordType));

    auto processor = newProcessor();
    const auto state = toneState();
    processor->setStateInformation (state.getData(), (int) state.getSize());
    processor->prepareToPlay (rate, blockSize);

    TimecodeRecord record { recordSpeed };
    SessionLoad::render (*processor, record, limit, rate, blockSize, left, right);

    // Only the last 960 samples are measured, about 15 periods of 769.5 Hz, so the tone has to be
    // right by the end of the 0.2 s and may still be settling before.
    const auto windowSamples = (size_t) (window * rate);
    const auto last = left.size() - windowSamples;
    const auto measured = std::abs (quadratureFrequency (left.data() + last, right.data() + last, windowSamples, rate));
    EXPECT_NEAR (measured / translatedCarrier, 1.0, 1.0e-3) << measured << " Hz at " << limit << " s";
}

TEST_F (ProcessorRestoreTest, AudioRunsCleanWhileTheHostRestoresStates)
{
    constexpr int restores = 200, warmUpBlocks = 20;

    auto processor = newProcessor();
    processor->prepareToPlay (rate, blockSize);
    // A fixed seed makes the two random states the same in every run.
    juce::Random random (5);
    std::vector<juce::MemoryBlock> states;

    for (int i = 0; i < 2; ++i)
    {
        SessionLoad::randomise (processor->getParameters(), random);
        states.push_back (SessionLoad::saveState (*processor));
    }

    // The finite flag is cleared but not set again, so one bad sample in any block is remembered
    // to the end.
    std::atomic<bool> stop { false }, finite { true };
    std::atomic<size_t> allocations { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // Reserved before counting starts, so that adding messages later need not grow the buffer.
        midi.ensureSize (4096);
        TimecodeRecord record { recordSpeed };

        const auto process = [&]
        {
            record.render (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize, rate);
            midi.clear();
            processor->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
        };

        // Allocations made on first use happen in these blocks, before the counter exists.
        for (int i = 0; i < warmUpBlocks; ++i)
            process();

        const AllocationCounter counter;

        while (! stop.load())
            process();

        // Read on the audio thread once its loop has ended, then handed over through the atomic.
        allocations = counter.getCount();
    });

    for (int i = 0; i < restores; ++i)
    {
        // Alternating the two states makes each restore bring values that differ from the ones
        // before.
        SessionLoad::restore (*processor, states[(size_t) i % 2]);
        pumpMessages (1);
    }

    // The audio thread still runs while the last load finishes, so that stretch is covered too.
    // The results are read after the join, when no block can change them.
    ASSERT_TRUE (settle (*processor));
    stop = true;
    audio.join();

    EXPECT_TRUE (finite.load());
    EXPECT_EQ (allocations.load(), 0u);
}
