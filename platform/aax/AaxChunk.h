#pragma once

#include <cstdint>

/** A chunk of stored project data. For a save the host sets data and size to its buffer and
    capacity, and the module fills in type, name, size and the bytes; for a restore the host fills
    in type, size and data.
*/
struct AaxChunk
{
    static constexpr int nameLength = 32;

    std::uint32_t type = 0;
    char name[nameLength] {};
    std::uint32_t size = 0;
    void* data = nullptr;
};
