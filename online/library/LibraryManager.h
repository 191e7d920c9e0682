#pragma once

#include "app/data/OwnedUntilShutdown.h"
#include "online/service/API_Adaptor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class LibraryReader;

/** The process's one keeper of the user's library: the tree "Library" with the branches
    "Packs", "Presets", "Samples" and "Tracks", stored as files of those names in the library
    folder, and the folders the user has chosen to scan, stored in its "Settings" file.

    The stored branches are loaded by a `LibraryReader` on its own thread as the manager is built;
    `lock` is held for the whole load, so every lookup made meanwhile waits for the library to be
    in place. At destruction the manager writes back each branch that this run read, and the
    settings. Every change anywhere in the library becomes a change message.

    It also owns the service client that the store's views share, and the audio formats that
    scans open files with. It may be built on any thread.
*/
class LibraryManager  : public juce::ChangeBroadcaster,
                        public juce::ChangeListener,
                        public juce::ValueTree::Listener,
                        public juce::ComponentListener
{
public:
    LibraryManager();
    ~LibraryManager() override;

    //==============================================================================
    /** The names of the stored branches, in the order they are read and written. */
    static const juce::StringArray branchNames;

    /** The identifier the first sample or track of a new library gets. */
    static constexpr int firstUID = 10000;

    /** Larger branch or settings files are no library of ours: they are kept, not read. */
    static constexpr juce::int64 largestStoredFileBytes = 256 * 1024 * 1024;

    static juce::File getSettingsFile();
    static juce::File getBranchFile (const juce::String& branchName);

    /** The tree a branch or settings file holds, or an invalid tree unless it holds exactly one
        well-formed tree. Check the size against `largestStoredFileBytes` first.
    */
    static juce::ValueTree readTreeFile (juce::InputStream& input);

    //==============================================================================
    /** The first node of the library, in pre-order from "Library" itself, whose property has
        that value; an invalid tree when none has.
    */
    juce::ValueTree findNodeWithProperty (const juce::Identifier& property, const juce::var& value);

    /** The node whose "path" is the path, else the one whose "audioFile" is, else an invalid tree. */
    juce::ValueTree findEntryForFile (const juce::String& path);

    /** The track, else the sample, whose "UID" is the uid (direct children only), else an
        invalid tree.
    */
    juce::ValueTree findItemByUid (int uid);

    /** The processor's preset list below "Presets", appended when missing. */
    juce::ValueTree getPresetsBranch (const juce::String& processorName);

    /** The product's pack list below "Packs", appended when missing. */
    juce::ValueTree getPacksBranch (const juce::String& productName);

    /** Shows a short notice to the user; callable from any thread. */
    static void showNotification (const juce::String& text);

    //==============================================================================
    /** Adds every "PathList" entry that names an existing file or folder to `scanFolders`, once
        each (paths compared without regard to case).
    */
    void restoreSettings (juce::ValueTree settingsTree);

    /** Fills a "settings" tree: an empty "Library", then "PathList" with one "pathType" per
        scan folder.
    */
    void saveSettings (juce::ValueTree settingsTree) const;

    /** Sets `nextUID` from the loaded "Samples" branch's "UID", `firstUID` when it has none. */
    void continueUIDsFromSamples();

    /** Records that the reader has handled the branch, so that it is written back at exit. */
    void markBranchRead (const juce::String& branchName);

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override  { sendChangeMessage(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override               { sendChangeMessage(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override        { sendChangeMessage(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override                { sendChangeMessage(); }
    void valueTreeParentChanged (juce::ValueTree&) override                              { sendChangeMessage(); }
    void valueTreeRedirected (juce::ValueTree&) override                                 { sendChangeMessage(); }

    //==============================================================================
    juce::FileSearchPath scanFolders;
    juce::ValueTree library { "Library" };
    juce::ValueTree samples { "Samples" }, tracks { "Tracks" }, presets { "Presets" }, packs { "Packs" };
    API_Adaptor serviceClient;
    juce::AudioFormatManager formatManager;

    /** Re-entrant; held for a whole load or scan, while an entry is added and for every lookup. */
    juce::CriticalSection lock;
    int nextUID = firstUID;

    /** Writes one file at exit (tests make it fail); returns false when nothing was written. */
    std::function<bool (const juce::File&, const juce::MemoryBlock&)> writeFile;

private:
    void ensureFolders();
    void startReader();
    void loadSettings();
    void connectToService();
    void writeBack();
    void writeTree (const juce::File& file, const juce::ValueTree& tree);
    juce::ValueTree getBranchChild (juce::ValueTree& branch, const juce::String& name);

    OwnedUntilShutdown<LibraryReader> reader;

    // Guarded by `lock`: the branches whose files this run has read, and whether "Settings" was.
    juce::StringArray branchesRead;
    bool settingsRead = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryManager)
};
