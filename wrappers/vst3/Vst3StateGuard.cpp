/*
 * Classifies a state by reading its tail backwards: first the marker, then the length word in
 * front of it. Bytes with a marker but an unusable length get an empty block appended, which
 * becomes the new tail. Other bytes come back unchanged.
 */
#include "wrappers/vst3/Vst3StateGuard.h"

namespace
{
    constexpr const char* marker = "JUCEPrivateData";
    constexpr size_t markerLength = 15;
    constexpr size_t wordLength = sizeof (juce::uint64);
    // The empty word in front of the block, the length word and the marker.
    constexpr size_t framingLength = 2 * wordLength + markerLength;

    void appendEmptyPrivateBlock (juce::MemoryBlock& bytes)
    {
        // Passing true keeps the existing bytes and writes after them.
        juce::MemoryOutputStream out (bytes, true);
        out.writeInt64 (0);
        out.writeInt64 (0);
        out.write (marker, markerLength);
    }
}

namespace Vst3StateGuard
{
    bool hasPrivateBlockMarker (const juce::MemoryBlock& bytes)
    {
        return bytes.getSize() >= markerLength + wordLength
            && std::memcmp (bytes.begin() + bytes.getSize() - markerLength, marker, markerLength) == 0;
    }

    bool hasValidPrivateBlock (const juce::MemoryBlock& bytes)
    {
        if (! hasPrivateBlockMarker (bytes) || bytes.getSize() < framingLength)
            return false;

        const auto blockLength = juce::ByteOrder::littleEndianInt64 (bytes.begin() + bytes.getSize() - markerLength - wordLength);
        // The cast turns a negative length into a huge one, which fails here. The size check above
        // keeps the subtraction from wrapping; 100 bytes allow a block of at most 69.
        return (juce::uint64) blockLength <= bytes.getSize() - framingLength;
    }

    juce::MemoryBlock makeSafeToRestore (juce::MemoryBlock bytes)
    {
        if (hasPrivateBlockMarker (bytes) && ! hasValidPrivateBlock (bytes))
            appendEmptyPrivateBlock (bytes);

        return bytes;
    }
}
