#include "appdata/MySharedData.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // A VST3 host on Linux makes its first processor on its own thread, which makes the shared
    // device manager, while the message thread hears that the plug-in list changed.
    TEST (SharedDataThreads, TheDeviceManagerMadeOnAHostThreadMeetsAPluginListChange)
    {
        const TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        std::atomic<bool> done { false };

        std::thread host ([&]
        {
            shared->getAudioDeviceManager();
            done = true;
        });

        int changes = 0;

        do
        {
            shared->knownPluginList.sendSynchronousChangeMessage();
            ++changes;
        }
        while (! done.load());

        host.join();
        EXPECT_GT (changes, 0);
    }
}
