/*
 * Turns the archives in a folder into files beside them, with each archive's name carrying its
 * state. unpackAll first retires archives still marked from an earlier run, then hands the rest to
 * unpack, which marks, extracts, and deletes or sets aside. Nothing is held in memory between
 * calls, so a later run learns what happened from the names alone.
 */
#include "appdata/PendingArchives.h"

#include "base/text/PathNameCheck.h"
#include "base/text/Utf8Check.h"
#include "params/model/NoticeSink.h"

#include <string_view>

const juce::String PendingArchives::unpackingSuffix (".unpacking"), PendingArchives::failedSuffix (".failed");

void PendingArchives::unpackAll (const juce::File& folder)
{
    // Runs before this call marks any archive, so its own marks are not taken for interrupted
    // ones. Dropping the suffix's 10 characters turns "a.zip.unpacking" into "a.zip", from which
    // setAside makes "a.zip.failed".
    for (const auto& interrupted : folder.findChildFiles (juce::File::findFiles, false, "*.zip" + unpackingSuffix))
        setAside (interrupted, interrupted.getFileName().dropLastCharacters (unpackingSuffix.length()),
                  "the program ended while unpacking it");

    // The list is complete before the loop starts, so an archive may be gone by its turn. The
    // extension is compared again because the wildcard can match ".ZIP" where file names ignore
    // case.
    for (const auto& archive : folder.findChildFiles (juce::File::findFiles, false, "*.zip"))
        if (archive.getFileExtension() == ".zip" && archive.existsAsFile())
            unpack (archive, folder);
}

bool PendingArchives::unpack (const juce::File& archive, const juce::File& folder)
{
    // Marked first: should the extraction end the program, the next start finds the mark.
    const auto marked = archive.getSiblingFile (archive.getFileName() + unpackingSuffix);

    if (! archive.moveFileTo (marked))
    {
        NoticeSink::show ("Could not unpack " + archive.getFullPathName() + ": cannot rename it; left in place");
        return false;
    }

    const auto result = extract (marked, folder);

    // The order matters: the archive is deleted only after a complete extraction, and a failed
    // deletion is set aside too, with its own reason.
    if (result.wasOk() && marked.deleteFile())
        return true;

    setAside (marked, archive.getFileName(), result.failed() ? result.getErrorMessage() : juce::String ("cannot delete it"));
    return false;
}

void PendingArchives::setAside (const juce::File& file, const juce::String& archiveName, const juce::String& reason)
{
    const auto keptAs = file.getSiblingFile (archiveName + failedSuffix);
    const auto renamed = file.moveFileTo (keptAs);
    NoticeSink::show ("Could not unpack " + file.getSiblingFile (archiveName).getFullPathName() + ": " + reason
                      + (renamed ? "; kept as " + keptAs.getFileName() : "; left as " + file.getFileName()));
}

juce::Result PendingArchives::extract (const juce::File& archive, const juce::File& folder)
{
    juce::ZipFile zip (archive);

    // A file that is no archive and an archive without entries both show zero entries, so both are
    // refused.
    if (zip.getNumEntries() == 0)
        return juce::Result::fail ("not a readable archive");

    // Every entry is checked before the first is written, so a refused last entry still leaves the
    // folder untouched.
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
        if (const auto check = checkEntry (*zip.getEntry (i), folder); check.failed())
            return check;

    return juce::Result::ok();
}

juce::Result PendingArchives::checkEntry (const juce::ZipFile::ZipEntry& entry, const juce::File& folder)
{
    const auto& name = entry.filename;

    if (const auto check = checkEntryName (name); check.failed())
        return check;

    if (entry.isSymbolicLink)
        return juce::Result::fail ("entry " + name + " is a symbolic link");

    // The name check works on text alone; this one tests the resolved path. A folder is not its
    // own child, so a name that resolves to the folder itself is refused as well.
    if (! folder.getChildFile (name).isAChildOf (folder))
        return juce::Result::fail ("entry " + name + " lies outside " + folder.getFullPathName());

    return juce::Result::ok();
}

juce::Result PendingArchives::checkEntryName (const juce::String& name)
{
    // The archive reader copies a name's bytes as they stand, so the string holds them unchanged
    // up to a null, where the framework's every later use of the name ends too.
    const std::string_view text (name.toRawUTF8());

    // Comes first, and reports without the name, because the later messages quote it as text.
    if (! Utf8Check::isWellFormed (text.data(), text.size()))
        return juce::Result::fail ("an entry name is no UTF-8 text");

    if (text.empty())
        return juce::Result::fail ("an entry has no name");

    if (const auto check = PathNameCheck::checkRelativePath (text); check.failed())
        return juce::Result::fail ("entry \"" + name + "\" " + check.getErrorMessage());

    return juce::Result::ok();
}
