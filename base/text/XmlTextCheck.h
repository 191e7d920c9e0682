#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Stands in front of the framework's XML parser and refuses text it cannot read safely.

    The parser loops for ever on a processing instruction inside an element and reads past its
    buffer in document type declarations and on malformed UTF-8. The program's own XML (state
    blocks, presets, settings, the plug-in list) has none of these, so text is only parsed when it
    is well-formed UTF-8 (see `Utf8Check`), holds no "<?" but an XML declaration at its very
    start, no "<!" but the openings of comments and CDATA sections, and only whole character
    references ("&#65;", "&#x41;") to characters from U+0001 to U+10FFFF other than surrogates,
    and no "&" right before a "<" (the parser would read what follows as an entity's markup).
    Comment and CDATA contents are checked like any other text: a damaged tag can make the parser
    read a comment's opening as part of the tag and so see what a comment would hide.

    The parser, and whatever copies, writes or deletes the tree it builds, calls itself once for
    every level of nesting, so text whose elements nest deeper than `maxNestingDepth` (as the
    parser would read them, see `XmlNestingWalk`) is refused too.
*/
struct XmlTextCheck
{
    /** The deepest nesting of elements let through. The program's own documents nest a few
        levels. Parsing a text, building its value tree and writing both back fill a 512 KB
        thread stack at about 1,500 levels in a release build and 280 under AddressSanitizer, so
        this bound leaves more than half of such a stack free in either.
    */
    static constexpr int maxNestingDepth = 128;

    /** True when the bytes pass the check above. */
    static bool isSafeToParse (const void* data, size_t numBytes) noexcept;

    /** The same check on the bytes a string holds (up to its first null). */
    static bool isSafeToParse (const juce::String& text) noexcept;

    /** The text of bytes that pass the check; nothing otherwise. */
    static std::optional<juce::String> toText (const void* data, size_t numBytes);

    /** The text of a file that passes the check; nothing when it cannot be read or is refused. */
    static std::optional<juce::String> readText (const juce::File& file);

    /** The document element of text that passes the check; null when it is refused or holds no
        XML element.
    */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);
    static std::unique_ptr<juce::XmlElement> parse (const juce::File& file);
};
