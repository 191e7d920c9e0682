#pragma once

#include "platform/aax/AaxEffectDescriptor.h"

/** The host's collection of the effects a module registers, reached through the host's base
    interface during ACFRegisterPlugin. It hands out the effect descriptors, takes the package's
    identity, tells which stem formats the host supports, and finally yields the plug-in
    definition the host keeps.
*/
class AaxCollection : public AcfUnknown
{
public:
    static constexpr AcfUid interfaceId { 0x5d3c1a70, 0x4b2e, 0x4f19, { 0x9a, 0x61, 0x0e, 0x7d, 0x2b, 0x44, 0x13, 0x01 } };

    /** A new, empty descriptor owned by the collection; null when the host cannot supply one. */
    virtual AaxEffectDescriptor* newDescriptor() = 0;
    virtual AcfResult addEffect (const char* effectId, AaxEffectDescriptor* descriptor) = 0;
    virtual AcfResult setManufacturerName (const char* name) = 0;
    virtual AcfResult addPackageName (const char* name) = 0;
    virtual AcfResult setPackageVersion (std::uint32_t version) = 0;
    virtual bool supportsStemFormat (AaxStemFormat format) = 0;

    /** The plug-in definition made from what was registered, holding one reference for the
        caller; null when the host cannot make one.
    */
    virtual AcfUnknown* getPluginDefinition() = 0;

protected:
    ~AaxCollection() = default;
};
