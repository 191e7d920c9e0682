#pragma once

#include "appdata/CheckedSettingsFile.h"
#include "appdata/CustomPlayHead.h"
#include "appdata/PreviewPlayer.h"
#include "appdata/RecentMidiRing.h"
#include "params/model/TransportSource.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

class AutoUpdater;
class LibraryManager;

/** What exists once per loaded module (the standalone program or one plug-in file), shared by all
    of its processors and editors: the settings file with the audio device set-up, the MIDI device
    lists, the plug-in formats and known plug-ins, the user record, the play head, the ring of
    recent MIDI messages and the program's two global commands.

    Reach it only through `juce::SharedResourcePointer<MySharedData>`: the first holder creates it,
    the last one to let go deletes it. Holders read the members directly. Everything runs on the
    message thread except where a member says otherwise.
*/
template <typename> class InstalledHook;

class MySharedData : public juce::ChangeListener,
                     public juce::ApplicationCommandTarget,
                     public TransportSource
{
public:
    MySharedData();
    ~MySharedData() override;

    //==============================================================================
    static constexpr juce::CommandID managePluginsCommand = 204;
    static constexpr juce::CommandID downloadPluginsCommand = 208;

    /** Installs what "Manage Plugins" opens: the plug-in list window is a view, which the
        program's start-up code supplies. Until one is installed the command is not performed.
    */
    static void setManagePluginsAction (std::function<void()> action);

    /** The program version: 8.09 and 809 for version 8.0.9. */
    static float getVersionNumber() noexcept;
    static int getVersionCode() noexcept;

    /** What every slot of the MIDI log holds until a message comes in. */
    static juce::MidiMessage midiLogPlaceholder();

    /** The product name without its "VL " prefix: "Quorlane". */
    static juce::String productNameWithoutPrefix();

    /** Where the settings file, the user record and the known plug-in list are kept. */
    static juce::File getSettingsFile();
    static juce::File getUserRecordFile();
    static juce::File getPluginListFile();

    //==============================================================================
    /** The audio device manager, created on first use. */
    juce::AudioDeviceManager& getAudioDeviceManager();

    /** Opens the audio device saved in the settings file, or the default device when there is
        none or it cannot be opened, and copies the resulting set-up into `deviceSetup`.
    */
    void initAudioDevice (int numInputChannels, int numOutputChannels);

    /** Samples in one bar at the stored sample rate and the play head's position (see
        `samplesPerBar`), truncated. Safe on the audio thread.
    */
    int getSamplesPerMeasure() const noexcept;

    /** The stored device rate and the shared play head's position, for tempo-synced parameters. */
    double getCurrentSampleRate() const noexcept override;
    juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept override;

    /** The preview player, made on the first call by the maker the sampler installs
        (`PreviewPlayer::setMaker`); null while no maker is installed. Call it only off the audio
        thread (the first call of racing threads creates the one player).
    */
    PreviewPlayer* getAudioPlayer();

    /** Prepares the preview player (creating it when there is none) for the device's rate and
        block size; the root processor calls it whenever it is prepared. Without a player it
        does nothing.
    */
    void preparePreviewPlayer (double sampleRate, int maximumBlockSize);

    /** Adds a playing preview into the root processor's block; on the audio thread. Adds
        nothing before the player exists, and never creates it.
    */
    void addPreviewPlayerOutput (juce::AudioBuffer<float>& block) noexcept;

    /** The update checker, created when there is none. */
    AutoUpdater* getAutoUpdater();

    /** The library manager, created on the first call from whichever thread makes it; never
        null. A caller that finds another thread creating it polls every 100 ms rather than
        blocking. Defined with the library (library/), which also deletes it.
    */
    LibraryManager* getLibraryManager();

    //==============================================================================
    // The user record: who is signed in, and per-user settings.

    /** The e-mail address given for a user who is not signed in. */
    static const juce::String notSignedInAddress;

    void loadUserRecord();

    /** Writes the record to its file, unless the system has been running for less than 10 s. */
    void saveUserRecord();

    juce::String getUserName() const;
    juce::String getUserEmail() const;
    void setBalance (int balance);

    /** The signed-in user's account number, -1 when nobody is signed in. */
    int getUserId() const;

    /** The store credit of a signed-in user, else 0. */
    float getBalance() const;

    /** Removes every child and property of the record, keeping the tree itself (the processors
        and the service client hold it too).
    */
    void clearUserData();

    /** The record's child for this product, created when absent. */
    juce::ValueTree getProductSettings();

    void storeWindowSize (const juce::String& windowName, juce::Rectangle<int> bounds);

    /** (0, 0, width, height) as stored for the window, 0 where nothing was stored. */
    juce::Rectangle<int> getWindowSize (const juce::String& windowName);

    /** A second handle to the record itself, not a deep copy. */
    juce::ValueTree getUserRecordCopy() const;

    /** Sets every property of `source` on the record and appends copies of its children; the
        properties that carry credentials are left out.
    */
    void mergeIntoUserRecord (const juce::ValueTree& source);

    /** True for a signed-in account on the list of accounts that see the developer functions.
        This only opens local user interface; the service checks its own permissions.
    */
    bool isPrivilegedAccount() const;

    //==============================================================================
    // The known plug-in list: scanned plug-ins plus the internal effects.

    void loadPluginList();
    void savePluginList();

    /** Leaves only the internal effects in the list; the blacklist stays. */
    void resetPluginList();

    juce::Array<juce::PluginDescription> getInstrumentTypes() const;
    juce::Array<juce::PluginDescription> getEffectTypes() const;

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The commands of the plug-in menu, made at their first use. The framework's command
        manager registers with the desktop, which a host's thread must not reach while the
        plug-in's own message thread runs, so it is never made where the shared data is.
        Message thread.
    */
    juce::ApplicationCommandManager& getCommandManager();

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    //==============================================================================
    /** One record per MIDI device, reset with every device change. */
    struct MidiDeviceSlot
    {
        juce::int64 first = 0, second = 0;
    };

    juce::ValueTree userRecord { "userData" };
    bool developerMode = false;
    bool searchOverlayHidden = true;
    juce::AudioPluginFormatManager formatManager;
    juce::KnownPluginList knownPluginList;
    juce::MidiKeyboardState keyboardState;

    /** Written by the effects host on the audio thread, read by the MIDI monitor. */
    RecentMidiRing recentMidiMessages;

    std::unique_ptr<CheckedSettingsFile> settings;
    juce::ComponentAnimator animator;
    CustomPlayHead playHead;

    /** The stored device set-up. Processors read its sample rate and block size on the audio
        thread, and the audio processor writes them when it is prepared.
    */
    juce::AudioDeviceManager::AudioDeviceSetup deviceSetup;

    juce::Array<juce::MidiDeviceInfo> midiInputs, midiOutputs;
    juce::OwnedArray<MidiDeviceSlot> midiInputSlots, midiOutputSlots;

    /** The remembered folder, kept across runs in the user record's "directory". */
    juce::String currentDirectory;

    /** Replace it only before any processor is prepared: blocks read `publishedPlayer`. */
    std::unique_ptr<PreviewPlayer> audioPlayer;

    /** Guards the creation of `audioPlayer`; the audio thread never takes it. */
    juce::CriticalSection audioPlayerLock;

    /** The player the audio thread plays, set once `getAudioPlayer` has created it. */
    std::atomic<PreviewPlayer*> publishedPlayer { nullptr };

    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<AutoUpdater> updater;

    /** Deletes the library manager where its class is known (library/). */
    struct LibraryManagerDeleter
    {
        void operator() (LibraryManager*) const noexcept;
    };

    std::unique_ptr<LibraryManager, LibraryManagerDeleter> libraryManager;

    /** Guards the creation of `libraryManager`; only ever tried, never waited on. */
    juce::CriticalSection libraryManagerLock;

    /** Opens a web page, by default through `WebPageLauncher` (http and https only, no shell);
        command 208 and the news cards go through it (tests replace it).
    */
    std::function<void (const juce::URL&)> openWebPage;

    /** Milliseconds since the system started; `saveUserRecord` asks it (tests replace it). */
    std::function<juce::uint32()> getUptimeMilliseconds;

private:
    static InstalledHook<void()>& managePluginsAction();

    void installStyleSheet();
    void removeStyleSheet();
    void moveLegacySettings();
    void handleDeviceChange();
    void storeDeviceState();
    juce::ValueTree getWindowChild (const juce::String& windowName);

    juce::WeakReference<juce::LookAndFeel> styleSheet;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySharedData)
};
