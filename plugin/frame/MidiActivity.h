#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The decaying 0..1 level that shows how much MIDI passes a processor.

    Within a block, notes, controllers, pitch wheel and polyphonic pressure set the block's
    value; other messages leave it as it is. A block above the level sets it at once, a quieter
    one blends in by 10 %; a block without MIDI lets the level fall by 10 %.
*/
namespace MidiActivity
{
    /** The block's value after one message given as raw bytes (read in place). */
    float valueAfter (const juce::uint8* data, int numBytes, float value) noexcept;

    /** The level after a block that held MIDI with the given value. */
    float afterEvents (float level, float value) noexcept;

    /** The level after a block without MIDI. */
    float afterSilence (float level) noexcept;

    /** The whole rule for one block. */
    float update (float level, const juce::MidiBuffer& midi) noexcept;
}
