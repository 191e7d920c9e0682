#include "wrappers/vst3/raw/Vst3InstancePair.h"
#include "wrappers/vst3/raw/Vst3RawTest.h"

#include <juce_core/juce_core.h>

namespace
{
    // The framework's timer thread is one of its shut-down objects: the module's first timer
    // starts it, and the framework's shut-down deletes it once the last component and view of
    // the module have gone. The test program itself runs no timers.
    const juce::String timerThreadName ("JUCE Timer");

    constexpr int shutDownWaitMs = 2000;

    int threadsNamed (const juce::String& name)
    {
        int count = 0;

        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == name)
                ++count;

        return count;
    }

    bool timerThreadEnds()
    {
        for (auto waited = 0; waited < shutDownWaitMs; waited += 10)
        {
            if (threadsNamed (timerThreadName) == 0)
                return true;

            juce::Thread::sleep (10);
        }

        return false;
    }

    using QuorlaneModuleShutDownTest = Vst3RawTest;
}

TEST_P (QuorlaneModuleShutDownTest, ClosingTheLastInstanceAndViewDeletesTheShutDownSingletonsAndANewInstanceMakesThemAgain)
{
    ASSERT_EQ (threadsNamed (timerThreadName), 0);

    // Round one ends the component first, so the framework shuts down while the controller
    // still holds the processor; round two ends the controller first.
    for (const bool componentFirst : { true, false })
    {
        Vst3InstancePair instance (*factory.get(), componentClass.cid, controllerClass.cid);
        ASSERT_TRUE (instance.isConnected());
        EXPECT_TRUE (instance.openView());
        EXPECT_TRUE (instance.processBlocks (40));
        EXPECT_EQ (threadsNamed (timerThreadName), 1);

        instance.release (componentFirst);
        EXPECT_TRUE (timerThreadEnds()) << "component first " << componentFirst;
    }
}

INSTANTIATE_TEST_SUITE_P (QUORLANE_RAW_VST3_SUITE, QuorlaneModuleShutDownTest, testing::Values (Vst3ModulePath { QUORLANE_RAW_VST3_MODULE }), Vst3RawTest::nameOfModule);
