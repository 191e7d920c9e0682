#pragma once

#include <cstddef>

/** Checks the text of a service answer against JSON's own grammar before the framework's parser
    reads it, and refuses what that parser cannot read safely.

    The framework's parser recurses once per nesting level, takes any character after a "-" for
    a digit, accumulates integer digits in a 64-bit integer and exponent digits in an int without
    a bound. So an answer is read only when it is one JSON value (RFC 8259: strings in double
    quotes with JSON's escapes and no raw control characters, numbers as an optional "-", digits
    without a leading zero, an optional fraction and exponent), arrays and objects are nested at
    most `maximumDepth` deep, integer parts have at most `maximumIntegerDigits` digits and
    exponents at most `maximumExponentDigits`. The bytes must be well-formed UTF-8 already.
*/
struct JsonTextCheck
{
    /** Nineteen decimal digits can exceed the largest 64-bit integer. */
    static constexpr int maximumIntegerDigits = 18;

    /** Three digits reach past the exponent range of a double both ways. */
    static constexpr int maximumExponentDigits = 3;

    static bool isReadable (const char* text, std::size_t numBytes, int maximumDepth);
};
