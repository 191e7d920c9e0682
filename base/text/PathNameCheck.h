#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

/** Checks the names that come from outside (archive entries, the path of a download or
    installer address, preset and product names) before any of them becomes part of a path.

    The framework reads a path part that begins with "~" as a home folder, and a file made of one
    lies outside every folder: `File::isAChildOf` on it recurses until the stack runs out. Its
    strings take their bytes on trust, and `URL::removeEscapeChars` makes one of whatever bytes
    an address's escapes stand for. So every rule here is applied to bytes, and an address's
    escapes are decoded here, before any `juce::String` is made of what they stand for.
*/
struct PathNameCheck
{
    /** No file system keeps a longer name for one file; real names are far shorter. */
    static constexpr size_t longestNameBytes = 255;

    /** Checks one file or folder name: well-formed UTF-8 (see `Utf8Check`), 1 to 255 bytes,
        neither "." nor "..", not beginning with "~", and without "/", "\", ":" or a control
        character (C0, DEL or C1). The result's message says what is wrong, without the name.
    */
    static juce::Result checkName (std::string_view name);

    /** `checkName` on the bytes the string holds. */
    static juce::Result checkName (const juce::String& name);

    /** Checks a relative path of names joined by "/" (an archive entry): at most 255 bytes in
        all, no drive prefix, each name as `checkName` has it; a folder's path may end in "/".
    */
    static juce::Result checkRelativePath (std::string_view path);

    /** The bytes that the escapes of an address's text stand for ("%2F" a "/", "+" a space, as
        the framework reads them), or nothing when they are no well-formed UTF-8 or hold a null.
    */
    static std::optional<std::string> decodeEscapes (std::string_view encoded);

    /** The names of an address's path (`juce::URL::getSubPath`), split at "/" and "\" after
        decoding its escapes, each checked as `checkName` has it; nothing when the path is empty
        or any of its names fails.
    */
    static std::optional<juce::StringArray> addressPathNames (const juce::String& encodedPath);
};
