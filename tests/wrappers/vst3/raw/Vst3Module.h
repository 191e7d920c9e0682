/*
 * Loads the plug-in binary and hands out its factory, with a small owning handle for the
 * interfaces that come from it. The module is loaded on the first call of get() and is not closed
 * here.
 */
#pragma once

#include "wrappers/vst3/Vst3SdkHeaders.h"

#include <dlfcn.h>

/** The test plug-in's VST3 module, loaded and entered once for the test program. */
struct Vst3Module
{
    static Vst3Module& get()
    {
        static Vst3Module module;
        return module;
    }

    Steinberg::IPluginFactory* getFactory() const
    {
        using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*)();
        auto* getPluginFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
        return getPluginFactory != nullptr ? getPluginFactory() : nullptr;
    }

    /* Initialised before the constructor body runs, which needs it to look up ModuleEntry. */
    void* const handle = dlopen (QUORLANE_TEST_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);

private:
    Vst3Module()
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
    /* Takes over a reference the caller already owns, without calling addRef. */
    explicit Vst3Ref (Interface* object) : pointer (object) {}
    ~Vst3Ref()                                  { reset(); }

    Vst3Ref (const Vst3Ref&) = delete;
    Vst3Ref& operator= (const Vst3Ref&) = delete;

    void reset()                                { if (pointer != nullptr) pointer->release(); pointer = nullptr; }
    Interface* operator->() const noexcept      { return pointer; }
    Interface* get() const noexcept             { return pointer; }
    /* Releases the held object first, so a call that writes a new pointer here does not leak the
       old one. */
    void** out() noexcept                       { reset(); return reinterpret_cast<void**> (&pointer); }

    Interface* pointer = nullptr;
};
