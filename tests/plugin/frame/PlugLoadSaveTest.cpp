#include "app/shell/ProgramConstants.h"
#include "plugin/frame/PlugLoadSave.h"
#include "support/presets/PresetTestProcessor.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    /** A processor whose state restore is held open, so that requests meet a running load. */
    class PlugLoadSaveTest  : public ::testing::Test
    {
    protected:
        void startHeldLoad()
        {
            // A load requested while another job runs is ignored, so the thread must be idle first.
            ASSERT_TRUE (pumpMessagesUntil ([this] { return ! processor.loadSaveThread->isThreadRunning(); }));

            processor.presetInfo.setProperty ("name", "Warm", nullptr);
            const auto block = processor.state();
            processor.holdNextRestores();
            processor.setStateInformation (block.getData(), (int) block.getSize());
            ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.isRestoreHeld(); }));
        }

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
    pumpMessages (50);
    EXPECT_TRUE (processor.isBusyLoading());

    processor.releaseRestore();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! processor.isBusyLoading(); }));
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

    doomed.reset();
    pumpMessages (20);
}
