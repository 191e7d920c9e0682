#pragma once

#include "platform/aax/AaxComponentDescription.h"
#include "platform/aax/AcfUnknown.h"

/** The host's record of one effect, filled in by the module while it describes itself. The host
    owns it; the module only calls it during ACFRegisterPlugin.
*/
class AaxEffectDescriptor
{
public:
    virtual AcfResult addName (const char* name) = 0;
    virtual AcfResult addCategory (std::uint32_t categoryMask) = 0;
    virtual AcfResult addComponent (const AaxComponentDescription& component) = 0;
    virtual AcfResult setFactories (const AaxEffectFactories& factories) = 0;

protected:
    ~AaxEffectDescriptor() = default;
};
