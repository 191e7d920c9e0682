#pragma once

#include <juce_core/juce_core.h>

/** Reads the state block a host or a preset hands back: the framework's XML block ("VC2!", the
    text's length as a 32-bit little-endian word, the text, a null).

    The framework parses whatever part of the text is there, and a text cut inside its first tag
    still reads as an element, so a block shorter than it announces is damaged. The text also
    passes `XmlTextCheck` before the framework's parser sees it.
*/
struct StateBlock
{
    /** The block's XML, or null when the block is damaged, refused or holds no XML element. */
    static std::unique_ptr<juce::XmlElement> parse (const void* data, int sizeInBytes);
};
