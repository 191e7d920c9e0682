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

namespace
{
    /** A processor whose whole state is one text, kept in the program's state block. */
    struct KeptProcessor  : public SilentTestProcessor
    {
        void getStateInformation (juce::MemoryBlock& block) override
        {
            juce::XmlElement xml ("STATE");
            xml.setAttribute ("output", output);
            copyXmlToBinary (xml, block);
        }

        void setStateInformation (const void* data, int size) override
        {
            ++restores;

            if (const auto xml = getXmlFromBinary (data, size))
                output = xml->getStringAttribute ("output");
        }

        juce::String output { "Audio" };
        int restores = 0;
    };

    class KeptState  : public StandaloneHost
    {
    protected:
        KeptProcessor& start()
        {
            KeptProcessor* made = nullptr;
            host = std::make_unique<StandaloneAudioHost> ([&made] { auto p = std::make_unique<KeptProcessor>(); made = p.get(); return p; });
            host->start();
            return *made;
        }

        juce::File file() const             { return ProcessorStateFile::defaultFile(); }
        juce::File damagedCopy() const      { return file().getSiblingFile (file().getFileName() + ".damaged"); }
    };
}

TEST_F (KeptState, TheProcessorsStateSurvivesARestartAndIsWrittenAfterAChange)
{
    auto& first = start();
    EXPECT_EQ (first.restores, 0);
    EXPECT_FALSE (file().exists());

    // A change is written within the check interval, with no temporary file left beside it.
    first.output = "Midi";
    pumpMessages (ProcessorStateFile::checkIntervalMs + 500);
    ASSERT_TRUE (file().existsAsFile());
    for (const auto& sibling : file().getParentDirectory().findChildFiles (juce::File::findFiles, false))
        EXPECT_TRUE (sibling == file() || ! sibling.getFileName().contains (file().getFileNameWithoutExtension())) << sibling.getFileName();

    first.output = "Pitch Wheel";
    host->stop();

    auto& second = start();
    EXPECT_EQ (second.restores, 1);
    EXPECT_EQ (second.output, "Pitch Wheel");
    host->stop();
}

TEST_F (KeptState, ADamagedOrNewerFileGivesTheDefaultsAndIsNotOverwrittenUntilAChange)
{
    ASSERT_TRUE (file().getParentDirectory().createDirectory());
    juce::MemoryBlock truncated;
    KeptProcessor().getStateInformation (truncated);
    truncated.setSize (truncated.getSize() / 2);

    juce::MemoryBlock newer;
    juce::XmlElement newerXml ("STATE");
    newerXml.setAttribute ("product_version", 999.0);
    newerXml.setAttribute ("output", "Midi");
    juce::AudioProcessor::copyXmlToBinary (newerXml, newer);

    struct Case { const char* name; juce::MemoryBlock content; bool movedAside; };

    for (const auto& c : { Case { "not a state", juce::MemoryBlock ("garbage\x01\x02", 9), true },
                           Case { "truncated", truncated, true },
                           Case { "newer version", newer, false } })
    {
        ASSERT_TRUE (file().replaceWithData (c.content.getData(), c.content.getSize()));
        damagedCopy().deleteFile();

        auto& processor = start();
        EXPECT_EQ (processor.restores, 0) << c.name;
        EXPECT_EQ (processor.output, "Audio") << c.name;
        EXPECT_EQ (damagedCopy().existsAsFile(), c.movedAside) << c.name;

        // The file as it was stays, wherever it is, until the user changes something.
        const auto kept = c.movedAside ? damagedCopy() : file();
        host->stop();
        juce::MemoryBlock now;
        ASSERT_TRUE (kept.loadFileAsData (now)) << c.name;
        EXPECT_EQ (now, c.content) << c.name;

        auto& again = start();
        again.output = "Midi";
        host->stop();
        auto& restored = start();
        EXPECT_EQ (restored.output, "Midi") << c.name;
        host->stop();
    }
}
