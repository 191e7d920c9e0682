#include "library/PackArchive.h"

#include "appdata/PendingArchives.h"
#include "appdata/SafeFileWrite.h"

const juce::StringArray PackArchive::installFolders { "Presets", "SampleBanks", "Downloads" };

juce::Result PackArchive::install (const juce::File& archive, const juce::File& appDataFolder)
{
    juce::ZipFile zip (archive);

    if (zip.getNumEntries() == 0)
        return juce::Result::fail (archive.getFileName() + " is no readable archive");

    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto r = installEntry (zip, i, appDataFolder); r.failed())
            return r;

    return juce::Result::ok();
}

juce::Result PackArchive::installEntry (juce::ZipFile& zip, int index, const juce::File& appDataFolder)
{
    const auto& entry = *zip.getEntry (index);

    if (const auto check = PendingArchives::checkEntry (entry, appDataFolder); check.failed())
        return check;

    const auto& name = entry.filename;

    if (! installFolders.contains (name.upToFirstOccurrenceOf ("/", false, false)) || ! name.containsChar ('/'))
        return juce::Result::fail ("entry " + name + " lies outside the pack folders");

    const auto target = appDataFolder.getChildFile (name);

    if (name.endsWithChar ('/'))
        return target.createDirectory();

    return writeEntry (zip, index, target);
}

juce::Result PackArchive::writeEntry (juce::ZipFile& zip, int index, const juce::File& target)
{
    const auto& name = zip.getEntry (index)->filename;

    if (zip.getEntry (index)->uncompressedSize > largestEntryBytes)
        return juce::Result::fail ("entry " + name + " is too large");

    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

    if (in == nullptr)
        return juce::Result::fail ("entry " + name + " cannot be read");

    // The stated size may lie: reading stops one byte past the limit either way.
    juce::MemoryBlock bytes;
    in->readIntoMemoryBlock (bytes, largestEntryBytes + 1);

    if ((juce::int64) bytes.getSize() > largestEntryBytes)
        return juce::Result::fail ("entry " + name + " is too large");

    if ((juce::int64) bytes.getSize() != zip.getEntry (index)->uncompressedSize)
        return juce::Result::fail ("entry " + name + " is damaged");

    if (! replaceFileContent (target, bytes.getData(), bytes.getSize()))
        return juce::Result::fail ("entry " + name + " cannot be written");

    return juce::Result::ok();
}
