/*
 * Builds, holds and saves the state that processors and editors share. The constructor moves an
 * old settings file before opening the settings, starts listening to the plug-in list before
 * loading it, and sets a default folder before the user record may replace it. Afterwards, change
 * messages drive the work: a changed plug-in list is written to its file, and a changed device
 * refreshes the stored set-up, the MIDI lists and the preview player. The destructor stores the
 * user record and device state, then writes the settings file while everything they need still
 * exists.
 */
#include "appdata/MySharedData.h"

#include "appdata/CrashLog.h"
#include "appdata/InternalEffectCatalogue.h"
#include "appdata/PendingArchives.h"
#include "appdata/ProblemReport.h"
#include "base/text/XmlTextCheck.h"
#include "appdata/UserRecordFile.h"
#include "base/shell/InstalledHook.h"
#include "base/shell/ProgramConstants.h"
#include "base/style/StyleSheet.h"
#include "service/ServiceFields.h"
#include "service/updates/AutoUpdater.h"
#include "params/model/MeasureLength.h"
#include "params/model/SamplesPerBar.h"
#include "platform/AppDataRoots.h"
#include "platform/WebPageLauncher.h"

#include <AccountSettings.h>
#include <ProductIdentity.h>

namespace
{
    // The set-up a fresh program starts from, before any device was opened.
    constexpr double initialSampleRate = 44100.0;
    constexpr int initialBufferSize = 512;

    // Right after the system starts, the user folders may not be ready (roaming profiles are
    // still being restored); a record written then could replace a good one with an empty one.
    constexpr juce::uint32 minimumUptimeForSaving = 10000;

    constexpr int settingsSaveDelayMilliseconds = 3000;

    const juce::String deviceSetupKey { "DEVICESETUP" };
    const juce::String productNamePrefix { "VL " };

    // The folder and file name parts repeat those in getSettingsFile(), so change both together.
    juce::PropertiesFile::Options settingsOptions()
    {
        juce::PropertiesFile::Options o;
        o.applicationName = MySharedData::productNameWithoutPrefix();
        o.filenameSuffix = ".settings";
        o.folderName = juce::String (ProductIdentity::companyName) + juce::File::getSeparatorString() + "Settings";
        o.osxLibrarySubFolder = "Application Support";
        o.commonToAllUsers = false;
        o.ignoreCaseOfKeyNames = false;
        o.doNotSave = false;
        o.millisecondsBeforeSaving = settingsSaveDelayMilliseconds;
        o.storageFormat = juce::PropertiesFile::storeAsXML;
        o.processLock = nullptr;
        return o;
    }

    // Clearing deletes the old slots, so no pointer to a slot may be kept across a device change.
    // Fresh slots start at zero, and a count of 0 leaves the array empty.
    template <typename Slot>
    void resetSlots (juce::OwnedArray<Slot>& slots, int count)
    {
        slots.clear();

        while (slots.size() < count)
            slots.add (new Slot());
    }
}

const juce::String MySharedData::notSignedInAddress { AccountSettings::notSignedInAddress };

//==============================================================================
MySharedData::MySharedData()
    : recentMidiMessages (midiLogPlaceholder()),
      openWebPage ([] (const juce::URL& url) { WebPageLauncher::open (url); }),
      getUptimeMilliseconds ([] { return juce::Time::getMillisecondCounter(); })
{
    installStyleSheet();

    // Only a default: loadUserRecord() runs later in this constructor and replaces it when the
    // record names a folder that still exists.
    if (const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory); desktop != juce::File())
        currentDirectory = desktop.getFullPathName();

    // Gives readers of the set-up a non-zero rate and block size until a device or the audio
    // processor supplies real ones.
    deviceSetup.sampleRate = initialSampleRate;
    deviceSetup.bufferSize = initialBufferSize;

    formatManager.addFormat (new juce::VST3PluginFormat());

    // Has to come before the settings object is made, so that a moved file is already in place
    // when the settings are read.
    moveLegacySettings();
    settings = std::make_unique<CheckedSettingsFile> (getSettingsFile(), settingsOptions());

    updater = std::make_unique<AutoUpdater>();

    // Registered before loading, so the changes that loading makes are also announced. Change
    // messages arrive later and are merged, so many added types lead to one savePluginList() call
    // rather than one each.
    knownPluginList.addChangeListener (this);
    loadPluginList();

    CrashLog::install();
    loadUserRecord();
    PendingArchives::unpackAll (userSupportFolder);
}

MySharedData::~MySharedData()
{
    // The library writes itself back while the folders and the service settings still stand.
    libraryManager.reset();
    updater.reset();
    knownPluginList.removeChangeListener (this);
    saveUserRecord();

    // Without a device manager nothing was opened in this run, and the device state stored earlier
    // stays as it is.
    if (deviceManager != nullptr)
    {
        deviceManager->removeChangeListener (this);
        storeDeviceState();
    }

    // Must follow storeDeviceState(), which only changes the properties in memory and marks them
    // for saving.
    if (! settings->saveIfNeeded())
        juce::Logger::writeToLog ("Skipped writing " + settings->getFile().getFullPathName());

    // The command manager is a member and outlives this destructor body, so its raw pointer back
    // to this object is cleared first.
    if (commandManager != nullptr)
        commandManager->setFirstCommandTarget (nullptr);
    removeStyleSheet();
}

//==============================================================================
juce::MidiMessage MySharedData::midiLogPlaceholder()
{
    // The cast picks the overload that takes the velocity as a byte from 0 to 127; the other one
    // takes a float from 0 to 1.
    return juce::MidiMessage::noteOn (1, 1, (juce::uint8) 127);
}

float MySharedData::getVersionNumber() noexcept
{
    return (float) getVersionCode() / 100.0f;
}

int MySharedData::getVersionCode() noexcept
{
    // Minor and patch get one decimal digit each: 8.0.9 gives 800 + 0 + 9 = 809. Keep both below
    // 10, since 8.0.10 would give 810, the same as 8.1.0.
    return ProductIdentity::versionMajor * 100 + ProductIdentity::versionMinor * 10 + ProductIdentity::versionPatch;
}

juce::String MySharedData::productNameWithoutPrefix()
{
    const juce::String name (ProductIdentity::productName);
    // The result names the settings file and this product's child in the user record, so a
    // different name would no longer find what was saved under the old one.
    return name.startsWith (productNamePrefix) ? name.substring (productNamePrefix.length()) : name;
}

juce::File MySharedData::getSettingsFile()
{
    // Directly below the user's application-data root, not in `userSupportFolder`.
    return AppDataRoots::currentUserRoot().getChildFile (ProductIdentity::companyName)
                                          .getChildFile ("Settings")
                                          .getChildFile (productNameWithoutPrefix() + ".settings");
}

juce::File MySharedData::getUserRecordFile()
{
    return settingsFolder.getChildFile ("user");
}

juce::File MySharedData::getPluginListFile()
{
    return userSupportFolder.getChildFile ("plugins.xml");
}

//==============================================================================
void MySharedData::installStyleSheet()
{
    auto* sheet = new StyleSheet();
    // A weak reference, which turns null if the sheet is deleted elsewhere; removeStyleSheet()
    // relies on that to avoid deleting it twice.
    styleSheet = sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (sheet);
}

void MySharedData::removeStyleSheet()
{
    // The framework may already have deleted it at shutdown.
    if (auto* sheet = styleSheet.get())
    {
        // The default is reset only while it is still this sheet, so one installed later by other
        // code is left alone. It happens before the delete, so components never draw with a
        // deleted object.
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == sheet)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        delete sheet;
    }
}

void MySharedData::moveLegacySettings()
{
    const auto legacy = userSupportFolder.getChildFile (productNameWithoutPrefix());
    const auto target = settingsFolder.getChildFile (productNameWithoutPrefix() + ".settings");

    if (! legacy.existsAsFile())
        return;

    // moveFileTo() replaces a file already at the target, so an old file that is present wins.
    // After a successful move the check above ends the method on later starts; after a failure the
    // old file is normally still there and the move is tried again.
    if (! target.getParentDirectory().createDirectory() || ! legacy.moveFileTo (target))
        juce::Logger::writeToLog ("Could not move the old settings file " + legacy.getFullPathName());
}

//==============================================================================
juce::AudioDeviceManager& MySharedData::getAudioDeviceManager()
{
    // The listener is added together with the object, so device changes reach handleDeviceChange()
    // whoever asked for the manager first.
    if (deviceManager == nullptr)
    {
        deviceManager = std::make_unique<juce::AudioDeviceManager>();
        deviceManager->addChangeListener (this);
    }

    return *deviceManager;
}

void MySharedData::initAudioDevice (int numInputChannels, int numOutputChannels)
{
    auto& manager = getAudioDeviceManager();
    const auto saved = XmlTextCheck::parse (settings->getValue (deviceSetupKey));

    if (saved != nullptr)
        manager.initialise (numInputChannels, numOutputChannels, saved.get(), true, {}, nullptr);

    // Reached with no device open either because nothing usable was saved or because the saved
    // set-up failed. The null state makes the manager choose default devices.
    if (manager.getCurrentAudioDevice() == nullptr)
        manager.initialise (numInputChannels, numOutputChannels, nullptr, true, {}, nullptr);

    // The change message that opening a device sends arrives later; copying here gives the caller
    // the new set-up as soon as this method returns.
    deviceSetup = manager.getAudioDeviceSetup();
}

void MySharedData::storeDeviceState()
{
    // The manager returns null while no set-up was chosen explicitly. An empty text then replaces
    // the stored one, so an outdated choice does not come back at the next start.
    const auto state = deviceManager->createStateXml();
    const auto text = state != nullptr ? state->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                       : juce::String();

    // This runs as the shared data ends, which can be after the framework's shut-down (a VST3
    // host may release the plug-in's component, which holds the framework, before its
    // controller, which holds the processor). A value set the usual way would start the file's
    // save timer, and with it a new timer thread that nothing starts any more: the next
    // instance's timers would never run. The value goes into the file's properties unannounced
    // and the file is saved at once instead.
    const juce::ScopedLock sl (settings->getLock());
    settings->getAllProperties().set (deviceSetupKey, text);
    // The direct write above does not tell the file that anything changed. Without this flag
    // saveIfNeeded() in the destructor would find nothing to write.
    settings->setNeedsToBeSaved (true);
}

void MySharedData::handleDeviceChange()
{
    const auto current = deviceManager->getAudioDeviceSetup();

    // No device open: keep what was stored from the last open one.
    if (current.sampleRate == 0.0)
        return;

    deviceSetup = current;
    midiInputs = juce::MidiInput::getAvailableDevices();
    midiOutputs = juce::MidiOutput::getAvailableDevices();
    // Slot i belongs to device i, so the slots are rebuilt from the lists just fetched. Two inputs
    // give two zeroed slots, even if the same devices were there before.
    resetSlots (midiInputSlots, midiInputs.size());
    resetSlots (midiOutputSlots, midiOutputs.size());

    // Tests the member instead of calling getAudioPlayer(), so a device change never creates a
    // player.
    if (audioPlayer != nullptr)
        audioPlayer->prepareToPlay (deviceSetup.bufferSize, deviceSetup.sampleRate);
}

int MySharedData::getSamplesPerMeasure() const noexcept
{
    return MeasureLength::getSamplesPerMeasure (this);
}

double MySharedData::getCurrentSampleRate() const noexcept
{
    return deviceSetup.sampleRate;
}

juce::AudioPlayHead::PositionInfo MySharedData::getCurrentPosition() const noexcept
{
    // The fallback has none of its optional fields set, so callers still need their own defaults
    // for tempo and time signature.
    return playHead.getPosition().orFallback (juce::AudioPlayHead::PositionInfo());
}

PreviewPlayer* MySharedData::getAudioPlayer()
{
    const juce::ScopedLock sl (audioPlayerLock);

    // make() gives null while no maker is installed; the member then stays null and the next call
    // tries again.
    if (audioPlayer == nullptr)
        audioPlayer = PreviewPlayer::make();

    // Stored only after the player is fully constructed. The atomic pointer lets the audio thread
    // pick it up without taking the lock held here.
    publishedPlayer = audioPlayer.get();
    return audioPlayer.get();
}

void MySharedData::preparePreviewPlayer (double sampleRate, int maximumBlockSize)
{
    // The player takes the block size first and the rate second, the reverse of this method.
    // Swapped arguments would still compile, through implicit number conversions.
    if (auto* player = getAudioPlayer())
        player->prepareToPlay (maximumBlockSize, sampleRate);
}

void MySharedData::addPreviewPlayerOutput (juce::AudioBuffer<float>& block) noexcept
{
    // The pointer is loaded once, so the test and the call use the same player. The channel info
    // refers to the caller's buffer rather than copying it, so the player works directly on the
    // block.
    if (auto* player = publishedPlayer.load())
        player->getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, block.getNumSamples()));
}

AutoUpdater* MySharedData::getAutoUpdater()
{
    // The constructor already makes one, so this creates a new one only after the public member
    // was reset.
    if (updater == nullptr)
        updater = std::make_unique<AutoUpdater>();

    return updater.get();
}

//==============================================================================
void MySharedData::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The device manager is made on first use, on whichever thread a processor is made; its
    // pointer is read only for its own messages, which come after it exists.
    if (source == &knownPluginList)
        savePluginList();
    else if (deviceManager != nullptr && source == deviceManager.get())
        handleDeviceChange();
}

juce::ApplicationCommandManager& MySharedData::getCommandManager()
{
    // The creation below takes no lock and relies on being called from one thread. The macro
    // checks this in debug builds only.
    JUCE_ASSERT_MESSAGE_THREAD

    if (commandManager == nullptr)
    {
        commandManager = std::make_unique<juce::ApplicationCommandManager>();
        // The manager calls back into getAllCommands() and getCommandInfo() here. A new command
        // must be added to both, and to perform().
        commandManager->registerAllCommandsForTarget (this);
        commandManager->setFirstCommandTarget (this);
    }

    return *commandManager;
}

juce::ApplicationCommandTarget* MySharedData::getNextCommandTarget()
{
    return nullptr;
}

void MySharedData::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.add (managePluginsCommand);
    commands.add (downloadPluginsCommand);
}

void MySharedData::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // Neither command is ever marked inactive, so "Manage Plugins" stays enabled even before an
    // action is installed; perform() then returns false.
    if (commandID == managePluginsCommand)
        result.setInfo ("Manage Plugins", "Manage the plugin list", "General", 0);
    else if (commandID == downloadPluginsCommand)
        result.setInfo ("Download Plugins", {}, "General", 0);
}

InstalledHook<void()>& MySharedData::managePluginsAction()
{
    // A function-local static exists from its first use and belongs to no instance. The action can
    // therefore be installed before any shared data exists, and it survives when the shared data
    // is deleted and made again.
    static InstalledHook<void()> hook;
    return hook;
}

void MySharedData::setManagePluginsAction (std::function<void()> action)
{
    managePluginsAction().install (std::move (action));
}

bool MySharedData::perform (const InvocationInfo& info)
{
    if (info.commandID == managePluginsCommand)
    {
        const auto action = managePluginsAction().get();

        if (action != nullptr)
            action();

        return action != nullptr;
    }

    if (info.commandID == downloadPluginsCommand)
    {
        // openWebPage must hold a function, since calling an empty one throws. The command counts
        // as performed whether or not a page appears.
        openWebPage (juce::URL ("https://" + juce::String (ProductIdentity::webHost) + "/products/"));
        return true;
    }

    return false;
}

//==============================================================================
void MySharedData::loadUserRecord()
{
    const auto file = getUserRecordFile();

    // Creating the file now brings a folder that cannot be written to the user's notice at the
    // start rather than when the record is saved.
    if (! file.existsAsFile())
        if (const auto created = file.create(); created.failed())
            ProblemReport::report ("Could not create " + file.getFullPathName() + ": " + ProblemReport::whyNotCreated (file, created)
                                   + "; changes to the window, colours and account will not be saved");

    // Any outcome but a complete read starts an empty record. The assignment points userRecord at
    // a new tree, while handles taken earlier keep the old one; to empty a record that others
    // hold, use clearUserData().
    if (UserRecordFile::load (file, userRecord) != UserRecordFile::Outcome::read)
        userRecord = juce::ValueTree ("userData");

    const auto directory = userRecord["directory"].toString();

    // The absolute-path test comes first because juce::File must not be built from a relative
    // path. If the folder is gone, such as one on a removed drive, the current directory stays
    // unchanged.
    if (juce::File::isAbsolutePath (directory) && juce::File (directory).exists())
        currentDirectory = directory;

    getProductSettings().setProperty ("version", (double) getVersionNumber(), nullptr);
}

void MySharedData::saveUserRecord()
{
    // An uptime of 9999 ms skips the save and 10000 ms allows it. A skipped save is only logged,
    // and the changes stay in memory.
    if (getUptimeMilliseconds() < minimumUptimeForSaving)
    {
        juce::Logger::writeToLog ("Skipped saving the user record: the system started less than 10 s ago");
        return;
    }

    // The folder is kept in currentDirectory while the program runs and enters the record only
    // here, so a skipped save loses it too.
    userRecord.setProperty ("directory", currentDirectory, nullptr);
    UserRecordFile::save (getUserRecordFile(), userRecord);
}

juce::String MySharedData::getUserName() const
{
    // Order matters: "name" wins over "user_name" whenever it is present, even if its text is
    // empty.
    for (const auto* key : { "name", "user_name" })
        if (userRecord.hasProperty (key))
            return userRecord[key].toString();

    return {};
}

juce::String MySharedData::getUserEmail() const
{
    return userRecord.hasProperty ("email") ? userRecord["email"].toString() : notSignedInAddress;
}

void MySharedData::setBalance (int balance)
{
    userRecord.setProperty ("balance", balance, nullptr);
}

int MySharedData::getUserId() const
{
    return ServiceFields::userIdOf (userRecord);
}

float MySharedData::getBalance() const
{
    // A balance left in the record without a valid account number is ignored, so nobody sees
    // credit while signed out.
    if (getUserId() == -1 || ! userRecord.hasProperty ("balance"))
        return 0.0f;

    return (float) userRecord["balance"];
}

void MySharedData::clearUserData()
{
    if (! userRecord.isValid())
        return;

    // Product settings and window sizes are children of the record, so they go too. Handles to
    // those children are detached, and later calls create new, empty ones.
    userRecord.removeAllChildren (nullptr);
    userRecord.removeAllProperties (nullptr);
}

juce::ValueTree MySharedData::getProductSettings()
{
    return userRecord.getOrCreateChildWithName (makeIdentifierSafe (productNameWithoutPrefix()), nullptr);
}

juce::ValueTree MySharedData::getWindowChild (const juce::String& windowName)
{
    // Window names that reduce to the same identifier share one child, and so one stored size.
    const auto type = makeIdentifierSafe (windowName);

    // A name without a single usable character has no child (a typeless one would spoil the file).
    return type.isEmpty() ? juce::ValueTree() : userRecord.getOrCreateChildWithName (type, nullptr);
}

void MySharedData::storeWindowSize (const juce::String& windowName, juce::Rectangle<int> bounds)
{
    if (auto child = getWindowChild (windowName); child.isValid())
    {
        child.setProperty ("width", bounds.getWidth(), nullptr);
        child.setProperty ("height", bounds.getHeight(), nullptr);
    }
}

juce::Rectangle<int> MySharedData::getWindowSize (const juce::String& windowName)
{
    // Looking up an unknown window adds an empty child to the record. An invalid tree simply
    // returns the defaults, so a name without usable characters gives 0 by 0.
    const auto child = getWindowChild (windowName);
    return { 0, 0, (int) child.getProperty ("width", 0), (int) child.getProperty ("height", 0) };
}

juce::ValueTree MySharedData::getUserRecordCopy() const
{
    // The const applies to this method only: writing through the returned handle changes the
    // shared record.
    return userRecord;
}

void MySharedData::mergeIntoUserRecord (const juce::ValueTree& source)
{
    const auto safe = withoutCredentials (source);

    for (int i = 0; i < safe.getNumProperties(); ++i)
    {
        const auto name = safe.getPropertyName (i);
        userRecord.setProperty (name, safe[name], nullptr);
    }

    // A tree can have only one parent, hence the copies. Children are appended, not merged: the
    // same source merged twice leaves two of each, and a lookup by type finds the first.
    for (const auto& child : safe)
        userRecord.appendChild (child.createCopy(), nullptr);
}

bool MySharedData::isPrivilegedAccount() const
{
    return userRecord.hasProperty ("id")
        && AccountSettings::privilegedAccounts.contains (getUserEmail(), true);
}

//==============================================================================
void MySharedData::loadPluginList()
{
    const auto file = getPluginListFile();

    if (! file.exists())
        file.create();

    if (const auto xml = XmlTextCheck::parse (file))
    {
        if (! xml->hasTagName ("KNOWNPLUGINS"))
            juce::Logger::writeToLog (file.getFullPathName() + " is no plug-in list; it will be replaced");

        // Clears the list and the blacklist before reading, so a file with another root tag leaves
        // both empty.
        knownPluginList.recreateFromXml (*xml);
    }
    else if (file.getSize() > 0)
    {
        // The next savePluginList() overwrites the damaged file, so its content survives only in
        // this copy, which replaces an earlier ".bad" file. A newly created file has size 0 and
        // does not get here.
        const auto keptAs = file.getSiblingFile (file.getFileName() + ".bad");
        juce::Logger::writeToLog (file.getFullPathName() + " is damaged; kept as " + keptAs.getFileName());
        file.copyFileTo (keptAs);
    }

    // Comes after the reading because recreateFromXml() empties the list. Internal effects read
    // from the file are refreshed in place, not doubled.
    addInternalEffectTypes (knownPluginList);
}

void MySharedData::savePluginList()
{
    const auto file = getPluginListFile();
    const auto xml = knownPluginList.createXml();

    // The tests run from left to right, so the folder exists before the write. writeTo() goes
    // through a temporary file, so a failed write leaves the previous list intact.
    if (xml == nullptr || ! file.getParentDirectory().createDirectory() || ! xml->writeTo (file))
        juce::Logger::writeToLog ("Skipped writing " + file.getFullPathName());
}

void MySharedData::resetPluginList()
{
    // No explicit save is needed: these changes announce themselves, and changeListenerCallback()
    // then writes the file.
    knownPluginList.clear();
    addInternalEffectTypes (knownPluginList);
}

juce::Array<juce::PluginDescription> MySharedData::getInstrumentTypes() const
{
    // The leading :: is required, because the member of the same name hides the free function and
    // takes no argument.
    return ::getInstrumentTypes (knownPluginList);
}

juce::Array<juce::PluginDescription> MySharedData::getEffectTypes() const
{
    return ::getEffectTypes (knownPluginList);
}
