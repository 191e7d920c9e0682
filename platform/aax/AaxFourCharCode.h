#pragma once

#include <cstdint>

/** Packs a four-character code into 32 bits, the first character in the most significant byte
    ("Vlmr" becomes 0x566C6D72), the form AAX uses for manufacturer, product and chunk codes.
*/
constexpr std::uint32_t aaxFourCharCode (const char* code) noexcept
{
    return (static_cast<std::uint32_t> (static_cast<unsigned char> (code[0])) << 24)
         | (static_cast<std::uint32_t> (static_cast<unsigned char> (code[1])) << 16)
         | (static_cast<std::uint32_t> (static_cast<unsigned char> (code[2])) << 8)
         |  static_cast<std::uint32_t> (static_cast<unsigned char> (code[3]));
}
