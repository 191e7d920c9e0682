#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Checks that bytes from outside are well-formed UTF-8 before they become a `juce::String`.

    The framework's strings take their bytes on trust: an overlong form (C0 80 for a null), a
    sequence cut short, a surrogate or a code point above U+10FFFF makes its character walkers
    step over the end of a buffer or count a length that its writers do not keep to. Every door
    that turns outside bytes into text (service answers, state blocks, preset and settings files,
    archive entry names) asks here first.
*/
struct Utf8Check
{
    /** True when the bytes are a sequence of shortest-form UTF-8 characters, U+0000 to U+10FFFF,
        without surrogates. No bytes at all count as well-formed.
    */
    static bool isWellFormed (const void* data, size_t numBytes) noexcept;

    /** The same check on the bytes a string holds (up to its first null). */
    static bool isWellFormed (const juce::String& text) noexcept;

    /** The text of well-formed bytes, without a leading byte-order mark; nothing otherwise, and
        nothing for more bytes than a string can count.
    */
    static std::optional<juce::String> toString (const void* data, size_t numBytes);
};
