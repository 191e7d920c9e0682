#include "wrappers/testplugin/TestGainProcessor.h"
#include "wrappers/vst3/raw/Vst3InstancePair.h"
#include "wrappers/vst3/raw/Vst3RawTest.h"

using namespace Steinberg;

namespace
{
    /** The test plug-in's state tells how many shut-down singletons its module has made. */
    class TestPluginShutDownTest  : public Vst3RawTest
    {
    protected:
        int singletonsMadeWithAView()
        {
            Vst3InstancePair instance (*factory.get(), componentClass.cid, controllerClass.cid);
            EXPECT_TRUE (instance.openView());

            IPtr<MemoryStream> stream (owned (new MemoryStream()));
            EXPECT_EQ (instance.component->getState (stream), kResultOk);
            return TestGainProcessor::singletonsMadeInState (stream->getData(), (size_t) stream->getSize());
        }
    };
}

TEST_P (TestPluginShutDownTest, ClosingTheLastInstanceAndViewDeletesTheShutDownSingletons)
{
    const auto first = singletonsMadeWithAView();
    ASSERT_GT (first, 0);

    // The framework's shut-down deleted the first one, so the next editor makes it afresh.
    EXPECT_EQ (singletonsMadeWithAView(), first + 1);
}

INSTANTIATE_TEST_SUITE_P (QUORLANE_RAW_VST3_SUITE, TestPluginShutDownTest, testing::Values (Vst3ModulePath { QUORLANE_RAW_VST3_MODULE }), Vst3RawTest::nameOfModule);
