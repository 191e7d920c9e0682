#include "appdata/UserRecordFile.h"

#include "appdata/ProblemReport.h"
#include "appdata/SafeFileWrite.h"
#include "base/text/Utf8Check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
    const juce::Identifier userRecordType { "userData" };

    // Far deeper than any record the program writes, shallow enough for any thread's stack.
    constexpr int maxNestingDepth = 64;

    // The fewest bytes one stored property (name, terminator, empty value) and one stored child
    // (type, terminator, two counts) take; a count above what the rest of the stream could hold
    // is damage.
    constexpr size_t minPropertyBytes = 3, minChildBytes = 4;

    // The value markers of `juce::var::writeToStream`.
    enum VarMarker : juce::uint8
    {
        intMarker = 1, boolTrueMarker = 2, boolFalseMarker = 3, doubleMarker = 4,
        stringMarker = 5, int64Marker = 6, arrayMarker = 7, binaryMarker = 8
    };

    /** Walks a value-tree stream the way `juce::ValueTree::readFromStream` reads it, refusing
        everything that stream never holds when the framework wrote it.
    */
    class StreamWalker
    {
    public:
        StreamWalker (const void* data, size_t size) noexcept
            : bytes (static_cast<const juce::uint8*> (data)), numBytes (size) {}

        bool tree (int depth)
        {
            int numProperties = 0, numChildren = 0;

            if (depth > maxNestingDepth || ! nonEmptyString() || ! count (minPropertyBytes, numProperties))
                return false;

            std::vector<std::string_view> names ((size_t) numProperties);

            for (auto& name : names)
                if (! nonEmptyString (&name) || ! value (depth))
                    return false;

            // The framework never writes a name twice, and reading the second one compares the
            // two values, which for two empty binary values hands null pointers to memcmp. Names
            // are well-formed UTF-8 (`nonEmptyString`), which the framework reads one text for
            // one byte sequence, so comparing bytes compares the names it reads.
            std::sort (names.begin(), names.end());

            if (std::adjacent_find (names.begin(), names.end()) != names.end())
                return false;

            if (! count (minChildBytes, numChildren))
                return false;

            for (int i = 0; i < numChildren; ++i)
                if (! tree (depth + 1))
                    return false;

            return true;
        }

    private:
        size_t remaining() const noexcept { return numBytes - position; }

        bool skip (size_t n) noexcept
        {
            if (n > remaining())
                return false;

            position += n;
            return true;
        }

        // A double that is a number: the framework's text form of NaN is undefined.
        bool number() noexcept
        {
            if (remaining() < 8)
                return false;

            const auto bits = juce::ByteOrder::littleEndianInt64 (bytes + position);
            double value;
            std::memcpy (&value, &bits, sizeof (value));
            position += 8;
            return ! std::isnan (value);
        }

        bool byte (juce::uint8& b) noexcept
        {
            if (remaining() == 0)
                return false;

            b = bytes[position++];
            return true;
        }

        // As `juce::InputStream::readCompressedInt`: a size byte (top bit the sign), then up to
        // four little-endian bytes.
        bool compressedInt (int& result) noexcept
        {
            juce::uint8 sizeByte = 0;

            if (! byte (sizeByte))
                return false;

            const auto length = (size_t) (sizeByte & 0x7f);

            if (length > 4 || length > remaining())
                return false;

            juce::uint32 magnitude = 0;

            for (size_t i = 0; i < length; ++i)
                magnitude |= (juce::uint32) bytes[position + i] << (8 * i);

            // The framework negates the magnitude as an int; it never writes one that does not fit.
            if (magnitude > (juce::uint32) std::numeric_limits<int>::max())
                return false;

            position += length;
            result = (sizeByte & 0x80) != 0 ? -(int) magnitude : (int) magnitude;
            return true;
        }

        bool count (size_t minBytesEach, int& result) noexcept
        {
            return compressedInt (result) && result >= 0 && (size_t) result <= remaining() / minBytesEach;
        }

        // A name as `juce::InputStream::readString` reads it: the bytes up to a null, which must
        // be well-formed UTF-8; the framework's identifiers and its comparisons of values trust
        // their text's bytes.
        bool nonEmptyString (std::string_view* text = nullptr) noexcept
        {
            const auto start = position;

            while (position < numBytes)
            {
                if (bytes[position++] == 0)
                {
                    const auto length = position - start - 1;

                    if (text != nullptr)
                        *text = { reinterpret_cast<const char*> (bytes + start), length };

                    return length > 0 && Utf8Check::isWellFormed (bytes + start, length);
                }
            }

            return false;
        }

        // A string value: its bytes up to the first null (where the framework's text ends), which
        // must be well-formed UTF-8.
        bool text (size_t size) noexcept
        {
            if (size > remaining())
                return false;

            const auto* start = bytes + position;
            const auto* end = std::find (start, start + size, (juce::uint8) 0);
            position += size;
            return Utf8Check::isWellFormed (start, (size_t) (end - start));
        }

        // As `juce::var::readFromStream`.
        bool value (int depth)
        {
            int size = 0;

            if (depth > maxNestingDepth || ! compressedInt (size))
                return false;

            if (size <= 0)
                return true;

            juce::uint8 marker = 0;

            if (! byte (marker))
                return false;

            switch (marker)
            {
                case intMarker:         return skip (4);
                case int64Marker:       return skip (8);
                case doubleMarker:      return number();
                case boolTrueMarker:
                case boolFalseMarker:   return true;

                case arrayMarker:
                {
                    int numElements = 0;

                    if (! count (1, numElements))
                        return false;

                    for (int i = 0; i < numElements; ++i)
                        if (! value (depth + 1))
                            return false;

                    return true;
                }

                case stringMarker:      return text ((size_t) size - 1);
                case binaryMarker:
                default:                return skip ((size_t) size - 1);
            }
        }

        const juce::uint8* bytes;
        size_t numBytes;
        size_t position = 0;
    };

    const juce::StringArray credentialWords { "password", "passwd", "secret", "token", "credential", "apikey", "api_key" };

    bool isCredentialName (const juce::String& name)
    {
        for (const auto& word : credentialWords)
            if (name.containsIgnoreCase (word))
                return true;

        return false;
    }
}

UserRecordFile::Outcome UserRecordFile::load (const juce::File& file, juce::ValueTree& record)
{
    juce::MemoryBlock content;

    if (! file.existsAsFile() || ! file.loadFileAsData (content) || content.isEmpty())
        return Outcome::empty;

    if (isWholeStream (content.getData(), content.getSize()))
    {
        auto loaded = juce::ValueTree::readFromData (content.getData(), content.getSize());

        if (loaded.hasType (userRecordType))
        {
            record = loaded;
            return Outcome::read;
        }
    }

    const auto keptAs = file.getSiblingFile (file.getFileName() + ".bad");
    ProblemReport::report ("The user record " + file.getFullPathName() + " is damaged; kept as "
                           + keptAs.getFileName() + "; the program starts with its defaults");
    file.copyFileTo (keptAs);
    return Outcome::damaged;
}

bool UserRecordFile::save (const juce::File& file, const juce::ValueTree& record)
{
    juce::MemoryOutputStream stream;
    record.writeToStream (stream);
    return replaceFileContent (file, stream.getData(), stream.getDataSize());
}

bool UserRecordFile::isWholeStream (const void* data, size_t size)
{
    return StreamWalker (data, size).tree (0);
}

//==============================================================================
juce::String makeIdentifierSafe (const juce::String& text)
{
    return text.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

juce::ValueTree withoutCredentials (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return {};

    juce::ValueTree copy (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);

        if (! isCredentialName (name.toString()))
            copy.setProperty (name, tree[name], nullptr);
    }

    for (const auto& child : tree)
        copy.appendChild (withoutCredentials (child), nullptr);

    return copy;
}
