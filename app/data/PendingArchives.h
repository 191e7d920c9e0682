#pragma once

#include <juce_core/juce_core.h>

/** Unpacks the ".zip" archives that installers and downloads leave in a folder.

    Each archive directly in the folder whose extension is exactly ".zip" is extracted into that
    folder, overwriting existing files, and deleted. An archive that cannot be read, that holds an
    entry which would land outside the folder (or a symbolic link), or whose extraction fails is
    kept, renamed "<name>.failed", and the failure is logged; entries extracted before a failure
    stay. An archive with a path-escaping entry is not extracted at all.
*/
struct PendingArchives
{
    static void unpackAll (const juce::File& folder);

    /** Unpacks one archive as described above; returns true when it was extracted and deleted. */
    static bool unpack (const juce::File& archive, const juce::File& folder);

private:
    static juce::Result extract (const juce::File& archive, const juce::File& folder);
    static juce::Result checkEntries (const juce::ZipFile&, const juce::File& folder);
};
