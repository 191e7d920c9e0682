/*
 * Works through a folder's archives one at a time: unpackAll picks the files, unpack settles what
 * becomes of each, and extract writes the entries once checkEntries has passed them. A failure
 * travels up as a juce::Result whose message ends in the log line, so one bad archive does not
 * stop the next.
 */
#include "app/data/PendingArchives.h"

void PendingArchives::unpackAll (const juce::File& folder)
{
    // The list is complete before the first archive is opened, so a new ".zip" that comes out of
    // another archive waits for the next call.
    for (const auto& archive : folder.findChildFiles (juce::File::findFiles, false, "*.zip"))
        if (archive.getFileExtension() == ".zip" && archive.existsAsFile())
            unpack (archive, folder);
}

bool PendingArchives::unpack (const juce::File& archive, const juce::File& folder)
{
    // extract's ZipFile is a local and is gone by now; on Windows an archive still open could not
    // be deleted.
    const auto result = extract (archive, folder);

    if (result.wasOk() && archive.deleteFile())
        return true;

    // "a.zip" becomes "a.zip.failed", which the "*.zip" pattern does not match, so a later call
    // passes it over.
    const auto keptAs = archive.getSiblingFile (archive.getFileName() + ".failed");
    const auto renamed = archive.moveFileTo (keptAs);
    juce::Logger::writeToLog ("Could not unpack " + archive.getFullPathName() + ": "
                              + (result.failed() ? result.getErrorMessage() : juce::String ("cannot delete it"))
                              + (renamed ? "; kept as " + keptAs.getFileName() : juce::String ("; left in place")));
    return false;
}

juce::Result PendingArchives::extract (const juce::File& archive, const juce::File& folder)
{
    juce::ZipFile zip (archive);

    if (zip.getNumEntries() == 0)
        return juce::Result::fail ("not a readable archive");

    if (const auto check = checkEntries (zip, folder); check.failed())
        return check;

    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto r = zip.uncompressEntry (i, folder, juce::ZipFile::OverwriteFiles::yes,
                                                juce::ZipFile::FollowSymlinks::no);
            r.failed())
            return r;

    return juce::Result::ok();
}

juce::Result PendingArchives::checkEntries (const juce::ZipFile& zip, const juce::File& folder)
{
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        const auto name = entry->filename.replaceCharacter ('\\', '/');

        if (entry->isSymbolicLink)
            return juce::Result::fail ("entry " + name + " is a symbolic link");

        if (name.isNotEmpty() && ! folder.getChildFile (name).isAChildOf (folder))
            return juce::Result::fail ("entry " + name + " lies outside " + folder.getFullPathName());
    }

    return juce::Result::ok();
}
