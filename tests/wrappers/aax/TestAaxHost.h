#pragma once

#include "platform/aax/AaxRecordingCollection.h"

#include <stdexcept>

/** The host's base interface as a test hands it to the module: it offers the given collection
    (or none), counts its references and, when asked to, throws from every call.
*/
class TestAaxHost final : public AcfUnknown
{
public:
    explicit TestAaxHost (AaxRecordingCollection* collectionToOffer = nullptr)
        : collection (collectionToOffer)
    {
    }

    AcfResult queryInterface (const AcfUid& iid, void** result) override
    {
        throwIfAsked();
        *result = nullptr;

        if (iid == AaxCollection::interfaceId && collection != nullptr)
            return collection->queryInterface (iid, result);

        if (iid == AcfUnknown::interfaceId)
        {
            addRef();
            *result = this;
            return AaxResults::success;
        }

        return AaxResults::noInterface;
    }

    std::uint32_t addRef() override     { throwIfAsked(); return (std::uint32_t) ++references; }
    std::uint32_t release() override    { return (std::uint32_t) --references; }

    int references = 1;
    bool throwsFromEveryCall = false;
    AcfPtr<AaxRecordingCollection> collection;

private:
    void throwIfAsked() const
    {
        if (throwsFromEveryCall)
            throw std::runtime_error ("host failure");
    }
};

/** A collection whose host has no effect descriptor to give. */
class CollectionWithoutDescriptors final : public AaxRecordingCollection
{
public:
    using AaxRecordingCollection::AaxRecordingCollection;
    AaxEffectDescriptor* newDescriptor() override     { return nullptr; }
};

/** Every stem format, as a host that supports them all offers them. */
inline std::vector<AaxStemFormat> allStemFormats()
{
    std::vector<AaxStemFormat> formats;

    for (int i = 1; i < AaxStemFormats::count; ++i)
        formats.push_back (static_cast<AaxStemFormat> (i));

    return formats;
}
