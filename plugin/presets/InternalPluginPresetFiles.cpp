// Loading, saving and registering the preset files of an internal plug-in.

#include "plugin/frame/InternalPlugin.h"

#include "base/shell/ProgramConstants.h"
#include "params/model/StateProperty.h"
#include "plugin/frame/PlugLoadSave.h"
#include "plugin/presets/PresetFiles.h"

namespace
{
    const juce::Identifier nameProperty ("name"), presetNameProperty ("preset_name"), packProperty ("pack"),
                           stateProperty ("state"), productNameProperty ("product_name"),
                           productVersionProperty ("product_version"), assetType ("asset"),
                           presetType ("Preset"), stateType ("state");

    const juce::String userPackName ("User"), authorDefaultPackName ("Core");

    // Files older than this, by more than the allowance, ask the service for fresh information.
    constexpr float versionAllowance = 0.1f;

    const juce::AudioProcessorListener::ChangeDetails programChanged
        = juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true);

    juce::String presetNameIn (const juce::ValueTree& tree)
    {
        const auto name = tree[nameProperty].toString();
        return name.isNotEmpty() ? name : tree[presetNameProperty].toString();
    }

    /** A file from a lookup or a download: the plug-in's own files only. */
    bool liesIn (const juce::File& file, const juce::File& folder)
    {
        // isAChildOf accepts any depth, so files inside pack folders count too.
        return file != juce::File() && file.isAChildOf (folder);
    }
}

//==============================================================================
void InternalPlugin::loadPreset (const juce::String& name)
{
    const auto file = findPresetFile (name);
    // handleDownloadedPreset loads an arriving file only if its name matches this one. It is set
    // even when a local file exists, so an update requested further down is loaded when it
    // arrives.
    requestedPresetName = name;

    if (file == juce::File() || ! file.existsAsFile())
    {
        downloadPreset (name);
        return;
    }

    // This check and the reading of the text come before any member but the requested name
    // changes, so leaving here keeps the current preset.
    if (PresetFiles::isTooLarge (file))
        return;

    // Text the framework's parser cannot read safely is no preset; the file is left as it is.
    const auto text = PresetFiles::readText (file);

    if (! text.has_value())
        return;

    isLoadingPreset = true;
    presetInfo = getPresetNode (name);
    loadSaveThread->replaceState (juce::ValueTree (stateType));

    // From here on a damaged file is deleted rather than kept, and the loading flag raised above
    // is lowered again. Every refusal below must go through this.
    const auto refuse = [this, &file]
    {
        file.deleteFile();
        isLoadingPreset = false;
    };

    const auto xml = PresetFiles::parse (*text);

    if (xml == nullptr || xml->getNumAttributes() == 0)
        return refuse();

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return refuse();

    const auto fileVersion = (float) StateProperty::readNumber (tree, productVersionProperty, -1.0);
    const auto programVersion = MySharedData::getVersionNumber();

    // A file without a version reads as -1 and always asks. With a program version of 8.09, a file
    // at 7.95 asks, since 8.05 is still lower, while one at 8.00 does not.
    if (fileVersion == -1.0f || fileVersion + versionAllowance < programVersion)
        requestPresetInfo();

    const auto knownVersion = (float) StateProperty::readNumber (presetInfo, productVersionProperty, 0.0);

    // Zero means that no version is known. A file that still differs after its download does not
    // start an endless round, because requestPresetUpdate ignores the name it was last given.
    if (knownVersion != fileVersion && knownVersion != 0.0f)
        requestPresetUpdate (name);

    const auto state = PresetFiles::fromHexText (tree[stateProperty].toString());

    // Information without a restorable state is no preset, so the file is refused even though its
    // XML was readable.
    if (state.isEmpty())
        return refuse();

    restoreStateBlock (state.getData(), (int) state.getSize(), StateOrigin::processor);

    tree.removeProperty (stateProperty, nullptr);
    applyPresetInfo (tree);

    // The host and the listeners are told last, when both the state and the information are in
    // place.
    updateHostDisplay (programChanged);
    sendChangeMessage();
}

void InternalPlugin::loadPresetFromTree (const juce::ValueTree& item)
{
    if (const auto name = presetNameIn (item); name.isNotEmpty())
        loadPreset (name);
}

//==============================================================================
bool InternalPlugin::savePreset()
{
    if (isBusyLoading())
    {
        // writePresetFile, which otherwise lowers this flag, is not reached on this path.
        isSavingPreset = false;
        return false;
    }

    stampPresetInfo();
    // The deep copy keeps later changes to presetInfo out of the file being written.
    return writePresetFile (presetInfo.createCopy());
}

void InternalPlugin::stampPresetInfo()
{
    presetInfo.setProperty (productNameProperty, getName(), nullptr);
    // Stored as text with two decimals, so 8.1 is written as "8.10".
    presetInfo.setProperty (productVersionProperty, juce::String (MySharedData::getVersionNumber(), 2), nullptr);
    getAssetNode();
}

// Builds the whole preset in memory, writes it into its pack folder and only then removes copies
// from other packs. Each failure before that point returns false with the older copies untouched.
bool InternalPlugin::writePresetFile (const juce::ValueTree& info)
{
    // Every way out of a save lowers the saving flag.
    struct ClearOnExit
    {
        ~ClearOnExit()   { flag = false; }
        std::atomic<bool>& flag;
    } clearSavingFlag { isSavingPreset };

    // Repeated here because a load may have begun since savePreset looked.
    if (isBusyLoading())
        return false;

    const auto hex = PresetFiles::toHexText (createStateBlock (info));

    juce::ValueTree preset (presetType);
    // The file gets an asset child in either case, an empty one when the information has none.
    preset.appendChild (info.getChildWithName (assetType).isValid() ? info.getChildWithName (assetType).createCopy()
                                                                    : juce::ValueTree (assetType), nullptr);
    preset.copyPropertiesFrom (info, nullptr);

    if (hex.isEmpty())
        return false;

    // This has to follow copyPropertiesFrom, which replaces all properties of the preset and would
    // remove the state again.
    preset.setProperty (stateProperty, hex, nullptr);
    const auto name = presetNameIn (preset);

    if (name.isEmpty())
        return false;

    // When the two names differ, "name" wins and "preset_name" is brought into line with it in the
    // file.
    preset.setProperty (presetNameProperty, name, nullptr);

    // The pack named in the information counts only for a privileged account, with "Core" as its
    // default; everyone else saves to "User".
    const auto pack = shared->isPrivilegedAccount() ? info.getProperty (packProperty, authorDefaultPackName).toString()
                                                    : userPackName;

    const auto pluginFolder = getPluginPresetFolder();
    const auto packFolder = PresetFiles::childWithin (pluginFolder, pack);
    const auto target = PresetFiles::childWithin (packFolder, name, PresetFiles::extension);

    // An empty file stands for a pack or preset name that gave no usable path, and nothing is
    // written then.
    if (packFolder == juce::File() || target == juce::File())
        return false;

    const auto xml = preset.createXml();

    if (xml == nullptr || ! PresetFiles::writeXml (*xml, target))
        return false;

    // Only now that the new file is whole do the other copies of this preset go.
    for (const auto& copy : pluginFolder.findChildFiles (juce::File::findFiles, true, target.getFileName()))
        if (copy.getParentDirectory() != packFolder)
            copy.deleteFile();

    sendChangeMessage();
    return true;
}

//==============================================================================
void InternalPlugin::registerPresetFile (const juce::File& file)
{
    const auto pluginFolder = getPluginPresetFolder();

    // The folder test comes first because the steps below may delete or move the file.
    if (! liesIn (file, pluginFolder) || ! file.existsAsFile() || PresetFiles::isTooLarge (file))
        return;

    const auto text = PresetFiles::readText (file);

    if (! text.has_value())
        return;

    const auto xml = PresetFiles::parse (*text);

    if (xml == nullptr)
    {
        // The list entry goes together with the file, found by the file's name since there is no
        // content to read a name from.
        presetList.removeChild (presetList.getChildWithProperty (nameProperty, PresetFiles::presetNameOf (file)), nullptr);
        file.deleteFile();
        return;
    }

    if (xml->getNumAttributes() == 0)
        return;

    const auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid() || tree.getNumProperties() == 0)
    {
        file.deleteFile();
        return;
    }

    // Replaces what the node held rather than merging, so properties missing from the file
    // disappear from the node.
    getPresetNode (tree[nameProperty].toString()).copyPropertiesAndChildrenFrom (tree, nullptr);

    // Only a file lying directly in the plug-in's folder is moved into its pack folder; one
    // already in a subfolder stays there.
    if (file.getParentDirectory() == pluginFolder)
    {
        const auto packFolder = PresetFiles::childWithin (pluginFolder, getPackName());

        if (packFolder != juce::File() && packFolder.createDirectory())
            file.moveFileTo (packFolder.getChildFile (file.getFileName()));
    }

    // Runs after the move, so the scan meets the file at its final place.
    scanPresetFiles (false);
}

void InternalPlugin::registerPresetByName (const juce::String& name)
{
    const auto file = findPresetFile (name);

    if (file != juce::File() && file.existsAsFile())
    {
        registerPresetFile (file);
        sendChangeMessage();
    }
}

void InternalPlugin::handleDownloadedPreset (const juce::File& file)
{
    if (! file.hasFileExtension (PresetFiles::extension))
        return;

    const auto name = PresetFiles::presetNameOf (file);
    findPresetFile (name);
    registerPresetByName (name);

    // A download that nobody is waiting to hear is registered but does not replace the current
    // preset.
    if (requestedPresetName != name)
        return;

    requestedPresetName.clear();

    // Registration deletes a damaged file, so it is looked up again; calling loadPreset without
    // one would start another download.
    if (findPresetFile (name) != juce::File())
        loadPreset (name);
}

//==============================================================================
void InternalPlugin::clearPresetInfo()
{
    presetInfo.removeAllProperties (nullptr);
    setDirty (true);
    updateHostDisplay (programChanged);
}

void InternalPlugin::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    // An invalid ValueTree cannot hold properties, so without a state tree the value is dropped.
    if (stateTree.isValid())
        stateTree.setProperty (name, value, nullptr);
}
