#pragma once

#include <cstdint>
#include <memory>

/** Result of every call across the plug-in module's boundary: 0 is success, anything else an
    error code (see AaxResults).
*/
using AcfResult = std::int32_t;

/** A 16-byte interface or class identifier, laid out like a COM GUID. */
struct AcfUid
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};

inline bool operator== (const AcfUid& a, const AcfUid& b) noexcept
{
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
        return false;

    for (int i = 0; i < 8; ++i)
        if (a.data4[i] != b.data4[i])
            return false;

    return true;
}

inline bool operator!= (const AcfUid& a, const AcfUid& b) noexcept    { return ! (a == b); }

/** The base interface of every object the host and the plug-in module hand each other.

    Objects are reference counted: whoever receives one from queryInterface or from a creation
    call owns one reference and gives it back with release(). Only interfaces like this one, plain
    numbers and C strings cross the module boundary, never framework types: each side carries its
    own copy of the framework.
*/
class AcfUnknown
{
public:
    static constexpr AcfUid interfaceId { 0x00000000, 0x0000, 0x0000, { 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46 } };

    /** Sets *result to the object seen through the given interface (adding a reference) and
        returns 0, or sets it to null and returns AaxResults::noInterface.
    */
    virtual AcfResult queryInterface (const AcfUid& iid, void** result) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;

protected:
    ~AcfUnknown() = default;
};

/** Gives back the reference an AcfPtr holds. */
struct AcfReleaser
{
    void operator() (AcfUnknown* object) const noexcept     { object->release(); }
};

/** Owns one reference to an object of the plug-in interfaces. */
template <typename Interface>
using AcfPtr = std::unique_ptr<Interface, AcfReleaser>;
