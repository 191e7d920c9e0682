#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** An archive of stored (uncompressed) entries whose names are the bytes given, so that
    names no string could hold can be written too; each entry holds `content`.
*/
inline juce::MemoryBlock rawArchive (const std::vector<std::string>& names, const std::string& content = "x")
{
    juce::MemoryOutputStream out, directory;
    constexpr short utf8NamesFlag = 1 << 11;

    for (const auto& name : names)
    {
        const auto offset = (int) out.getPosition();
        out.writeInt (0x04034b50);
        out.writeShort (20);
        out.writeShort (utf8NamesFlag);
        out.writeShort (0);                         // stored
        out.writeInt (0);                           // time and date
        out.writeInt (0);                           // checksum, not checked by the reader
        out.writeInt ((int) content.size());
        out.writeInt ((int) content.size());
        out.writeShort ((short) name.size());
        out.writeShort (0);
        out.write (name.data(), name.size());
        out.write (content.data(), content.size());

        directory.writeInt (0x02014b50);
        directory.writeShort (20);
        directory.writeShort (20);
        directory.writeShort (utf8NamesFlag);
        directory.writeShort (0);
        directory.writeInt (0);
        directory.writeInt (0);
        directory.writeInt ((int) content.size());
        directory.writeInt ((int) content.size());
        directory.writeShort ((short) name.size());
        directory.writeInt (0);                     // extra and comment lengths
        directory.writeInt (0);                     // disk and internal attributes
        directory.writeInt (0);                     // external attributes
        directory.writeInt (offset);
        directory.write (name.data(), name.size());
    }

    const auto directoryOffset = (int) out.getPosition();
    out << directory;
    out.writeInt (0x06054b50);
    out.writeInt (0);
    out.writeShort ((short) names.size());
    out.writeShort ((short) names.size());
    out.writeInt ((int) directory.getDataSize());
    out.writeInt (directoryOffset);
    out.writeShort (0);
    return out.getMemoryBlock();
}

/** Entry names every archive door refuses before any file operation sees them. */
inline const std::vector<std::string> hostileEntryNames {
    "\xe5/x",
    "a\xda//b",
    "a\xc0\x80" + std::string (40, 'b') + ".zip",
    "a/..",
    "a/../../escaped.txt",
    "",
    "C:/x.txt",
    "a\\..\\..\\escaped.txt",
    "~",
    "~" + std::string (200, 'a'),
    "~/escaped.txt",
    "~root/escaped.txt",
    "a/~b",
    "a/~/b",
    "a\x01" "b",
    "a\tb",
    "a\x7f" "b",
    "a\xc2\x85" "b",
    std::string (256, 'a'),
    "a/" + std::string (254, 'b'),
    "/escaped.txt",
    "./a",
    "a//b",
};
