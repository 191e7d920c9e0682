#pragma once

#include "platform/aax/AaxEffectParameters.h"
#include "platform/aax/AaxResults.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

/** How a test host saves and restores an instance's chunks: ask the size, then the bytes. */
struct AaxChunkTransfer
{
    /** The chunk's bytes; its name goes to `name` when one is given. */
    static juce::MemoryBlock save (AaxEffectParameters& effect, std::uint32_t chunkId, std::string* name = nullptr)
    {
        std::uint32_t size = 0;
        EXPECT_EQ (effect.getChunkSize (chunkId, &size), AaxResults::success);
        juce::MemoryBlock bytes (size);
        AaxChunk chunk;
        chunk.size = size;
        chunk.data = bytes.getData();
        EXPECT_EQ (effect.getChunk (chunkId, &chunk), AaxResults::success);
        EXPECT_EQ (chunk.type, chunkId);
        bytes.setSize (chunk.size);

        if (name != nullptr)
            *name = chunk.name;

        return bytes;
    }

    static AcfResult restore (AaxEffectParameters& effect, std::uint32_t chunkId, juce::MemoryBlock bytes)
    {
        AaxChunk chunk;
        chunk.type = chunkId;
        chunk.size = (std::uint32_t) bytes.getSize();
        chunk.data = bytes.getData();
        return effect.setChunk (chunkId, &chunk);
    }
};
