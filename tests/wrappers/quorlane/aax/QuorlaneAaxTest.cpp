#include "deck/QL_Varazoviva_AP.h"
#include "platform/aax/AaxEffectParameters.h"
#include "platform/aax/AaxHostParameters.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/aax/StereoBlock.h"
#include "wrappers/aax/AaxModule.h"
#include "wrappers/aax/TestAaxHost.h"

#include <gtest/gtest.h>

namespace
{
    constexpr std::uint32_t stateChunk = 0x6a756365;      // 'juce'

    std::vector<AaxStemFormat> allStemFormats()
    {
        std::vector<AaxStemFormat> formats;

        for (int i = 1; i < AaxStemFormats::count; ++i)
            formats.push_back (static_cast<AaxStemFormat> (i));

        return formats;
    }

    /** The shipped AAX module registered with a host supporting every stem format. */
    class QuorlaneAaxTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (module.handle, nullptr) << dlerror();
            host.collection.reset (new AaxRecordingCollection (allStemFormats()));
            AcfUnknown* definition = nullptr;
            ASSERT_EQ (module.registerPlugin (&host, &definition), AaxResults::success);
            definition->release();
            ASSERT_EQ (host.collection->getEffects().size(), 1u);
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
                EXPECT_EQ (instance->initialise (48000.0, AaxStemFormat::stereo, AaxStemFormat::stereo), AaxResults::success);

            return instance;
        }

        static juce::MemoryBlock saveState (AaxEffectParameters& instance)
        {
            std::uint32_t size = 0;
            EXPECT_EQ (instance.getChunkSize (stateChunk, &size), AaxResults::success);
            juce::MemoryBlock bytes (size);
            AaxChunk chunk;
            chunk.size = size;
            chunk.data = bytes.getData();
            EXPECT_EQ (instance.getChunk (stateChunk, &chunk), AaxResults::success);
            return bytes;
        }

        static AcfResult restoreState (AaxEffectParameters& instance, juce::MemoryBlock bytes)
        {
            AaxChunk chunk;
            chunk.type = stateChunk;
            chunk.size = (std::uint32_t) bytes.getSize();
            chunk.data = bytes.getData();
            return instance.setChunk (stateChunk, &chunk);
        }

        const AaxModule& module = AaxModule::get();
        TestAaxHost host;
        AaxEffectFactories factories;
    };
}

TEST_F (QuorlaneAaxTest, DescribesOneStereoEffectUnderTheProductsIdentity)
{
    const auto& collection = *host.collection;
    EXPECT_EQ (collection.getManufacturerName(), "Velmora Software");
    EXPECT_EQ (collection.getPackageNames(), (std::vector<std::string> { "VL Quorlane", "VL Quorlane" }));
    EXPECT_EQ (collection.getPackageVersion(), 0x80009u);

    const auto& [effectId, effect] = collection.getEffects().front();
    EXPECT_EQ (effectId, "com.VelmoraSoftware.Quorlane");
    EXPECT_EQ (effect->getNames(), (std::vector<std::string> { "VL Quorlane", "Quorlane" }));
    EXPECT_EQ (effect->getCategories(), 0x2C00u);

    ASSERT_EQ (effect->getComponents().size(), 1u);
    const auto& component = effect->getComponents().front();
    const auto& c = component.description;
    EXPECT_EQ (c.inputStem, AaxStemFormat::stereo);
    EXPECT_EQ (c.outputStem, AaxStemFormat::stereo);
    EXPECT_EQ (c.manufacturerId, 0x566C6D72u);     // 'Vlmr'
    EXPECT_EQ (c.productId, 0x51726C6Eu);          // 'Qrln'

    QL_Varazoviva_AP reference;
    const auto stereo = juce::AudioChannelSet::stereo();
    EXPECT_EQ (c.pluginIdNative, reference.getAAXPluginIDForMainBusConfig (stereo, stereo, false));
    EXPECT_EQ (c.pluginIdAudioSuite, reference.getAAXPluginIDForMainBusConfig (stereo, stereo, true));
    EXPECT_EQ (component.midiInputName, "VL Quorlane");
    EXPECT_EQ (c.midiInputChannelMask, 0xFFFFu);
    EXPECT_EQ (component.midiOutputName, "VL Quorlane Out");
    EXPECT_EQ (c.midiOutputChannelMask, 0xFFFFu);
}

TEST_F (QuorlaneAaxTest, InstanceShowsMasterBypassFirstAndRefusesMono)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_GT (instance->getNumParameters(), 1);
    EXPECT_STREQ (instance->getParameterId (0), AaxHostParameters::bypassId);
    EXPECT_STREQ (instance->getParameterName (AaxHostParameters::bypassId), "Master Bypass");

    double bypass = 1.0;
    ASSERT_EQ (instance->getParameterValue (AaxHostParameters::bypassId, &bypass), AaxResults::success);
    EXPECT_EQ (bypass, 0.0);

    AcfPtr<AaxEffectParameters> mono (factories.createEffectParameters());
    ASSERT_NE (mono, nullptr);
    EXPECT_EQ (mono->initialise (48000.0, AaxStemFormat::mono, AaxStemFormat::mono), AaxResults::unimplemented);
}

TEST_F (QuorlaneAaxTest, RendersFiniteOutputAndBypassPassesTheInput)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);

    for (const auto size : { 1, 64, 512, 1544, 4096 })
    {
        StereoBlock block (size);
        ASSERT_EQ (instance->render (block.context()), AaxResults::success);

        for (const auto& channel : block.outputs)
            for (const auto sample : channel)
                ASSERT_TRUE (std::isfinite (sample)) << "block " << size;
    }

    ASSERT_EQ (instance->setParameterValue (AaxHostParameters::bypassId, 1.0), AaxResults::success);
    StereoBlock bypassed (512);
    ASSERT_EQ (instance->render (bypassed.context()), AaxResults::success);
    EXPECT_EQ (bypassed.outputs, bypassed.inputs);
}

TEST_F (QuorlaneAaxTest, SteadyRendersAllocateNothing)
{
    // The test program exports its counting allocator, so the module's allocations count too.
    constexpr int settlingBlocks = 50, countedBlocks = 200;

    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    pumpMessages (200);

    StereoBlock block (512);
    const auto& context = block.context();

    const auto renderBlocks = [&] (int numBlocks)
    {
        for (int i = 0; i < numBlocks; ++i)
        {
            block.sentPackets.clear();
            instance->render (context);
        }
    };

    for (const auto bypass : { 0.0, 1.0 })
    {
        ASSERT_EQ (instance->setParameterValue (AaxHostParameters::bypassId, bypass), AaxResults::success);
        renderBlocks (settlingBlocks);
        const AllocationCounter counter;
        renderBlocks (countedBlocks);
        EXPECT_EQ (counter.getCount(), 0u) << "bypass " << bypass;
    }
}

TEST_F (QuorlaneAaxTest, StateChunkMovesToAFreshInstanceUnchanged)
{
    auto first = newInstance();
    ASSERT_NE (first, nullptr);
    const auto state = saveState (*first);
    ASSERT_GT (state.getSize(), 0u);

    auto second = newInstance();
    ASSERT_NE (second, nullptr);
    ASSERT_EQ (restoreState (*second, state), AaxResults::success);
    pumpMessages (200);
    EXPECT_EQ (saveState (*second), state);
}
