#pragma once

#include <cstdint>

/** The interface revision of this project's AAX stand-in layer, reported by ACFGetSDKVersion in
    place of an AAX SDK's own constant: upper 32 bits major, lower 32 bits minor. Raise it whenever
    an interface in platform/aax changes, so that a host built against another revision can tell.
*/
inline constexpr std::uint64_t aaxSdkVersion = 0x0000000100000000ull;
