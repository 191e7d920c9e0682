#pragma once

#include <cstdint>

/** The host's transport at the first sample of one render callback, as its transport interface
    reports it.
*/
struct AaxTransport
{
    bool isPlaying = false;
    double tempo = 120.0;                 ///< quarter notes per minute
    std::int32_t timeSignatureNumerator = 4;
    std::int32_t timeSignatureDenominator = 4;
    std::int64_t samplePosition = 0;      ///< the block's first sample on the host's timeline
    double ppqPosition = 0.0;             ///< the same point in quarter notes
};
