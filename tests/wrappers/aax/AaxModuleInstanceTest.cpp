/*
 * Runs instances and views made by the loaded module through the calls a host would make:
 * rendering, parameters, state chunks and opening an editor. Objects come from the registered
 * factories and are held by reference-counting pointers, so the end of a scope releases them. The
 * module's unload answer is above zero while such objects live and zero once the last is gone.
 * State saved as a chunk also serves to look inside the processor, which the tests cannot reach
 * directly.
 */
#include "platform/aax/AaxEffectGui.h"
#include "support/aax/StereoBlock.h"
#include "wrappers/aax/AaxRegisteredModuleTest.h"
#include "wrappers/testplugin/TestGainProcessor.h"

#include <gtest/gtest.h>

namespace
{
    class AaxModuleInstanceTest  : public AaxRegisteredModuleTest
    {
    protected:
        // This name hides the base class's function, so the call has to be qualified to reach the
        // version that takes a sample rate.
        AcfPtr<AaxEffectParameters> newInstance()     { return AaxRegisteredModuleTest::newInstance (44100.0); }
    };
}

TEST_F (AaxModuleInstanceTest, InstanceRendersItsProcessorCreatedForAax)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_GT (module.canUnloadNow(), 0);

    const auto state = AaxChunkTransfer::save (*instance, stateChunk);
    // The processor writes the wrapper type it was created under into its state, which is how it
    // can be read from outside the module.
    EXPECT_EQ (TestGainProcessor::wrapperTypeOfState (state.getData(), state.getSize()),
               (int) juce::AudioProcessor::wrapperType_AAX);

    StereoBlock block (1544);
    // A three-byte controller message at time 7; the checks below expect it to come out once, with
    // the same time and last byte.
    block.midiIn.push_back ({ 7, 3, { 0xb0, 4, 0x3f } });
    ASSERT_EQ (instance->render (block.context()), AaxResults::success);

    for (size_t i = 0; i < 1544; ++i)
        ASSERT_EQ (block.outputs[1][i], block.inputs[1][i] * TestGainProcessor::defaultGain);

    ASSERT_EQ (block.sentPackets.size(), 1u);
    EXPECT_EQ (block.sentPackets[0].timestamp, 7u);
    EXPECT_EQ (block.sentPackets[0].data[2], 0x3f);

    // From here on the output must equal the input, where the block before had the gain applied.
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
    // Indices start at zero, so with the state and controls chunks index 2 is the first invalid
    // one.
    EXPECT_EQ (first->getChunkIdFromIndex (2, &chunkId), AaxResults::invalidChunkIndex);

    const auto state = AaxChunkTransfer::save (*first, stateChunk);
    const auto controls = AaxChunkTransfer::save (*first, controlsChunk);

    auto second = newInstance();
    ASSERT_NE (second, nullptr);
    // The state goes in alone first, so that the gain can be credited to it and the bypass, still
    // 0, to the controls chunk restored further down.
    ASSERT_EQ (AaxChunkTransfer::restore (*second, stateChunk, state), AaxResults::success);
    // Saving again must give the same bytes, which shows that restoring lost and added nothing.
    EXPECT_EQ (AaxChunkTransfer::save (*second, stateChunk), state);

    double gain = 0.0, bypass = 0.0;
    ASSERT_EQ (second->getParameterValue (TestGainProcessor::gainId, &gain), AaxResults::success);
    EXPECT_DOUBLE_EQ (gain, 0.125);
    ASSERT_EQ (second->getParameterValue ("MasterBypassID", &bypass), AaxResults::success);
    EXPECT_EQ (bypass, 0.0);    // the state chunk leaves the host's bypass alone

    ASSERT_EQ (AaxChunkTransfer::restore (*second, controlsChunk, controls), AaxResults::success);
    ASSERT_EQ (second->getParameterValue ("MasterBypassID", &bypass), AaxResults::success);
    EXPECT_EQ (bypass, 1.0);
    EXPECT_EQ (AaxChunkTransfer::save (*second, controlsChunk), controls);
}

TEST_F (AaxModuleInstanceTest, MonoTrackFailsInitialisation)
{
    // Created straight from the factory because the test has to make the initialise() call itself
    // and see it refused.
    AcfPtr<AaxEffectParameters> instance (factories.createEffectParameters());
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->initialise (48000.0, AaxStemFormat::mono, AaxStemFormat::mono), AaxResults::unimplemented);
    // A refused instance still answers calls but offers no parameters.
    EXPECT_EQ (instance->getNumParameters(), 0);
}

TEST_F (AaxModuleInstanceTest, ViewShowsTheEditorWhileOpen)
{
    auto instance = newInstance();
    ASSERT_NE (instance, nullptr);
    // A view cannot exist without an instance, so the factory returns null instead of an empty
    // view.
    EXPECT_EQ (factories.createEffectGui (nullptr), nullptr);

    AcfPtr<AaxEffectGui> view (factories.createEffectGui (instance.get()));
    ASSERT_NE (view, nullptr);

    std::int32_t width = 0, height = 0;
    // The size belongs to the open editor: asking before openView() or after closeView() gives the
    // null-object result.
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
    // Each call makes and releases a full set of objects. The state is saved while the view is
    // open, so the count in it includes what the editor made.
    const auto singletonsMadeWithAView = [this]
    {
        auto instance = newInstance();
        AcfPtr<AaxEffectGui> view (factories.createEffectGui (instance.get()));
        EXPECT_EQ (view->openView (nullptr), AaxResults::success);
        const auto state = AaxChunkTransfer::save (*instance, stateChunk);
        view->closeView();
        return TestGainProcessor::singletonsMadeInState (state.getData(), state.getSize());
    };

    const auto first = singletonsMadeWithAView();
    // The module stays loaded for the whole test program, so earlier tests may have raised the
    // count already. Only the step matters: if the first call gives 3, the second must give 4.
    ASSERT_GT (first, 0);
    EXPECT_EQ (module.canUnloadNow(), 0);

    // The framework's shut-down deleted the first one, so the next editor makes it afresh.
    EXPECT_EQ (singletonsMadeWithAView(), first + 1);
}
