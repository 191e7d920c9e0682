#pragma once

#include <cstdint>

/** One short MIDI message as it travels through the host's MIDI nodes. */
struct AaxMidiPacket
{
    static constexpr int maxBytes = 4;    ///< longer messages (system exclusive) do not fit a packet

    std::uint32_t timestamp = 0;          ///< sample offset within the render block
    std::uint32_t length = 0;
    std::uint8_t data[maxBytes] {};
};
