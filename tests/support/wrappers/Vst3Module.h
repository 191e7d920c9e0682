#pragma once

#include "support/LoopbackOnlyNetwork.h"
#include "wrappers/vst3/Vst3SdkHeaders.h"

#include <dlfcn.h>
#include <map>
#include <memory>
#include <string>

/** A VST3 module loaded and entered once for the test program, as a host without the framework
    loads it: dlopen, ModuleEntry, then GetPluginFactory on demand.
*/
class Vst3Module
{
public:
    /** The module at a path, loaded on the first call. */
    static Vst3Module& load (const std::string& path)
    {
        static std::map<std::string, std::unique_ptr<Vst3Module>> modules;
        auto& module = modules[path];

        if (module == nullptr)
            module.reset (new Vst3Module (path));

        return *module;
    }

    /** A new reference to the module's factory, or null. */
    Steinberg::IPluginFactory* getFactory() const
    {
        using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*)();
        auto* getPluginFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
        return getPluginFactory != nullptr ? getPluginFactory() : nullptr;
    }

    void* const handle;

private:
    explicit Vst3Module (const std::string& path)
        : handle ((LoopbackOnlyNetwork::expectAnnouncementsOfLoadedModules(), dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL)))
    {
        using ModuleEntry = bool (*) (void*);

        if (auto* entry = reinterpret_cast<ModuleEntry> (dlsym (handle, "ModuleEntry")))
            entry (handle);
    }
};

/** One reference to a raw VST3 interface, released at the end of its scope. */
template <typename Interface>
struct Vst3Ref
{
    Vst3Ref() = default;
    explicit Vst3Ref (Interface* object) : pointer (object) {}
    ~Vst3Ref()                                  { reset(); }

    Vst3Ref (const Vst3Ref&) = delete;
    Vst3Ref& operator= (const Vst3Ref&) = delete;

    void reset()                                { if (pointer != nullptr) pointer->release(); pointer = nullptr; }
    Interface* operator->() const noexcept      { return pointer; }
    Interface* get() const noexcept             { return pointer; }
    void** out() noexcept                       { reset(); return reinterpret_cast<void**> (&pointer); }

    Interface* pointer = nullptr;
};
