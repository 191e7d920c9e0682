/*
 * Turns folders and audio files into entries of the "Samples" and "Tracks" branches. Requested
 * folders are recorded under "directories" and given to a scanner; `readAudioFile` gathers facts
 * without touching the tree, and `fileAudio` then picks the branch by length. Files added singly
 * take the same two steps. Keeping reading apart from filing lets slow file access run on any
 * thread while the tree is changed on the message thread, under `lock`.
 */
#include "library/LibraryManager.h"

#include "base/shell/ProgramConstants.h"
#include "library/MyScanner.h"

namespace
{
    // Files of at least this many whole seconds are tracks, shorter ones samples.
    constexpr int trackSeconds = 60;

    const juce::Identifier directoriesType ("directories"), dirType ("dir"), sampleType ("Sample"), trackType ("Track"),
                           pathProperty ("path"), originalFileProperty ("originalFile"), sourceProperty ("source"),
                           titleProperty ("title"), filenameProperty ("filename"), nameProperty ("name"),
                           artistProperty ("artist"), lengthProperty ("length"), durationProperty ("duration"),
                           uidProperty ("UID");

    // For "/Loops/Drums/kick.wav" this gives "kick", and `folderNameOf` gives "Drums", which is
    // used as the artist.
    juce::String baseNameOf (const juce::String& path)     { return juce::File (path).getFileNameWithoutExtension(); }
    juce::String folderNameOf (const juce::String& path)   { return juce::File (path).getParentDirectory().getFileName(); }

    // A property that exists but is empty counts as present and is left alone.
    void setWhenMissing (juce::ValueTree& entry, const juce::Identifier& property, const juce::var& value)
    {
        if (! entry.hasProperty (property))
            entry.setProperty (property, value, nullptr);
    }
}

//==============================================================================
void LibraryManager::scanFolder (const juce::String& folderPath)
{
    auto directories = library.getOrCreateChildWithName (directoriesType, nullptr);

    // Only the recording is skipped for a known folder. The scanner below is launched either way,
    // so asking again rescans all the registered folders.
    if (! directories.getChildWithProperty (pathProperty, folderPath).isValid())
    {
        juce::ValueTree dir (dirType);
        dir.setProperty (pathProperty, folderPath, nullptr);
        directories.appendChild (dir, nullptr);
    }

    launchScanner (foldersToScan());
}

// For folders A and B the first scanner covers A and the second covers A and B, besides whatever
// "directories" already held. `nextUID` is not reset, so files found again get new numbers.
void LibraryManager::rescanFolders (const juce::StringArray& folders)
{
    scanFolders = juce::FileSearchPath();

    for (const auto& folder : folders)
        if (juce::File::isAbsolutePath (folder))
            scanFolders.add (juce::File (folder));

    {
        // Both branches are emptied under one lock, so a lookup never sees just one of them
        // cleared. The block ends before any scanner is launched.
        const juce::ScopedLock sl (lock);
        samples.removeAllChildren (nullptr);
        tracks.removeAllChildren (nullptr);
    }

    for (const auto& folder : folders)
        scanFolder (folder);
}

juce::StringArray LibraryManager::foldersToScan()
{
    juce::StringArray folders;

    // A folder that is missing now is left out of this scan but stays registered, so a later scan
    // includes it once it is back. The absolute path test comes first because `juce::File` expects
    // such a path.
    for (const auto& dir : library.getChildWithName (directoriesType))
        if (const auto path = dir[pathProperty].toString(); juce::File::isAbsolutePath (path) && juce::File (path).exists())
            folders.add (path);

    if (downloadsFolder.isDirectory())
        folders.add (downloadsFolder.getFullPathName());

    return folders;
}

void LibraryManager::launchScanner (const juce::StringArray& folders)
{
    auto* scanner = new MyScanner (*this, folders);
    // Added before the launch so that `stopScanners` can reach it. The array holds weak
    // references, which turn null when a scanner is deleted and do not keep it alive.
    scanners.add (scanner);
    scanner->launchThread();

    if (onScannerLaunched)
        onScannerLaunched (*scanner);
}

void LibraryManager::stopScanners()
{
    // A scanner outlives its manager (it goes at shutdown) but must not read files for it.
    for (auto& scanner : scanners)
        if (auto* running = scanner.get())
            running->stopThread (MyScanner::cancelTimeoutMs);

    scanners.clear();
}

//==============================================================================
LibraryManager::AudioFileFacts LibraryManager::readAudioFile (const juce::String& path)
{
    AudioFileFacts facts;
    facts.path = path;

    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return facts;

    // A rate of zero is refused here because the length is divided by it below.
    if (std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (juce::File (path)));
        reader != nullptr && reader->sampleRate > 0)
    {
        facts.readable = true;
        // A float holds whole numbers exactly up to 16,777,216, about 380 seconds at 44.1 kHz;
        // longer files get a slightly rounded length. At that rate 2,646,000 samples give exactly
        // 60.
        facts.seconds = (double) (float) reader->lengthInSamples / reader->sampleRate;
    }

    return facts;
}

juce::ValueTree LibraryManager::addAudioFile (const juce::String& path)
{
    // The extension is ignored, so "loop_p.wav" is turned away before it is opened. `fileAudio`
    // does not repeat this test.
    if (baseNameOf (path).endsWith ("_p"))
        return {};

    return fileAudio (readAudioFile (path));
}

juce::ValueTree LibraryManager::fileAudio (const AudioFileFacts& facts)
{
    if (! facts.readable)
        return {};

    // The cast drops the fraction: 59.99 seconds becomes 59 and makes a sample, 60.0 makes a
    // track.
    return (int) facts.seconds >= trackSeconds ? fileTrack (facts) : fileSample (facts);
}

juce::ValueTree LibraryManager::addSample (const juce::String& path)
{
    return fileSample (readAudioFile (path));
}

juce::ValueTree LibraryManager::addTrack (const juce::String& path)
{
    return fileTrack (readAudioFile (path));
}

void LibraryManager::fileScannedBatch (const juce::Array<AudioFileFacts>& batch)
{
    for (const auto& facts : batch)
        fileAudio (facts);

    // Sent even when nothing in the batch could be filed. Messages still pending are merged into
    // one callback by the broadcaster.
    sendChangeMessage();
}

//==============================================================================
juce::ValueTree LibraryManager::fileSample (const AudioFileFacts& facts)
{
    // A sample's entry is kept even when its file no longer reads: what the user edited stays.
    const auto& path = facts.path;

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return {};

    const juce::ScopedLock sl (lock);
    auto entry = findOrMakeEntry (samples, sampleType, path);
    const auto legalName = juce::File::createLegalFileName (baseNameOf (path));

    entry.setProperty (titleProperty, legalName, nullptr);
    entry.setProperty (filenameProperty, legalName, nullptr);
    // The path has to be set before `completeEntryFrom`, which derives its names from the entry
    // and not from the facts.
    entry.setProperty (pathProperty, path, nullptr);
    entry.setProperty (sourceProperty, path, nullptr);
    entry.setProperty (originalFileProperty, path, nullptr);
    entry.setProperty (artistProperty, folderNameOf (path), nullptr);
    completeEntryFrom (entry, facts);
    // An entry filed again is renumbered too: with `nextUID` at 10050, a sample numbered 10003
    // becomes 10050.
    giveNewUID (entry);

    // A new entry joins the branch only when its properties are complete, so listeners never see
    // it half filled. One that was found already has a parent.
    if (! entry.getParent().isValid())
        samples.appendChild (entry, nullptr);

    sendChangeMessage();
    return entry;
}

// Unlike a sample, a track needs a readable file. An existing track keeps its title, source and
// length, while its artist and number are set afresh.
juce::ValueTree LibraryManager::fileTrack (const AudioFileFacts& facts)
{
    const auto& path = facts.path;

    if (path.isEmpty() || ! facts.readable)
        return {};

    const juce::ScopedLock sl (lock);
    auto entry = findOrMakeEntry (tracks, trackType, path);

    entry.setProperty (pathProperty, path, nullptr);
    entry.setProperty (originalFileProperty, path, nullptr);
    completeEntryFrom (entry, facts);
    entry.setProperty (artistProperty, folderNameOf (path), nullptr);
    giveNewUID (entry);

    if (! entry.getParent().isValid())
        tracks.appendChild (entry, nullptr);

    return entry;
}

// Compares paths exactly, among direct children only. A new entry is returned detached, and the
// caller, who holds `lock`, appends it.
juce::ValueTree LibraryManager::findOrMakeEntry (juce::ValueTree& branch, const juce::Identifier& type, const juce::String& path)
{
    if (auto existing = branch.getChildWithProperty (pathProperty, path); existing.isValid())
        return existing;

    return juce::ValueTree (type);
}

void LibraryManager::giveNewUID (juce::ValueTree& entry)
{
    const juce::ScopedLock sl (lock);

    // Zero is never given out as a number; counting goes on from 1 instead.
    if (nextUID == 0)
        nextUID = 1;

    entry.setProperty (uidProperty, nextUID++, nullptr);
}

//==============================================================================
void LibraryManager::completeEntry (juce::ValueTree entry)
{
    if (entry.isValid())
        completeEntryFrom (entry, readAudioFile (normaliseStoredPath (entry[pathProperty].toString())));
}

// Leaves the entry untouched when the file could not be read. "length" and "duration" both receive
// the same value in seconds.
void LibraryManager::completeEntryFrom (juce::ValueTree& entry, const AudioFileFacts& facts)
{
    if (! facts.readable)
        return;

    const auto p = normaliseStoredPath (entry[pathProperty].toString());
    const auto baseName = baseNameOf (p);

    setWhenMissing (entry, filenameProperty, baseName);
    setWhenMissing (entry, nameProperty, baseName);
    setWhenMissing (entry, titleProperty, baseName);
    setWhenMissing (entry, sourceProperty, p);
    setWhenMissing (entry, lengthProperty, facts.seconds);
    setWhenMissing (entry, durationProperty, facts.seconds);
    setWhenMissing (entry, artistProperty, folderNameOf (p));
}

juce::String LibraryManager::normaliseStoredPath (const juce::String& path)
{
    // A single pass for each kind of separator: "a//b" becomes "a/b", but "a////b" becomes "a//b".
    return path.replace ("\\\\", "\\").replace ("//", "/");
}
