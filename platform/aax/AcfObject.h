#pragma once

#include "platform/aax/AaxResults.h"

#include <atomic>

/** Counts the module's live reference-counted objects; the module may be unloaded at 0. */
struct AcfObjectCount
{
    static std::int32_t get() noexcept;
    static void increment() noexcept;
    static void decrement() noexcept;
};

/** Reference counting and queryInterface for an object that implements one AcfUnknown-derived
    interface. Created with one reference, which the creator hands on; deleted by the last release().
*/
template <typename Interface>
class AcfObject : public Interface
{
public:
    AcfObject() noexcept                    { AcfObjectCount::increment(); }
    virtual ~AcfObject()                    { AcfObjectCount::decrement(); }

    AcfResult queryInterface (const AcfUid& iid, void** result) override
    {
        if (result == nullptr)
            return AaxResults::nullObject;

        if (iid == AcfUnknown::interfaceId || iid == Interface::interfaceId)
        {
            addRef();
            *result = static_cast<Interface*> (this);
            return AaxResults::success;
        }

        *result = nullptr;
        return AaxResults::noInterface;
    }

    std::uint32_t addRef() override         { return ++references; }

    std::uint32_t release() override
    {
        const auto remaining = --references;

        if (remaining == 0)
            delete this;

        return remaining;
    }

private:
    std::atomic<std::uint32_t> references { 1 };

    AcfObject (const AcfObject&) = delete;
    AcfObject& operator= (const AcfObject&) = delete;
};
