#pragma once

#include "appdata/OwnedUntilShutdown.h"
#include "service/API_Adaptor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class LibraryReader;
class MyScanner;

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
    /** Registers the folder (once, by exact path) and starts a scanner over every registered
        folder that exists, then "Downloads". Message thread.
    */
    void scanFolder (const juce::String& folderPath);

    /** Makes the folders `scanFolders`, empties "Samples" and "Tracks" and scans each folder in
        turn (a scanner per folder, each over the folders before it too). Message thread.
    */
    void rescanFolders (const juce::StringArray& folders);

    /** Files the file as a sample (under 60 s) or a track; invalid when it is a store preview
        ("_p" name) or no readable audio. Message thread.
    */
    juce::ValueTree addAudioFile (const juce::String& path);
    juce::ValueTree addSample (const juce::String& path);
    juce::ValueTree addTrack (const juce::String& path);

    /** Fills the entry's missing names, "source", "length", "duration" and "artist" from its file. */
    void completeEntry (juce::ValueTree entry);

    /** A stored path with doubled separators collapsed. */
    static juce::String normaliseStoredPath (const juce::String& path);

    /** What a scan learns of one file; read on any thread, filed on the message thread. */
    struct AudioFileFacts
    {
        juce::String path;
        bool readable = false;
        double seconds = 0.0;   ///< the length in samples at single precision over the rate
    };

    /** Opens the file once with `formatManager`; any thread. */
    AudioFileFacts readAudioFile (const juce::String& path);

    /** Files what a scan read, as `addAudioFile` would. Message thread. */
    juce::ValueTree fileAudio (const AudioFileFacts& facts);

    /** Files a scanner's batch and sends one change message. Message thread. */
    void fileScannedBatch (const juce::Array<AudioFileFacts>& batch);

    /** Files a scanner reads before it hands them to the message thread. */
    int scanBatchSize = 64;

    /** Called with each scanner as it is launched (tests reach it through this). */
    std::function<void (MyScanner&)> onScannerLaunched;

    //==============================================================================
    /** Files a pack record under the category: by "id", else replacing one of the same "name". */
    void addOrUpdatePack (const juce::String& category, const juce::ValueTree& description);

    /** The filed pack record; asks the store for it ("Sample Player" always, others when missing). */
    juce::ValueTree getPackByName (const juce::String& category, const juce::String& name);
    juce::ValueTree getPackById (const juce::String& category, int id);

    /** Has the service client download a web address; other text fetches nothing. */
    void fetchMediaForUrl (const juce::URL& url);

    /** The service answers this many stored responses or more first drops its stale ones. */
    static constexpr int responsesBeforePurge = 10;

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

    juce::StringArray foldersToScan();
    void launchScanner (const juce::StringArray& folders);
    void stopScanners();
    juce::ValueTree fileSample (const AudioFileFacts& facts);
    juce::ValueTree fileTrack (const AudioFileFacts& facts);
    void completeEntryFrom (juce::ValueTree& entry, const AudioFileFacts& facts);
    void giveNewUID (juce::ValueTree& entry);
    juce::ValueTree findOrMakeEntry (juce::ValueTree& branch, const juce::Identifier& type, const juce::String& path);

    bool handleServiceResponse (const ServiceResponse& response);
    void installDownload (const ServiceResponse& response);
    bool fileProductPacks (const ServiceResponse& response);

    OwnedUntilShutdown<LibraryReader> reader;

    // Message thread: the scanners this manager launched, stopped before it goes.
    juce::Array<juce::WeakReference<MyScanner>> scanners;

    // Guarded by `lock`: the branches whose files this run has read, and whether "Settings" was.
    juce::StringArray branchesRead;
    bool settingsRead = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryManager)
};
