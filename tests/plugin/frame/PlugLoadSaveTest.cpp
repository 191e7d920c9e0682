/*
 * Drives a processor's load-save job from the test thread and checks how further requests,
 * destruction, prepareToPlay and processBlock behave while a state restore is stuck. The fixture
 * takes a state block from the processor, tells it to hold its next restore and hands the block
 * back, so the job stays busy until releaseRestore is called. The tests then watch the busy flags,
 * the counters and the preset folder. Change requests arrive as messages, so the message loop has
 * to be pumped before their effect can be seen.
 */
#include "base/shell/ProgramConstants.h"
#include "plugin/frame/PlugLoadSave.h"
#include "support/CapturingLogger.h"
#include "support/presets/PresetTestProcessor.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    double secondsSince (juce::int64 startTicks)
    {
        return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
    }

    /** A processor whose state restore is held open, so that requests meet a running load. */
    class PlugLoadSaveTest  : public ::testing::Test
    {
    protected:
        // ASSERT macros return from the enclosing function, so this must be void, and a failure
        // here ends the helper but not the test that called it.
        void startHeldLoad()
        {
            // A load requested while another job runs is ignored, so the thread must be idle first.
            ASSERT_TRUE (pumpMessagesUntil ([this] { return ! processor.loadSaveThread->isThreadRunning(); }));

            processor.presetInfo.setProperty ("name", "Warm", nullptr);
            const auto block = processor.state();
            // The hold is set before the state is handed over; the other way round, the load could
            // finish before anything stopped it.
            processor.holdNextRestores();
            processor.setStateInformation (block.getData(), (int) block.getSize());
            ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.isRestoreHeld(); }));
        }

        // Declared before the processor, so it is constructed first and destroyed last, and the
        // processor's whole life falls inside it.
        TemporaryAppData appData;
        PresetTestProcessor processor;
    };
}

TEST_F (PlugLoadSaveTest, RunsUnderItsName)
{
    EXPECT_EQ (processor.loadSaveThread->getThreadName(), "Plug Load-Save Thread");
}

TEST_F (PlugLoadSaveTest, SecondLoadWhileOneRunsIsIgnored)
{
    startHeldLoad();

    processor.loadStateRequest.sendChangeMessage();
    // A request that should be ignored gives no event to wait for, so a fixed time is pumped
    // instead.
    pumpMessages (50);
    EXPECT_TRUE (processor.isBusyLoading());

    processor.releaseRestore();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! processor.isBusyLoading(); }));
    // Pumping on after the load has ended gives a merely postponed second load time to run; a
    // count of 1 then shows that the request was dropped, not queued.
    pumpMessages (50);
    EXPECT_EQ (processor.restores.load(), 1);
}

TEST_F (PlugLoadSaveTest, SaveDuringALoadSavesNothingAndReadsBusyUntilTheLoadEnds)
{
    startHeldLoad();

    processor.savePresetRequest.sendChangeMessage();
    pumpMessages (50);
    EXPECT_TRUE (processor.isBusySaving());
    EXPECT_TRUE (processor.isBusyLoading());
    // The request alone makes isBusySaving true, while this flag shows that no save has begun.
    EXPECT_FALSE (processor.isSavingPreset.load());

    processor.releaseRestore();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! processor.isBusyLoading() && ! processor.isBusySaving(); }));
    EXPECT_FALSE (userPresetsFolder.getChildFile ("Reverb").exists());
}

TEST_F (PlugLoadSaveTest, SaveJobWritesThePresetAndClearsDirty)
{
    processor.presetInfo.setProperty ("name", "Warm", nullptr);
    processor.setDirty (true);

    processor.savePresetRequest.sendChangeMessage();
    // The cleared dirty flag serves as the signal that the job has finished, so the file is looked
    // for only after it.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! (bool) processor.presetInfo["dirty"]; }));

    EXPECT_FALSE (processor.isBusySaving());
    EXPECT_TRUE (userPresetsFolder.getChildFile ("Reverb/User/Warm.fx").existsAsFile());
    EXPECT_EQ (processor.presetInfo["product_name"].toString(), "Reverb");
    EXPECT_EQ (processor.presetInfo["product_version"].toString(), "8.09");
}

TEST_F (PlugLoadSaveTest, DestroyingDuringAHeldLoadEndsTheThread)
{
    auto doomed = std::make_unique<PresetTestProcessor>();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! doomed->loadSaveThread->isThreadRunning(); }));

    const auto block = doomed->state();
    doomed->holdNextRestores();
    doomed->setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return doomed->isRestoreHeld(); }));

    // The restore is never released here, so the destructor itself has to get the thread out of
    // it; a destructor that waited for the load would hang the test.
    doomed.reset();
    pumpMessages (20);
}

TEST_F (PlugLoadSaveTest, PreparationWaitsForAStuckLoadTwoSecondsAndSaysSo)
{
    const auto block = processor.state();
    processor.holdNextRestores();
    processor.setStateInformation (block.getData(), (int) block.getSize());

    const CapturingLogger log;
    const auto start = juce::Time::getHighResolutionTicks();
    processor.prepareToPlay (48000.0, 512);
    const auto waited = secondsSince (start);

    // The bounds leave slack around the two-second limit, and the restore still being held shows
    // that preparation gave up waiting instead of seeing the load end.
    EXPECT_GE (waited, 1.9);
    EXPECT_LT (waited, 3.0);
    EXPECT_TRUE (processor.isRestoreHeld());
    EXPECT_TRUE (log.get().contains ("still loading")) << log.get();
}

TEST_F (PlugLoadSaveTest, OnlyNonRealtimeBlocksWaitForALoad)
{
    constexpr double releaseAfter = 0.1, atOnce = 0.05;
    processor.setPlayHead (&processor.shared->playHead);
    // Preparing comes before the held load, since prepareToPlay would otherwise spend its
    // two-second wait on it.
    processor.prepareToPlay (48000.0, 512);
    startHeldLoad();

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();

    // A realtime block gives silence at once while the load goes on.
    auto start = juce::Time::getHighResolutionTicks();
    processor.processBlock (buffer, midi);
    EXPECT_LT (secondsSince (start), atOnce);
    EXPECT_EQ (processor.blocks.load(), 0);

    // An offline block waits for the load and then runs.
    processor.setNonRealtime (true);
    // processBlock blocks this thread, so the release has to come from another one, about 100 ms
    // later.
    std::thread release ([this] { juce::Thread::sleep ((int) (releaseAfter * 1000)); processor.releaseRestore(); });
    start = juce::Time::getHighResolutionTicks();
    processor.processBlock (buffer, midi);
    const auto waited = secondsSince (start);
    release.join();

    // The other thread may begin its sleep before the start time is read, so slightly less than
    // 0.1 s can be measured; 0.09 s is accepted.
    EXPECT_GE (waited, releaseAfter * 0.9);
    EXPECT_LT (waited, 2.0);
    EXPECT_EQ (processor.blocks.load(), 1);
}
