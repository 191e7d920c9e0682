/*
 * Acts as a collection that keeps in memory what is registered with it. Descriptors are created
 * and owned here and handed out as plain pointers; addEffect then links an identifier to one of
 * them.
 */
#include "platform/aax/AaxRecordingCollection.h"

#include <algorithm>

AaxRecordingCollection::AaxRecordingCollection (std::vector<AaxStemFormat> formats)
    : supportedStemFormats (std::move (formats))
{
}

AaxEffectDescriptor* AaxRecordingCollection::newDescriptor()
{
    // Each descriptor is allocated on its own, so pointers handed out earlier stay valid as more
    // are added.
    descriptors.push_back (std::make_unique<AaxRecordingEffectDescriptor>());
    return descriptors.back().get();
}

AcfResult AaxRecordingCollection::addEffect (const char* effectId, AaxEffectDescriptor* descriptor)
{
    // Only a descriptor made by newDescriptor of this same collection is accepted; null or a
    // foreign pointer matches nothing and gives nullObject.
    const auto owned = std::find_if (descriptors.begin(), descriptors.end(),
                                     [descriptor] (const auto& d) { return d.get() == descriptor; });

    if (effectId == nullptr || owned == descriptors.end())
        return AaxResults::nullObject;

    effects.emplace_back (effectId, owned->get());
    return AaxResults::success;
}

AcfResult AaxRecordingCollection::setManufacturerName (const char* name)
{
    if (name == nullptr)
        return AaxResults::nullObject;

    manufacturerName = name;
    return AaxResults::success;
}

AcfResult AaxRecordingCollection::addPackageName (const char* name)
{
    if (name == nullptr)
        return AaxResults::nullObject;

    packageNames.emplace_back (name);
    return AaxResults::success;
}

AcfResult AaxRecordingCollection::setPackageVersion (std::uint32_t version)
{
    packageVersion = version;
    return AaxResults::success;
}

bool AaxRecordingCollection::supportsStemFormat (AaxStemFormat format)
{
    return std::find (supportedStemFormats.begin(), supportedStemFormats.end(), format) != supportedStemFormats.end();
}

AcfUnknown* AaxRecordingCollection::getPluginDefinition()
{
    // The caller receives a reference of its own and has to release it.
    addRef();
    return this;
}
