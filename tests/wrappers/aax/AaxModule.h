/*
 * Loads the plug-in module from the path the build supplies and looks up its entry points by name,
 * giving the tests one shared set of callable pointers.
 */
#pragma once

#include "platform/aax/AcfModuleExports.h"

#include <dlfcn.h>

/** The test plug-in's AAX module, loaded once for the test program and never unloaded. */
struct AaxModule
{
    static AaxModule& get()
    {
        static AaxModule module;
        return module;
    }

    /* Gives null for a name the module does not export, so a pointer needs checking before it is
       called. */
    template <typename Function>
    Function find (const char* name) const      { return reinterpret_cast<Function> (dlsym (handle, name)); }

    /* Must stay above the function pointers, whose initialisers read it in declaration order. It
       is null when loading fails. */
    void* const handle = dlopen (QUORLANE_TEST_AAX_MODULE, RTLD_NOW | RTLD_LOCAL);

    const AcfStartupFunction startup                     = find<AcfStartupFunction> ("ACFStartup");
    const AcfShutdownFunction shutdown                   = find<AcfShutdownFunction> ("ACFShutdown");
    const AcfRegisterPluginFunction registerPlugin       = find<AcfRegisterPluginFunction> ("ACFRegisterPlugin");
    const AcfRegisterComponentFunction registerComponent = find<AcfRegisterComponentFunction> ("ACFRegisterComponent");
    const AcfGetClassFactoryFunction getClassFactory     = find<AcfGetClassFactoryFunction> ("ACFGetClassFactory");
    const AcfCanUnloadNowFunction canUnloadNow           = find<AcfCanUnloadNowFunction> ("ACFCanUnloadNow");
    const AcfGetSdkVersionFunction getSdkVersion         = find<AcfGetSdkVersionFunction> ("ACFGetSDKVersion");
};
