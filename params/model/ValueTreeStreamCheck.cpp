#include "params/model/ValueTreeStreamCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
    // Markers of the framework's binary var form.
    enum VarMarker : std::uint8_t
    {
        intMarker = 1, boolTrueMarker, boolFalseMarker, doubleMarker,
        stringMarker, int64Marker, arrayMarker, binaryMarker, undefinedMarker
    };

    /** All exponent bits set and a non-zero fraction. */
    constexpr bool isNotANumber (std::uint64_t bits) noexcept
    {
        return (bits & 0x7ff0000000000000ull) == 0x7ff0000000000000ull && (bits & 0x000fffffffffffffull) != 0;
    }

    class Reader
    {
    public:
        Reader (const std::uint8_t* d, std::size_t n) noexcept : data (d), size (n) {}

        std::size_t remaining() const noexcept   { return size - position; }
        bool atEnd() const noexcept              { return position == size; }

        bool skip (std::size_t n) noexcept
        {
            if (n > remaining())
                return false;

            position += n;
            return true;
        }

        /** A little-endian double that is a number: the framework's text form of NaN is undefined. */
        bool skipNumber() noexcept
        {
            if (remaining() < 8)
                return false;

            std::uint64_t bits = 0;

            for (auto i = 0; i < 8; ++i)
                bits |= (std::uint64_t) data[position++] << (8 * i);

            return ! isNotANumber (bits);
        }

        bool readByte (std::uint8_t& byte) noexcept
        {
            if (atEnd())
                return false;

            byte = data[position++];
            return true;
        }

        /** A null-terminated text with at least one character before the null. */
        bool readName (std::string_view* name = nullptr) noexcept
        {
            const auto* start = data + position;
            const auto* terminator = static_cast<const std::uint8_t*> (std::memchr (start, 0, remaining()));

            if (terminator == nullptr || terminator == start)
                return false;

            if (name != nullptr)
                *name = { reinterpret_cast<const char*> (start), (std::size_t) (terminator - start) };

            position += (std::size_t) (terminator - start) + 1;
            return true;
        }

        /** A non-negative count in the framework's compressed form. */
        bool readCount (std::size_t& count) noexcept
        {
            std::uint8_t sizeByte;

            if (! readByte (sizeByte))
                return false;

            const auto numBytes = sizeByte & 0x7f;

            if ((sizeByte & 0x80) != 0 || numBytes > 4 || (std::size_t) numBytes > remaining())
                return false;

            std::uint32_t value = 0;

            for (auto i = 0; i < numBytes; ++i)
                value |= (std::uint32_t) data[position++] << (8 * i);

            if (value > 0x7fffffffu)
                return false;

            count = value;
            return true;
        }

    private:
        const std::uint8_t* data;
        std::size_t size;
        std::size_t position = 0;
    };

    bool checkVar (Reader& reader) noexcept
    {
        std::size_t numBytes;

        if (! reader.readCount (numBytes) || numBytes > reader.remaining())
            return false;

        if (numBytes == 0)
            return true;

        std::uint8_t marker;
        reader.readByte (marker);

        switch (marker)
        {
            case intMarker:         return numBytes == 5 && reader.skip (4);
            case int64Marker:       return numBytes == 9 && reader.skip (8);
            case doubleMarker:      return numBytes == 9 && reader.skipNumber();
            case boolTrueMarker:
            case boolFalseMarker:
            case undefinedMarker:   return numBytes == 1;
            case stringMarker:
            case binaryMarker:      return reader.skip (numBytes - 1);
            case arrayMarker:
            default:                return false;
        }
    }

    bool checkTree (Reader& reader, int depth)
    {
        if (depth > ValueTreeStreamCheck::maximumDepth || ! reader.readName())
            return false;

        std::size_t numProperties;

        // Each property takes at least a one-letter name, its null and a size byte.
        if (! reader.readCount (numProperties) || numProperties > reader.remaining() / 3)
            return false;

        std::vector<std::string_view> names (numProperties);

        for (auto& name : names)
            if (! reader.readName (&name) || ! checkVar (reader))
                return false;

        // The framework never writes a name twice, and reading the second one compares the two
        // values, which for two empty binary values hands null pointers to memcmp.
        std::sort (names.begin(), names.end());

        if (std::adjacent_find (names.begin(), names.end()) != names.end())
            return false;

        std::size_t numChildren;

        // Each child takes at least a one-letter type, its null and two count bytes.
        if (! reader.readCount (numChildren) || numChildren > reader.remaining() / 4)
            return false;

        for (std::size_t i = 0; i < numChildren; ++i)
            if (! checkTree (reader, depth + 1))
                return false;

        return true;
    }
}

bool ValueTreeStreamCheck::isWellFormed (const void* data, std::size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return false;

    Reader reader (static_cast<const std::uint8_t*> (data), numBytes);
    return checkTree (reader, 0) && reader.atEnd();
}
