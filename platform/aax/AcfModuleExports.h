#pragma once

#include "platform/aax/AcfUnknown.h"

/** The signatures of the seven functions an AAX module exports with C linkage, for the host
    that looks them up by name.
*/
extern "C"
{
    using AcfStartupFunction            = AcfResult (*) (AcfUnknown* host);
    using AcfShutdownFunction           = AcfResult (*) (AcfUnknown* host);
    using AcfRegisterPluginFunction     = AcfResult (*) (AcfUnknown* host, AcfUnknown** pluginDefinition);
    using AcfRegisterComponentFunction  = AcfResult (*) (AcfUnknown* host, std::uint32_t index, AcfUnknown** componentDefinition);
    using AcfGetClassFactoryFunction    = AcfResult (*) (AcfUnknown* host, const AcfUid* classId, const AcfUid* interfaceId, void** factory);
    using AcfCanUnloadNowFunction       = AcfResult (*) ();
    using AcfGetSdkVersionFunction      = AcfResult (*) (std::uint64_t* version);
}
