#pragma once

#include <juce_core/juce_core.h>

/** Unpacks the ".zip" archives that installers and downloads leave in a folder.

    Each archive directly in the folder whose extension is exactly ".zip" is renamed
    "<name>.unpacking", extracted into that folder (overwriting existing files) and deleted. An
    archive that cannot be read, that holds an entry whose name `checkEntryName` refuses or which
    would land outside the folder (or a symbolic link), or whose extraction fails is kept, renamed
    "<name>.failed", and a notice says so; entries extracted before a failure stay. An archive with
    a refused entry is not extracted at all. A "<name>.unpacking" archive found at the start is one
    whose extraction ended the program: it is set aside as "<name>.failed" the same way, so it can
    never end the program twice. Failed archives are never tried again.
*/
struct PendingArchives
{
    static void unpackAll (const juce::File& folder);

    /** Unpacks one archive as described above; returns true when it was extracted and deleted. */
    static bool unpack (const juce::File& archive, const juce::File& folder);

    /** Checks an entry name as text before any file operation sees it: a relative path whose
        every part passes the check of every name from outside (`PathNameCheck::checkRelativePath`:
        well-formed UTF-8, at most 255 bytes, no drive prefix, no backslash, no control character,
        no empty, "." or ".." part and none that begins with "~"; a folder entry may end in "/").
        Every archive door checks its entries here.
    */
    static juce::Result checkEntryName (const juce::String& name);

    /** Checks one entry before it is extracted into the folder: its name (`checkEntryName`), no
        symbolic link, and a target inside the folder.
    */
    static juce::Result checkEntry (const juce::ZipFile::ZipEntry& entry, const juce::File& folder);

    static const juce::String unpackingSuffix, failedSuffix;

private:
    static juce::Result extract (const juce::File& archive, const juce::File& folder);
    static juce::Result checkEntries (const juce::ZipFile&, const juce::File& folder);
    static void setAside (const juce::File& file, const juce::String& archiveName, const juce::String& reason);
};
