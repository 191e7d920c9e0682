#pragma once

#include <juce_core/juce_core.h>

/** Checks a VST3 project state before the framework's wrapper restores it.

    The wrapper stores its own private block behind the processor's bytes: an empty 64-bit word,
    the block, the block's length as a 64-bit little-endian word and the text "JUCEPrivateData".
    Restoring, it takes the stored length on trust, so a damaged length makes it read outside the
    bytes. Here a length that does not fit counts as no private block at all.
*/
namespace Vst3StateGuard
{
    /** True when the bytes end in the wrapper's marker. */
    bool hasPrivateBlockMarker (const juce::MemoryBlock& bytes);

    /** True when the bytes end in a private block whose stored length fits inside them. */
    bool hasValidPrivateBlock (const juce::MemoryBlock& bytes);

    /** Bytes the wrapper restores safely: the given bytes when they carry no marker or a valid
        private block; otherwise the bytes followed by an empty private block, which the wrapper
        takes off again, so that it passes the bytes whole to the processor.
    */
    juce::MemoryBlock makeSafeToRestore (juce::MemoryBlock bytes);
}
