#include "platform/aax/AaxEffectGui.h"
#include "platform/aax/AaxEffectParameters.h"
#include "wrappers/aax/AaxModule.h"
#include "wrappers/aax/TestAaxHost.h"
#include "support/aax/StereoBlock.h"
#include "wrappers/testplugin/TestGainProcessor.h"

#include <gtest/gtest.h>

namespace
{
    constexpr std::uint32_t controlsChunk = 0x656c636b;   // 'elck'
    constexpr std::uint32_t stateChunk = 0x6a756365;      // 'juce'

    /** Registers the module with a host supporting every stem format and makes instances and
        views through the factories it registered, as a host does after its scan.
    */
    class AaxModuleInstanceTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (module.handle, nullptr) << dlerror();

            std::vector<AaxStemFormat> formats;

            for (int i = 1; i < AaxStemFormats::count; ++i)
                formats.push_back (static_cast<AaxStemFormat> (i));

            host.collection.reset (new AaxRecordingCollection (formats));
            AcfUnknown* definition = nullptr;
            ASSERT_EQ (module.registerPlugin (&host, &definition), AaxResults::success);
            definition->release();
            factories = host.collection->getEffects().front().second->getFactories();
        }

        void TearDown() override
        {
            EXPECT_EQ (module.canUnloadNow(), 0);
        }

        AcfPtr<AaxEffectParameters> newInstance()
        {
            AcfPtr<AaxEffectParameters> instance (factories.createEffectParameters());
            EXPECT_NE (instance, nullptr);

            if (instance != nullptr)
                EXPECT_EQ (instance->initialise (44100.0, AaxStemFormat::stereo, AaxStemFormat::stereo), AaxResults::success);

            return instance;
        }

        static juce::MemoryBlock saveChunk (AaxEffectParameters& instance, std::uint32_t chunkId)
        {
            std::uint32_t size = 0;
            EXPECT_EQ (instance.getChunkSize (chunkId, &size), AaxResults::success);
            juce::MemoryBlock bytes (size);
            AaxChunk chunk;
            chunk.size = size;
            chunk.data = bytes.getData();
            EXPECT_EQ (instance.getChunk (chunkId, &chunk), AaxResults::success);
            return bytes;
        }

        static AcfResult restoreChunk (AaxEffectParameters& instance, std::uint32_t chunkId, juce::MemoryBlock bytes)
        {
            AaxChunk chunk;
            chunk.type = chunkId;
            chunk.size = (std::uint32_t) bytes.getSize();
            chunk.data = bytes.getData();
            return instance.setChunk (chunkId, &chunk);
        }

        const AaxModule& module = AaxModule::get();
        TestAaxHost host;
        AaxEffectFactories factories;
    };
}

TEST_F (AaxModuleInstanceTest, InstanceRendersItsProcessorCreatedForAax)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_GT (module.canUnloadNow(), 0);

    const auto state = saveChunk (*instance, stateChunk);
    EXPECT_EQ (TestGainProcessor::wrapperTypeOfState (state.getData(), state.getSize()),
               (int) juce::AudioProcessor::wrapperType_AAX);

    StereoBlock block (1544);
    block.midiIn.push_back ({ 7, 3, { 0xb0, 4, 0x3f } });
    ASSERT_EQ (instance->render (block.context()), AaxResults::success);

    for (size_t i = 0; i < 1544; ++i)
        ASSERT_EQ (block.outputs[1][i], block.inputs[1][i] * TestGainProcessor::defaultGain);

    ASSERT_EQ (block.sentPackets.size(), 1u);
    EXPECT_EQ (block.sentPackets[0].timestamp, 7u);
    EXPECT_EQ (block.sentPackets[0].data[2], 0x3f);

    ASSERT_EQ (instance->setParameterValue ("MasterBypassID", 1.0), AaxResults::success);
    StereoBlock bypassed (64);
    instance->render (bypassed.context());
    EXPECT_EQ (bypassed.outputs, bypassed.inputs);
}

TEST_F (AaxModuleInstanceTest, ChunksCarryStateAndControlsToAFreshInstance)
{
    auto first = newInstance();
    ASSERT_NE (first, nullptr);
    ASSERT_EQ (first->setParameterValue (TestGainProcessor::gainId, 0.125), AaxResults::success);
    ASSERT_EQ (first->setParameterValue ("MasterBypassID", 1.0), AaxResults::success);

    std::uint32_t chunkId = 0;
    EXPECT_EQ (first->getChunkIdFromIndex (2, &chunkId), AaxResults::invalidChunkIndex);

    const auto state = saveChunk (*first, stateChunk);
    const auto controls = saveChunk (*first, controlsChunk);

    auto second = newInstance();
    ASSERT_NE (second, nullptr);
    ASSERT_EQ (restoreChunk (*second, stateChunk, state), AaxResults::success);
    EXPECT_EQ (saveChunk (*second, stateChunk), state);

    double gain = 0.0, bypass = 0.0;
    ASSERT_EQ (second->getParameterValue (TestGainProcessor::gainId, &gain), AaxResults::success);
    EXPECT_DOUBLE_EQ (gain, 0.125);
    ASSERT_EQ (second->getParameterValue ("MasterBypassID", &bypass), AaxResults::success);
    EXPECT_EQ (bypass, 0.0);    // the state chunk leaves the host's bypass alone

    ASSERT_EQ (restoreChunk (*second, controlsChunk, controls), AaxResults::success);
    ASSERT_EQ (second->getParameterValue ("MasterBypassID", &bypass), AaxResults::success);
    EXPECT_EQ (bypass, 1.0);
    EXPECT_EQ (saveChunk (*second, controlsChunk), controls);
}

TEST_F (AaxModuleInstanceTest, MonoTrackFailsInitialisation)
{
    AcfPtr<AaxEffectParameters> instance (factories.createEffectParameters());
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->initialise (48000.0, AaxStemFormat::mono, AaxStemFormat::mono), AaxResults::unimplemented);
    EXPECT_EQ (instance->getNumParameters(), 0);
}

TEST_F (AaxModuleInstanceTest, ViewShowsTheEditorWhileOpen)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (factories.createEffectGui (nullptr), nullptr);

    AcfPtr<AaxEffectGui> view (factories.createEffectGui (instance.get()));
    ASSERT_NE (view, nullptr);

    std::int32_t width = 0, height = 0;
    EXPECT_EQ (view->getViewSize (&width, &height), AaxResults::nullObject);
    ASSERT_EQ (view->openView (nullptr), AaxResults::success);
    ASSERT_EQ (view->getViewSize (&width, &height), AaxResults::success);
    EXPECT_GT (width, 0);
    EXPECT_GT (height, 0);

    ASSERT_EQ (view->closeView(), AaxResults::success);
    EXPECT_EQ (view->getViewSize (&width, &height), AaxResults::nullObject);

    // The instance goes first; the view still holds it until it is released itself.
    instance.reset();
    EXPECT_GT (module.canUnloadNow(), 0);
}

TEST_F (AaxModuleInstanceTest, ClosingTheLastInstanceAndViewDeletesTheShutDownSingletons)
{
    const auto singletonsMadeWithAView = [this]
    {
        auto instance = newInstance();
        AcfPtr<AaxEffectGui> view (factories.createEffectGui (instance.get()));
        EXPECT_EQ (view->openView (nullptr), AaxResults::success);
        const auto state = saveChunk (*instance, stateChunk);
        view->closeView();
        return TestGainProcessor::singletonsMadeInState (state.getData(), state.getSize());
    };

    const auto first = singletonsMadeWithAView();
    ASSERT_GT (first, 0);
    EXPECT_EQ (module.canUnloadNow(), 0);

    // The framework's shut-down deleted the first one, so the next editor makes it afresh.
    EXPECT_EQ (singletonsMadeWithAView(), first + 1);
}
