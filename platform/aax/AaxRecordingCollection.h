#pragma once

#include "platform/aax/AaxCollection.h"
#include "platform/aax/AaxRecordingEffectDescriptor.h"
#include "platform/aax/AcfObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

/** A collection that keeps everything a module registers and serves as its own plug-in
    definition; the host side of a module's registration, for a host that reads it back.
*/
class AaxRecordingCollection : public AcfObject<AaxCollection>
{
public:
    /** Creates a collection for a host that supports the given stem formats. */
    explicit AaxRecordingCollection (std::vector<AaxStemFormat> supportedStemFormats);

    AaxEffectDescriptor* newDescriptor() override;
    AcfResult addEffect (const char* effectId, AaxEffectDescriptor* descriptor) override;
    AcfResult setManufacturerName (const char* name) override;
    AcfResult addPackageName (const char* name) override;
    AcfResult setPackageVersion (std::uint32_t version) override;
    bool supportsStemFormat (AaxStemFormat format) override;
    AcfUnknown* getPluginDefinition() override;

    using Effect = std::pair<std::string, const AaxRecordingEffectDescriptor*>;

    const std::vector<Effect>& getEffects() const noexcept                { return effects; }
    const std::string& getManufacturerName() const noexcept               { return manufacturerName; }
    const std::vector<std::string>& getPackageNames() const noexcept      { return packageNames; }
    std::uint32_t getPackageVersion() const noexcept                      { return packageVersion; }

private:
    std::vector<AaxStemFormat> supportedStemFormats;
    std::vector<std::unique_ptr<AaxRecordingEffectDescriptor>> descriptors;
    std::vector<Effect> effects;
    std::string manufacturerName;
    std::vector<std::string> packageNames;
    std::uint32_t packageVersion = 0;
};
