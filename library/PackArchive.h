#pragma once

#include <juce_core/juce_core.h>

/** Installs a downloaded pack archive into the application-data folder.

    Entries are extracted in order, keeping their inner paths. Each must pass the shared archive
    check (`PendingArchives::checkEntry`) and lie below one of `installFolders`, so an archive can
    never reach the library, the settings or the installers kept beside them. Each file is written
    to a temporary sibling and then moved over the old one. At the first entry that fails,
    extraction stops; the entries before it stay.
*/
struct PackArchive
{
    /** The folders an archive may write into, as its entries' first path parts. */
    static const juce::StringArray installFolders;

    /** A larger entry is refused: presets and sample banks are far smaller. */
    static constexpr juce::int64 largestEntryBytes = 512 * 1024 * 1024;

    /** Fails when the archive does not open, holds no entries or an entry fails. */
    static juce::Result install (const juce::File& archive, const juce::File& appDataFolder);

private:
    static juce::Result installEntry (juce::ZipFile& zip, int index, const juce::File& appDataFolder);
    static juce::Result writeEntry (juce::ZipFile& zip, int index, const juce::File& target);
};
