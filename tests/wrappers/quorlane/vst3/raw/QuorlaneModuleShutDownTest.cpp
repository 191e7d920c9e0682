#include "wrappers/vst3/raw/Vst3InstancePair.h"
#include "wrappers/vst3/raw/Vst3RawTest.h"

#include <juce_core/juce_core.h>

namespace
{
    // The framework's timer thread is one of its shut-down objects: the module's first timer
    // starts it, and the framework's shut-down deletes it once the module's last component,
    // processor and view have gone. The test program itself runs no timers.
    const juce::String timerThreadName ("JUCE Timer");

    // The timer thread starts once the module's message thread has run; it ends with a shut-down.
    constexpr int settleWaitMs = 2000;

    int threadsNamed (const juce::String& name)
    {
        int count = 0;

        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == name)
                ++count;

        return count;
    }

    /** Waits a while for the number of timer threads to become the given one. */
    bool timerThreadsBecome (int count)
    {
        for (auto waited = 0; waited < settleWaitMs; waited += 10)
        {
            if (threadsNamed (timerThreadName) == count)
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

    // The component ends first in rounds one and two: the framework's component holds its GUI
    // support, its controller only the processor, so the processor outlives the component. Its
    // tear-down must not leave framework objects behind, or the next instance's timers never run.
    // Round three ends the controller first.
    for (const bool componentFirst : { true, true, false, true })
    {
        Vst3InstancePair instance (*factory.get(), componentClass.cid, controllerClass.cid);
        ASSERT_TRUE (instance.isConnected());
        EXPECT_TRUE (instance.openView());
        EXPECT_TRUE (instance.processBlocks (40));
        EXPECT_TRUE (timerThreadsBecome (1)) << "component first " << componentFirst;

        instance.release (componentFirst);
        EXPECT_TRUE (timerThreadsBecome (0)) << "component first " << componentFirst;
    }
}

INSTANTIATE_TEST_SUITE_P (QUORLANE_RAW_VST3_SUITE, QuorlaneModuleShutDownTest, testing::Values (Vst3ModulePath { QUORLANE_RAW_VST3_MODULE }), Vst3RawTest::nameOfModule);
