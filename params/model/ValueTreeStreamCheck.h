#pragma once

#include <cstddef>

/** Checks that bytes hold exactly one value tree in the framework's binary stream form.

    The framework's reader trusts the counts it reads, so a damaged or hostile file can make it
    reserve huge child lists or loop for billions of properties. Only data this check accepts is
    handed to it: every count and size fits the bytes that remain, names are non-empty, property
    values are plain (no arrays, no NaN doubles), no tree names a property twice, nesting is bounded and nothing
    trails the tree.
*/
struct ValueTreeStreamCheck
{
    /** Deeper trees than this are not ours. */
    static constexpr int maximumDepth = 64;

    static bool isWellFormed (const void* data, std::size_t numBytes);
};
