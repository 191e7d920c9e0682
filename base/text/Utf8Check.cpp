#include "base/text/Utf8Check.h"

#include <cstring>

namespace
{
    using Byte = unsigned char;

    bool isContinuation (Byte b) noexcept    { return (b & 0xc0) == 0x80; }

    /** The number of bytes of the well-formed character starting at p, or 0 when there is none.
        The ranges of the second byte are those that leave out overlong forms, surrogates and
        code points above U+10FFFF.
    */
    size_t characterLength (const Byte* p, size_t available) noexcept
    {
        const auto lead = p[0];

        if (lead < 0x80)
            return 1;

        Byte low = 0x80, high = 0xbf;
        size_t length = 0;

        if (lead >= 0xc2 && lead <= 0xdf)        { length = 2; }
        else if (lead == 0xe0)                   { length = 3; low = 0xa0; }
        else if (lead == 0xed)                   { length = 3; high = 0x9f; }
        else if (lead >= 0xe1 && lead <= 0xef)   { length = 3; }
        else if (lead == 0xf0)                   { length = 4; low = 0x90; }
        else if (lead == 0xf4)                   { length = 4; high = 0x8f; }
        else if (lead >= 0xf1 && lead <= 0xf3)   { length = 4; }
        else                                     { return 0; }

        if (length > available || p[1] < low || p[1] > high)
            return 0;

        for (size_t i = 2; i < length; ++i)
            if (! isContinuation (p[i]))
                return 0;

        return length;
    }

    // Plain ASCII is checked a machine word at a time.
    constexpr std::uint64_t highBits = 0x8080808080808080ull;

    bool wordIsAscii (const Byte* p) noexcept
    {
        std::uint64_t word;
        std::memcpy (&word, p, sizeof (word));
        return (word & highBits) == 0;
    }
}

bool Utf8Check::isWellFormed (const void* data, size_t numBytes) noexcept
{
    if (numBytes == 0)
        return true;

    if (data == nullptr)
        return false;

    const auto* p = static_cast<const Byte*> (data);
    const auto* end = p + numBytes;

    while (p < end)
    {
        if ((size_t) (end - p) >= sizeof (std::uint64_t) && wordIsAscii (p))
        {
            p += sizeof (std::uint64_t);
            continue;
        }

        const auto length = characterLength (p, (size_t) (end - p));

        if (length == 0)
            return false;

        p += length;
    }

    return true;
}

bool Utf8Check::isWellFormed (const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    return isWellFormed (bytes, std::strlen (bytes));
}

std::optional<juce::String> Utf8Check::toString (const void* data, size_t numBytes)
{
    // The framework counts a string's bytes in an int.
    if (numBytes > (size_t) std::numeric_limits<int>::max() || ! isWellFormed (data, numBytes))
        return std::nullopt;

    if (numBytes == 0)
        return juce::String();

    const auto* text = static_cast<const char*> (data);

    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        text += 3;
        numBytes -= 3;
    }

    return juce::String::fromUTF8 (text, (int) numBytes);
}
