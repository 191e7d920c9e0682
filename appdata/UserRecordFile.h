#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reading and writing the user record's file: exactly the bytes of
    `juce::ValueTree::writeToStream`, read back with `juce::ValueTree::readFromStream`.

    The file can be edited or damaged outside the program, and the framework's reader trusts the
    counts it finds (a damaged count can make it allocate gigabytes, loop for a long time or recurse
    until the stack runs out), and its strings trust their bytes (malformed UTF-8 in a name makes
    two names one, in a value it reads past a buffer). So the bytes are first walked with bounds
    checks, names and string values checked as UTF-8; only a stream that is whole is handed to
    the framework.
*/
struct UserRecordFile
{
    enum class Outcome
    {
        read,       // the file held a valid record
        empty,      // there was no file, or it was empty
        damaged     // the file held something that is no record; it was copied aside
    };

    /** Reads the record from `file` into `record`, which is left as it is unless the result is
        `read`. A damaged file is first copied to a sibling named "<name>.bad".
    */
    static Outcome load (const juce::File& file, juce::ValueTree& record);

    /** Writes the record through a temporary sibling; returns false (and logs) when it could not. */
    static bool save (const juce::File& file, const juce::ValueTree& record);

    /** True when `data` is a complete value-tree stream that the framework reads safely. */
    static bool isWholeStream (const void* data, size_t size);
};

//==============================================================================
/** The string without every character that is not an ASCII letter, digit or "_". */
juce::String makeIdentifierSafe (const juce::String& text);

/** A deep copy of the tree without the properties that carry credentials (passwords, tokens,
    secrets), at every level; they must never reach the plain user file.
*/
juce::ValueTree withoutCredentials (const juce::ValueTree& tree);
