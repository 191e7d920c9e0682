#include "wrappers/vst3/Vst3StateGuard.h"

#include <gtest/gtest.h>

namespace
{
    // Processor bytes followed by the wrapper's framing around a private block of the given length.
    juce::MemoryBlock stateWithPrivateBlock (const juce::String& processorBytes, size_t blockLength, juce::uint64 storedLength)
    {
        juce::MemoryOutputStream out;
        out << processorBytes;
        out.writeInt64 (0);
        out.writeRepeatedByte (0x5a, blockLength);
        out.writeInt64 ((juce::int64) storedLength);
        out.write ("JUCEPrivateData", 15);
        return out.getMemoryBlock();
    }
}

TEST (Vst3StateGuard, LeavesStatesWithAFittingOrNoPrivateBlockAlone)
{
    const juce::MemoryBlock cases[] {
        stateWithPrivateBlock ("abc", 10, 10),
        stateWithPrivateBlock ("", 0, 0),
        stateWithPrivateBlock ("abc", 10, 13),       // claims the processor's bytes too, but still fits
        juce::MemoryBlock ("plain processor bytes", 21),
        juce::MemoryBlock(),
    };

    for (const auto& bytes : cases)
        EXPECT_EQ (Vst3StateGuard::makeSafeToRestore (bytes), bytes);
}

TEST (Vst3StateGuard, TreatsALengthBeyondTheBytesAsNoPrivateBlock)
{
    const juce::MemoryBlock cases[] {
        stateWithPrivateBlock ("abc", 10, 14),
        stateWithPrivateBlock ("abc", 10, 0xffffffffffffffffull),
        stateWithPrivateBlock ("", 0, 1),
        juce::MemoryBlock ("\0\0\0\0\0\0\0\0JUCEPrivateData", 23),   // marker without room for the framing
    };

    for (const auto& bytes : cases)
    {
        ASSERT_FALSE (Vst3StateGuard::hasValidPrivateBlock (bytes));
        const auto safe = Vst3StateGuard::makeSafeToRestore (bytes);

        // The whole damaged state, then an empty block that the wrapper takes off again.
        EXPECT_TRUE (Vst3StateGuard::hasValidPrivateBlock (safe));
        ASSERT_EQ (safe.getSize(), bytes.getSize() + 31);
        EXPECT_EQ (juce::MemoryBlock (safe.getData(), bytes.getSize()), bytes);
    }
}
