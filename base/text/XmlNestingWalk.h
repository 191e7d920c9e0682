#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Finds how deep the framework's XML parser would nest its calls on a text, without parsing it.

    The parser calls itself once for every element it enters, and the trees it builds are copied,
    written and deleted by calls that nest just as deep, so a text nested deeply enough overflows
    the stack of whatever thread reads it. This walk takes the same steps as the parser, in one
    pass and without building anything: white space, comments and processing instructions where
    the parser skips them, tag names and attributes by the parser's own character classes, quoted
    values, character blocks, CDATA sections, closing tags, and a tag the parser gives up on (it
    goes on with what follows as text of the element it was in). It stops where the parser runs
    out of input, after which the parser makes no element more.

    It expects what `XmlTextCheck` lets through: well-formed UTF-8, every "&#" the opening of a
    whole character reference, and no "&<".
*/
struct XmlNestingWalk
{
    /** True when no element the parser would make lies more than `maxDepth` levels deep (the
        document element is on the first level, its children on the second).
    */
    static bool staysWithin (const char* data, size_t numBytes, int maxDepth) noexcept;

    /** The levels of elements in a tree the parser built, counted the same way (text is no
        level). It calls itself once a level: for trees within the bound.
    */
    static int depthOf (const juce::XmlElement& element);
};
