#include "standalone/StandaloneAudioHost.h"
#include "deck/QL_Varazoviva_AP.h"
#include "support/FakeAudioDeviceType.h"
#include "support/MessagePump.h"
#include "support/SilentTestProcessor.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    /** Records the rate and block size of every preparation. */
    struct PreparingProcessor  : public SilentTestProcessor
    {
        void prepareToPlay (double rate, int blockSize) override    { prepared.push_back ({ rate, blockSize }); }

        std::vector<std::pair<double, int>> prepared;
    };

    class StandaloneHost  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            auto& manager = shared->getAudioDeviceManager();
            manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType>());
            manager.setCurrentAudioDeviceType ("Fake", true);
        }

        void startWith (StandaloneAudioHost::ProcessorFactory factory)
        {
            host = std::make_unique<StandaloneAudioHost> (std::move (factory));
            host->start();
            pumpMessages (50);
        }

        void switchDevice (double rate, int blockSize)
        {
            auto setup = shared->getAudioDeviceManager().getAudioDeviceSetup();
            setup.sampleRate = rate;
            setup.bufferSize = blockSize;
            ASSERT_TRUE (shared->getAudioDeviceManager().setAudioDeviceSetup (setup, true).isEmpty());
            pumpMessages (100);
        }

        FakeAudioDevice* device()
        {
            return dynamic_cast<FakeAudioDevice*> (shared->getAudioDeviceManager().getCurrentAudioDevice());
        }

        TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        std::unique_ptr<StandaloneAudioHost> host;
    };
}

TEST_F (StandaloneHost, EachDeviceChangePreparesTheProcessorAtTheDevicesRate)
{
    PreparingProcessor* processor = nullptr;
    startWith ([&processor] { auto p = std::make_unique<PreparingProcessor>(); processor = p.get(); return p; });
    ASSERT_NE (device(), nullptr);

    struct Case { double rate; int blockSize; double preparedRate; int preparedBlock; };
    const Case cases[] = {
        { 96000.0, 1024, 96000.0, 1024 },
        { 22050.0, 128,  22050.0, 512 },   // the device's own rate; blocks of at least 512
        { 48000.0, 256,  48000.0, 512 },
    };

    for (const auto& c : cases)
    {
        processor->prepared.clear();
        switchDevice (c.rate, c.blockSize);
        ASSERT_FALSE (processor->prepared.empty()) << c.rate;
        EXPECT_EQ (processor->prepared.back(), std::make_pair (c.preparedRate, c.preparedBlock)) << c.rate;
        EXPECT_EQ (shared->deviceSetup.sampleRate, c.rate);
    }

    processor->prepared.clear();
    shared->getAudioDeviceManager().closeAudioDevice();
    pumpMessages (100);
    ASSERT_FALSE (processor->prepared.empty());
    EXPECT_EQ (processor->prepared.back(), std::make_pair (44100.0, 512));
}

TEST_F (StandaloneHost, MidiGivenToThePlayerReachesTheRecentMessagesAfterTheNextBlock)
{
    startWith ([] { return std::make_unique<QL_Varazoviva_AP>(); });
    ASSERT_NE (device(), nullptr);
    device()->renderBlock();

    const auto message = juce::MidiMessage::controllerEvent (3, 21, 99);
    host->getPlayer().handleIncomingMidiMessage (nullptr, message);
    device()->renderBlock();

    const auto& ring = shared->recentMidiMessages;
    const auto newest = ring.getMessage ((ring.getWriteIndex() + RecentMidiRing::size - 1) % RecentMidiRing::size);
    EXPECT_EQ (newest.getRawDataSize(), 3);
    EXPECT_TRUE (newest.isController() && newest.getControllerNumber() == 21 && newest.getControllerValue() == 99);
}

TEST_F (StandaloneHost, StopLeavesTheDeviceManagerWithoutThePlayerAndDeletesTheProcessor)
{
    bool closedWindow = false;
    startWith ([] { return std::make_unique<PreparingProcessor>(); });
    host->closeEditorWindow = [&closedWindow] { closedWindow = true; };
    ASSERT_NE (host->getProcessor(), nullptr);

    host->stop();
    EXPECT_TRUE (closedWindow);
    EXPECT_EQ (host->getProcessor(), nullptr);
    EXPECT_EQ (host->getPlayer().getCurrentProcessor(), nullptr);
    EXPECT_EQ (shared->getAudioDeviceManager().getCurrentAudioDevice(), nullptr);

    // Stopping twice, or a host that never started, does nothing.
    host->stop();
    StandaloneAudioHost neverStarted ([] { return std::make_unique<PreparingProcessor>(); });
    neverStarted.stop();
    EXPECT_FALSE (neverStarted.isStarted());
}

TEST_F (StandaloneHost, TheProcessorIsMadeAsAStandaloneRootProcessor)
{
    startWith ([] { return std::make_unique<QL_Varazoviva_AP>(); });
    auto* processor = dynamic_cast<QL_Varazoviva_AP*> (host->getProcessor());
    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_TRUE (processor->isRootProcessor);
    EXPECT_EQ (processor->getPlayHead(), &shared->playHead);
}
