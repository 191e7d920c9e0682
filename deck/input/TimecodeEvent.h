#pragma once

/** One reading of the timecode decoder, taken during a block and turned into output at its end. */
struct TimecodeEvent
{
    float sampleIndex = 0.0f;   // position within the block
    float speed = 0.0f;         // the speed estimate after this reading
    float level = 0.0f;         // the signal level when it was taken
};
