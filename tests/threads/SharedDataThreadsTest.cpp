#include "appdata/MySharedData.h"
#include "support/StartSignal.h"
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
        StartSignal changing;

        std::thread host ([&]
        {
            changing.await();
            shared->getAudioDeviceManager();
            done = true;
        });

        do
        {
            shared->knownPluginList.sendSynchronousChangeMessage();
            changing.give();
        }
        while (! done.load());

        host.join();
    }
}
