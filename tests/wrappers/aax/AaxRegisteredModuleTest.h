#pragma once

#include "platform/aax/AaxEffectParameters.h"
#include "support/aax/AaxChunkTransfer.h"
#include "wrappers/aax/AaxModule.h"
#include "wrappers/aax/TestAaxHost.h"

#include <gtest/gtest.h>

/** The test program's AAX module registered with a host supporting every stem format; instances
    come from the factories it registered, as a host makes them after its scan.
*/
class AaxRegisteredModuleTest  : public testing::Test
{
protected:
    static constexpr std::uint32_t controlsChunk = 0x656c636b;   // 'elck'
    static constexpr std::uint32_t stateChunk = 0x6a756365;      // 'juce'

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

    /** A new instance, initialised for stereo in and out. */
    AcfPtr<AaxEffectParameters> newInstance (double sampleRate)
    {
        AcfPtr<AaxEffectParameters> instance (factories.createEffectParameters());
        EXPECT_NE (instance, nullptr);

        if (instance != nullptr)
            EXPECT_EQ (instance->initialise (sampleRate, AaxStemFormat::stereo, AaxStemFormat::stereo), AaxResults::success);

        return instance;
    }

    const AaxModule& module = AaxModule::get();
    TestAaxHost host;
    AaxEffectFactories factories;
};
