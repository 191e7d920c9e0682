#include "support/SilentServer.h"
#include "support/ThreadCallCounter.h"
#include "wrappers/vst3/raw/Vst3InstancePair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <iostream>

namespace
{
    // The last instance's release, the framework's shut-down included, may take this long; a
    // sanitizer's build runs everything several times slower (a connection waited for would
    // still take seconds).
    constexpr double releaseWithinMs = QUORLANE_SANITIZER_BUILD ? 600.0 : 200.0;

    // The requests made at load are under way by then.
    constexpr int requestsUnderWayAfterMs = 1000;

    // Longer than every connection time-out of the plug-in's requests (a media download's 10 s),
    // so that a connection left behind would have come back by then.
    constexpr int pastEveryTimeoutMs = 11000;

    double now()    { return juce::Time::getMillisecondCounterHiRes(); }

    /** Sends every web connection of the process through a proxy on the loopback interface, as
        libcurl reads it from the environment: the plug-in's built-in service address stays as
        it is, and nothing leaves this machine.
    */
    class ProxiedThrough
    {
    public:
        explicit ProxiedThrough (const juce::String& proxy)
        {
            for (const auto* name : { "http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
                setenv (name, proxy.toRawUTF8(), 1);

            for (const auto* name : { "no_proxy", "NO_PROXY" })
                unsetenv (name);
        }

        ~ProxiedThrough()
        {
            for (const auto* name : { "http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
                unsetenv (name);
        }
    };

    int threadCount()
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    bool isMapped (const char* path)
    {
        return juce::File ("/proc/self/maps").loadFileAsString().contains (juce::File (path).getFileName());
    }

    /** The module loaded as a host loads it, and unloaded as a host unloads it. */
    class LoadedModule
    {
    public:
        explicit LoadedModule (const char* path) : handle (dlopen (path, RTLD_NOW | RTLD_LOCAL))
        {
            if (auto* entry = reinterpret_cast<bool (*) (void*)> (symbol ("ModuleEntry")))
                entry (handle);
        }

        ~LoadedModule()     { unload(); }

        void unload()
        {
            if (handle == nullptr)
                return;

            if (auto* exit = reinterpret_cast<bool (*)()> (symbol ("ModuleExit")))
                exit();

            dlclose (handle);
            handle = nullptr;
        }

        Steinberg::IPluginFactory* factory() const
        {
            auto* get = reinterpret_cast<Steinberg::IPluginFactory* (PLUGIN_API*)()> (symbol ("GetPluginFactory"));
            return get != nullptr ? get() : nullptr;
        }

        void* handle;

    private:
        void* symbol (const char* name) const   { return handle != nullptr ? dlsym (handle, name) : nullptr; }
    };
}

// A host removes the plug-in's last instance 1 s after creating it, while its load-time requests
// wait for a service that never answers, and unloads the module. The release returns within the
// bound, every connection is closed, and nothing of the module runs on afterwards: the process
// outlives every time-out with its threads as before. Twice, as a host that loads it again.
TEST (ModuleUnload, ReleasingTheLastInstanceDuringRequestsEndsEveryConnectionAndThread)
{
    const SilentServer silent;
    const ProxiedThrough proxy (silent.getAddress());
    const auto threadsBefore = threadCount();

    for (int round = 1; round <= 2; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const auto connectionsBefore = silent.getConnectionsTaken();
        LoadedModule module (QUORLANE_UNLOAD_VST3_MODULE);
        ASSERT_NE (module.handle, nullptr) << dlerror();

        double releaseMs = 0.0;
        {
            Vst3Ref<Steinberg::IPluginFactory> factory (module.factory());
            ASSERT_NE (factory.get(), nullptr);
            Steinberg::PClassInfo componentClass, controllerClass;
            ASSERT_EQ (factory->getClassInfo (0, &componentClass), Steinberg::kResultOk);
            ASSERT_EQ (factory->getClassInfo (1, &controllerClass), Steinberg::kResultOk);

            Vst3InstancePair instance (*factory.get(), componentClass.cid, controllerClass.cid);
            ASSERT_TRUE (instance.isConnected());
            EXPECT_TRUE (instance.processBlocks (10));
            juce::Thread::sleep (requestsUnderWayAfterMs);
            EXPECT_GT (silent.getConnectionsTaken(), connectionsBefore);

            const auto releasedAt = now();
            instance.release (true);
            releaseMs = now() - releasedAt;
        }

        module.unload();
        std::cout << "Round " << round << ": " << silent.getConnectionsTaken() - connectionsBefore
                  << " connections at load; the last instance's release took " << releaseMs << " ms; module "
                  << (isMapped (QUORLANE_UNLOAD_VST3_MODULE) ? "still mapped" : "unmapped") << "\n";
        EXPECT_LT (releaseMs, releaseWithinMs);
        EXPECT_TRUE (silent.waitUntilAllClosed ((int) releaseWithinMs));
    }

    juce::Thread::sleep (pastEveryTimeoutMs);
    EXPECT_EQ (threadCount(), threadsBefore);
    std::cout << "The service was asked:\n" << silent.getReceivedText() << "\n";
}
