/*
 * Exercises the AAX module as a host would, first checking what it registered and then running
 * instances made from its registered factories. The base fixture registers the module anew for
 * each test, so every test creates its own instances and shares none with the others. The instance
 * tests cover parameters, refused stem formats, rendering, allocations and state transfer.
 */
#include "deck/QL_Varazoviva_AP.h"
#include "platform/aax/AaxEffectParameters.h"
#include "platform/aax/AaxHostParameters.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "support/aax/StereoBlock.h"
#include "wrappers/aax/AaxProductRegistration.h"
#include "wrappers/aax/AaxRegisteredModuleTest.h"

#include <gtest/gtest.h>

namespace
{
    /** The shipped AAX module registered with a host supporting every stem format. */
    class QuorlaneAaxTest  : public AaxRegisteredModuleTest
    {
    protected:
        // The qualified call is required: this overload hides the base's one, so an unqualified
        // call with a rate would not compile.
        AcfPtr<AaxEffectParameters> newInstance()     { return AaxRegisteredModuleTest::newInstance (48000.0); }
    };
}

TEST_F (QuorlaneAaxTest, DescribesOneStereoEffectUnderTheProductsIdentity)
{
    QL_Varazoviva_AP reference;
    expectProductRegistration (*host.collection, "Quorlane", reference);
}

TEST_F (QuorlaneAaxTest, InstanceShowsMasterBypassFirstAndRefusesMono)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    ASSERT_GT (instance->getNumParameters(), 1);
    EXPECT_STREQ (instance->getParameterId (0), AaxHostParameters::bypassId);
    EXPECT_STREQ (instance->getParameterName (AaxHostParameters::bypassId), "Master Bypass");

    // Starts at 1.0 so that a call reporting success without writing the value fails the check
    // below.
    double bypass = 1.0;
    ASSERT_EQ (instance->getParameterValue (AaxHostParameters::bypassId, &bypass), AaxResults::success);
    EXPECT_EQ (bypass, 0.0);

    // Comes straight from the factory because newInstance() would already have initialised it for
    // stereo.
    AcfPtr<AaxEffectParameters> mono (factories.createEffectParameters());
    ASSERT_NE (mono, nullptr);
    EXPECT_EQ (mono->initialise (48000.0, AaxStemFormat::mono, AaxStemFormat::mono), AaxResults::unimplemented);
}

TEST_F (QuorlaneAaxTest, RendersFiniteOutputAndBypassPassesTheInput)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);

    // One instance renders all five sizes in turn, so each block also tests the change from the
    // size before.
    for (const auto size : { 1, 64, 512, 1544, 4096 })
    {
        StereoBlock block (size);
        ASSERT_EQ (instance->render (block.context()), AaxResults::success);

        for (const auto& channel : block.outputs)
            for (const auto sample : channel)
                ASSERT_TRUE (std::isfinite (sample)) << "block " << size;
    }

    // Bypass must hold from the very next block, and exactly: a fade or a rounding difference
    // would fail the comparison.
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
            // Packets left in place would pile up over the 250 blocks of each pass, and the list's
            // own growth could be counted as an allocation.
            block.sentPackets.clear();
            instance->render (context);
        }
    };

    for (const auto bypass : { 0.0, 1.0 })
    {
        ASSERT_EQ (instance->setParameterValue (AaxHostParameters::bypassId, bypass), AaxResults::success);
        // One-off allocations after the bypass change fall in these 50 blocks, before the counter
        // exists.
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
    const auto state = AaxChunkTransfer::save (*first, stateChunk);
    ASSERT_GT (state.getSize(), 0u);

    auto second = newInstance();
    ASSERT_NE (second, nullptr);
    ASSERT_EQ (AaxChunkTransfer::restore (*second, stateChunk, state), AaxResults::success);
    // Lets message-thread work left by the restore run first, so the comparison sees the settled
    // state.
    pumpMessages (200);
    EXPECT_EQ (AaxChunkTransfer::save (*second, stateChunk), state);
}
