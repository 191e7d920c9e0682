/*
 * Builds the library tree, loads the stored settings and branches into the manager, and saves them
 * when it is destroyed. The constructor makes the folders, attaches the empty branches, starts the
 * reader, then restores the scan folders and connects to the service. Other threads and callers
 * meet at `lock`, which the lookups take before they walk the tree. `branchesRead` and
 * `settingsRead` collect what was loaded during the run, and `writeBack` consults them at the end
 * to decide which files may be replaced.
 */
#include "library/LibraryManager.h"

#include "appdata/ProblemReport.h"
#include "appdata/SafeFileWrite.h"
#include "base/shell/ProgramConstants.h"
#include "dsp/codecs/AudioFileFormats.h"
#include "library/LibraryReader.h"
#include "params/model/NoticeSink.h"
#include "params/model/ValueTreeStreamCheck.h"

#include <ProductIdentity.h>

namespace
{
    // The manager waits this long at destruction for a load to honour its stop request.
    constexpr int readerStopTimeoutMs = 10000;

    const juce::Identifier uidProperty ("UID"), pathProperty ("path"), audioFileProperty ("audioFile"),
                           settingsType ("settings"), libraryType ("Library"), pathListType ("PathList"),
                           pathType ("pathType");

    // Depth first: a node is tested before its children and the first match ends the search. With
    // the branch order set up by the constructor, a path held by both a sample and a track
    // therefore yields the sample, whereas `findItemByUid` prefers the track.
    juce::ValueTree findInTree (const juce::ValueTree& node, const juce::Identifier& property, const juce::var& value)
    {
        if (const auto* found = node.getPropertyPointer (property); found != nullptr && *found == value)
            return node;

        for (const auto& child : node)
            if (auto match = findInTree (child, property, value); match.isValid())
                return match;

        return {};
    }

    bool writeWithReplace (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        return replaceFileContent (file, bytes.getData(), bytes.getSize());
    }
}

const juce::StringArray LibraryManager::branchNames { "Samples", "Tracks", "Presets", "Packs" };

//==============================================================================
LibraryManager::LibraryManager()
    : writeFile (writeWithReplace)
{
    ensureFolders();

    // Each insertion at index 0 pushes the earlier branches down, so the final order is Packs,
    // Presets, Samples, Tracks.
    for (auto* branch : { &tracks, &samples, &presets, &packs })
        library.addChild (*branch, 0, nullptr);

    // Registered after the branches are attached, so that assembling the empty tree sends no
    // change messages, and before the reader starts, so that changes made by the load do.
    library.addListener (this);
    startReader();
    AudioFileFormats::registerWith (formatManager);
    loadSettings();
    connectToService();
}

// The order matters: the scanners and the reader were handed this manager, so their threads are
// stopped while its members still exist, and the tree is saved only after that.
LibraryManager::~LibraryManager()
{
    stopScanners();

    if (auto* running = reader.get())
        running->stopThread (readerStopTimeoutMs);

    reader.reset();
    library.removeListener (this);
    serviceClient.removeChangeListener (this);
    // The library listener is already removed, so the properties set in here send no change
    // messages.
    writeBack();
}

//==============================================================================
juce::File LibraryManager::getSettingsFile()
{
    return libraryFolder.getChildFile ("Settings");
}

juce::File LibraryManager::getBranchFile (const juce::String& branchName)
{
    return libraryFolder.getChildFile (branchName);
}

juce::ValueTree LibraryManager::readTreeFile (juce::InputStream& input)
{
    // Everything left in the stream goes into memory at once, which is why callers compare the
    // file's size with the limit first.
    juce::MemoryBlock bytes;
    input.readIntoMemoryBlock (bytes);

    // The framework's reader trusts the counts it finds: only checked bytes reach it.
    if (! ValueTreeStreamCheck::isWellFormed (bytes.getData(), bytes.getSize()))
        return {};

    return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
}

//==============================================================================
juce::ValueTree LibraryManager::findNodeWithProperty (const juce::Identifier& property, const juce::var& value)
{
    const juce::ScopedLock sl (lock);
    return findInTree (library, property, value);
}

juce::ValueTree LibraryManager::findEntryForFile (const juce::String& path)
{
    // Held across both searches so that the tree cannot change between them;
    // `findNodeWithProperty` takes it again, which a re-entrant lock allows.
    const juce::ScopedLock sl (lock);

    if (auto entry = findNodeWithProperty (pathProperty, path); entry.isValid())
        return entry;

    return findNodeWithProperty (audioFileProperty, path);
}

juce::ValueTree LibraryManager::findItemByUid (int uid)
{
    const juce::ScopedLock sl (lock);

    // Should a track and a sample share a number, the track is the one loaded.
    if (auto track = tracks.getChildWithProperty (uidProperty, uid); track.isValid())
        return track;

    return samples.getChildWithProperty (uidProperty, uid);
}

juce::ValueTree LibraryManager::getPresetsBranch (const juce::String& processorName)
{
    return getBranchChild (presets, processorName);
}

juce::ValueTree LibraryManager::getPacksBranch (const juce::String& productName)
{
    return getBranchChild (packs, productName);
}

juce::ValueTree LibraryManager::getBranchChild (juce::ValueTree& branch, const juce::String& name)
{
    // A tree needs a type: an empty name has no child.
    if (name.isEmpty())
        return {};

    const juce::ScopedLock sl (lock);
    // Creating a missing child changes the library, so even this getter can cause a change
    // message.
    return branch.getOrCreateChildWithName (name, nullptr);
}

void LibraryManager::showNotification (const juce::String& text)
{
    NoticeSink::show (text);
}

//==============================================================================
void LibraryManager::restoreSettings (juce::ValueTree settingsTree)
{
    // The tree is passed by value but shares its data with the caller's, so children created here
    // appear there too.
    settingsTree.getOrCreateChildWithName (libraryType, nullptr);
    const auto pathList = settingsTree.getOrCreateChildWithName (pathListType, nullptr);

    for (const auto& entry : pathList)
    {
        const auto path = entry[pathProperty].toString();

        // Relative paths are dropped before a `juce::File` is made, since that class expects
        // absolute ones.
        if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
            continue;

        const juce::File folder (path);
        bool known = false;

        // The search stops at the first match. With "C:\Loops" already listed, a stored "c:\loops"
        // counts as known and is not added a second time.
        for (int i = 0; i < scanFolders.getNumPaths() && ! known; ++i)
            known = scanFolders[i].getFullPathName().equalsIgnoreCase (folder.getFullPathName());

        if (folder.exists() && ! known)
            scanFolders.add (folder);
    }
}

// Appends without looking for entries already there, so it expects a tree with no paths in it yet;
// `writeBack` hands it a new one.
void LibraryManager::saveSettings (juce::ValueTree settingsTree) const
{
    settingsTree.getOrCreateChildWithName (libraryType, nullptr);
    auto pathList = settingsTree.getOrCreateChildWithName (pathListType, nullptr);

    for (int i = 0; i < scanFolders.getNumPaths(); ++i)
    {
        juce::ValueTree entry (pathType);
        entry.setProperty (pathProperty, scanFolders[i].getFullPathName(), nullptr);
        pathList.appendChild (entry, nullptr);
    }
}

void LibraryManager::continueUIDsFromSamples()
{
    const juce::ScopedLock sl (lock);
    // Reading one branch is enough, because `writeBack` puts the same number on "Samples" and
    // "Tracks". If the last run stored 10042, the next entry filed gets 10042.
    nextUID = (int) samples.getProperty (uidProperty, firstUID);
}

void LibraryManager::markBranchRead (const juce::String& branchName)
{
    const juce::ScopedLock sl (lock);
    branchesRead.addIfNotAlreadyThere (branchName);
}

//==============================================================================
void LibraryManager::ensureFolders()
{
    // The library folder too, before the reader and the settings both reach for it.
    for (const auto& folder : { userSupportFolder.getChildFile ("Samples").getChildFile ("Downloads"), libraryFolder })
        if (const auto made = folder.createDirectory(); made.failed())
            juce::Logger::writeToLog ("Could not create " + folder.getFullPathName() + ": " + ProblemReport::whyNotCreated (folder, made));
}

void LibraryManager::startReader()
{
    reader.reset (new LibraryReader (*this));
}

void LibraryManager::loadSettings()
{
    const auto file = getSettingsFile();

    // On a first run this creates an empty file. If that fails, `settingsRead` stays false and
    // nothing is written at exit.
    if (! file.exists() && file.create().failed())
        return;

    juce::FileInputStream input (file);

    // Unreadable settings are kept on disk and not written over at exit.
    if (file.isDirectory() || input.failedToOpen() || input.getTotalLength() > largestStoredFileBytes)
        return;

    // Set before the content is parsed, so that a file without a tree, such as the empty one just
    // created, is still filled at exit.
    settingsRead = true;

    if (const auto stored = readTreeFile (input); stored.isValid())
        restoreSettings (stored);
}

void LibraryManager::connectToService()
{
    const auto connect = [] (LibraryManager& manager)
    {
        // Listening starts before the request goes out, so its answer cannot arrive unheard.
        manager.serviceClient.addChangeListener (&manager);
        manager.serviceClient.requestPackList (ProductIdentity::productName);
    };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        connect (*this);
        return;
    }

    // Built on another thread: the message thread may be polling for this very manager, so
    // it is not locked here; it connects the manager once it is free.
    juce::MessageManager::callAsync ([connect, weak = juce::WeakReference<LibraryManager> (this)]
    {
        // The manager may have been destroyed before this call runs; the weak reference is then
        // null and nothing happens.
        if (auto* manager = weak.get())
            connect (*manager);
    });
}

//==============================================================================
void LibraryManager::writeBack()
{
    // The number stored is the next free one, not the last one used, and it sits on the branch
    // itself rather than on an entry.
    samples.setProperty (uidProperty, nextUID, nullptr);
    tracks.setProperty (uidProperty, nextUID, nullptr);

    // Only what this run has read goes back: a file it could not read stays as it was.
    for (const auto& name : branchesRead)
        writeTree (getBranchFile (name), library.getChildWithName (name));

    if (settingsRead)
    {
        juce::ValueTree settingsTree (settingsType);
        saveSettings (settingsTree);
        writeTree (getSettingsFile(), settingsTree);
    }
}

void LibraryManager::writeTree (const juce::File& file, const juce::ValueTree& tree)
{
    // The tree is serialised completely in memory first, so `writeFile` receives the finished
    // content as one block. A failure is only logged, and the remaining files are still written.
    juce::MemoryOutputStream out;
    tree.writeToStream (out);

    if (! writeFile (file, out.getMemoryBlock()))
        juce::Logger::writeToLog ("The library kept its old " + file.getFullPathName());
}
