/*
 * Walks the chunk headers of a WAV or AIFF stream and fails it only when a chunk other than the
 * sound data claims more bytes than are left. Whatever cannot be judged passes, and the stream is
 * set back to where it was.
 */
#include "dsp/codecs/ChunkLengthCheck.h"

namespace
{
    // A file's header: its type, its length and its form; then each chunk's type and length.
    constexpr int fileHeaderBytes = 12, chunkHeaderBytes = 8;

    // An RF64 file's data chunk declares this and gives its true length elsewhere.
    constexpr juce::uint32 lengthGivenElsewhere = 0xffffffff;

    bool isOneOf (const char* type, std::initializer_list<const char*> names)
    {
        // Chunk types are four bytes with no terminator, so a string comparison would run on past
        // them.
        for (const auto* name : names)
            if (std::memcmp (type, name, 4) == 0)
                return true;

        return false;
    }

    bool isFileOfKind (const char (&header)[fileHeaderBytes], ChunkLengthCheck::Kind kind)
    {
        if (kind == ChunkLengthCheck::Kind::riff)
            return isOneOf (header, { "RIFF", "RF64", "BW64" }) && isOneOf (header + 8, { "WAVE" });

        return isOneOf (header, { "FORM" }) && isOneOf (header + 8, { "AIFF", "AIFC" });
    }

    bool allChunksFit (juce::InputStream& stream, ChunkLengthCheck::Kind kind, juce::int64 end)
    {
        const auto* dataType = kind == ChunkLengthCheck::Kind::riff ? "data" : "SSND";

        for (auto position = stream.getPosition(); position + chunkHeaderBytes <= end;)
        {
            char chunkType[4];

            if (stream.read (chunkType, 4) != 4)
                return true;

            // RIFF lengths are little-endian and IFF ones big-endian. Unsigned, a length with its
            // top bit set counts as huge, not negative.
            const auto length = (juce::uint32) (kind == ChunkLengthCheck::Kind::riff ? stream.readInt() : stream.readIntBigEndian());
            position += chunkHeaderBytes;
            const auto isData = std::memcmp (chunkType, dataType, 4) == 0;

            // Sound data may reach the end or claim more than is there; no chunk can follow it
            // then, so the walk stops.
            if (isData && (length == lengthGivenElsewhere || position + length >= end))
                return true;

            if (length > end - position)
                return false;

            // Chunks are padded to even lengths: one of 5 bytes moves the position by 6.
            position += length + (length & 1);

            if (! stream.setPosition (position))
                return true;
        }

        return true;
    }
}

bool ChunkLengthCheck::chunksFitTheStream (juce::InputStream& stream, Kind kind)
{
    const auto start = stream.getPosition();
    const auto end = stream.getTotalLength();
    char header[fileHeaderBytes];

    // A stream of unknown length, a short header or another file type is left for the format's own
    // reader to decide.
    if (end < 0 || stream.read (header, fileHeaderBytes) != fileHeaderBytes || ! isFileOfKind (header, kind))
    {
        stream.setPosition (start);
        return true;
    }

    const auto fits = allChunksFit (stream, kind, end);
    stream.setPosition (start);
    return fits;
}
