// The preset and pack lists of an internal plug-in, built from its folder under the presets root.

#include "plugin/frame/InternalPlugin.h"

#include "base/shell/ProgramConstants.h"
#include "library/LibraryManager.h"
#include "plugin/presets/PresetFiles.h"
#include "plugin/presets/PresetSearcher.h"

namespace
{
    // Listing the packs removes this folder: it is no pack, only a left-over of pack installs.
    const juce::String strayPackFolderName ("pack");

    const juce::Identifier nameProperty ("name"), presetNameProperty ("preset_name"),
                           presetsType ("presets"), presetType ("preset");
}

juce::File InternalPlugin::getPluginPresetFolder() const
{
    return userPresetsFolder.getChildFile (juce::File::createLegalFileName (getName()));
}

juce::StringArray InternalPlugin::getPresetFileNames()
{
    if (! presetsScanned)
    {
        presetsScanned = true;
        scanPresetFiles (true);
        scanPresetFiles (false);
    }

    return presetFileNames;
}

void InternalPlugin::scanPresetFiles (bool skipSearcherJob)
{
    // The list is the library's before the searcher copies it, so that entries moved over below
    // are part of its scan.
    adoptLibraryPresetList();

    auto* searcher = presetSearcher.get();

    // Nothing the searcher does on its own thread starts it again.
    if (! skipSearcherJob && searcher != nullptr && juce::Thread::getCurrentThread() != searcher)
        searcher->startScan (getName(), getPluginPresetFolder());

    PresetFiles::ensureFolder (userPresetsFolder);
    PresetFiles::addPresetNamesBelow (getPluginPresetFolder(), presetFileNames);
    presetFileNames.sort (false);

    if (shownPresetNames.isEmpty())
        shownPresetNames.addArray (presetFileNames);

    sendChangeMessage();
}

void InternalPlugin::adoptLibraryPresetList()
{
    auto* library = shared->getLibraryManager();
    const juce::ScopedLock sl (library->lock);
    auto libraryList = library->getPresetsBranch (getName());

    if (! libraryList.isValid() || presetList == libraryList)
        return;

    presetListLock = &library->lock;

    // Entries registered before the library was reached move over, unless it has them already.
    for (const auto& entry : presetList)
        if (! libraryList.getChildWithProperty (nameProperty, entry[nameProperty]).isValid())
            libraryList.appendChild (entry.createCopy(), nullptr);

    presetList = libraryList;
}

juce::ValueTree InternalPlugin::copyPresetList() const
{
    const juce::ScopedLock sl (*presetListLock);
    return presetList.createCopy();
}

juce::File InternalPlugin::findPresetFile (const juce::String& name)
{
    const auto fileName = PresetFiles::fileNameFor (name);

    if (fileName.isEmpty())
        return {};

    return PresetFiles::findNewestAndRemoveOthers (getPluginPresetFolder(), fileName + PresetFiles::extension);
}

juce::StringArray InternalPlugin::getPresetNamesInPack (const juce::String& pack) const
{
    const auto pluginFolder = getPluginPresetFolder();

    if (pack.isEmpty())
        return PresetFiles::presetNamesIn (pluginFolder);

    return PresetFiles::presetNamesIn (PresetFiles::childWithin (pluginFolder, pack));
}

juce::StringArray InternalPlugin::getPackNames()
{
    const auto pluginFolder = getPluginPresetFolder();

    if (const auto stray = pluginFolder.getChildFile (strayPackFolderName); stray.isDirectory())
        stray.deleteRecursively();

    juce::StringArray names;

    if (pluginFolder.isDirectory())
        for (const auto& folder : pluginFolder.findChildFiles (juce::File::findDirectories, false))
            names.add (folder.getFileName());

    for (const auto& pack : packTree)
        names.addIfNotAlreadyThere (pack[nameProperty].toString());

    names.sortNatural();
    return names;
}

juce::ValueTree InternalPlugin::buildPackTree()
{
    if (! packTree.isValid() || packTree.getNumChildren() == 0)
        if (auto libraryPacks = shared->getLibraryManager()->getPacksBranch (getName()); libraryPacks.isValid())
            packTree = libraryPacks;

    if (! packTree.isValid())
        packTree = juce::ValueTree ("packs");

    const auto pluginFolder = getPluginPresetFolder();

    if (! pluginFolder.isDirectory())
        return packTree;

    for (const auto& folder : pluginFolder.findChildFiles (juce::File::findDirectories, false))
    {
        const auto packName = folder.getFileName();
        auto pack = packTree.getOrCreateChildWithName (packName, nullptr);
        pack.setProperty (nameProperty, packName, nullptr);
        auto presets = pack.getOrCreateChildWithName (presetsType, nullptr);

        // Rebuilding adds only the presets that are new, so repeated rescans list each once.
        for (const auto& presetName : PresetFiles::presetNamesIn (folder))
        {
            if (presets.getChildWithProperty (nameProperty, presetName).isValid())
                continue;

            juce::ValueTree preset (presetType);
            preset.setProperty (nameProperty, presetName, nullptr);
            presets.appendChild (preset, nullptr);
        }
    }

    return packTree;
}

void InternalPlugin::setPresetSearchResults (const juce::ValueTree& results)
{
    presetList = results;

    for (const auto& result : results)
    {
        if (juce::Thread::currentThreadShouldExit())
            return;

        shownPresetNames.addIfNotAlreadyThere (result[presetNameProperty].toString());
    }

    shownPresetNames.sort (false);
    sendChangeMessage();
}

//==============================================================================
void InternalPlugin::loadPresetAt (int index)
{
    if (juce::isPositiveAndBelow (index, presetFileNames.size()))
        loadPreset (presetFileNames[index]);
}

void InternalPlugin::loadNextPreset()
{
    const auto n = presetFileNames.size();

    if (n == 0)
        return;

    const auto i = presetFileNames.indexOf (getCurrentPresetName(), true);
    loadPresetAt ((i + 1) % n);
}

void InternalPlugin::loadPreviousPreset()
{
    const auto n = presetFileNames.size();

    if (n == 0)
        return;

    const auto i = presetFileNames.indexOf (getCurrentPresetName(), true);
    loadPresetAt ((n + i - 1) % n);
}

juce::String InternalPlugin::getQuickLaunchName (int slot)
{
    if (slot < 0 || slot >= quickLaunchNames.size())
        return {};

    if (const auto name = quickLaunchNames[slot]; name.isNotEmpty())
        return name;

    return getProgramName (slot);
}

void InternalPlugin::setQuickLaunchName (int slot, const juce::String& name)
{
    if (slot >= 0 && slot < quickLaunchNames.size())
        quickLaunchNames.set (slot, name);
    else if (slot >= 0)
        quickLaunchNames.add (name);
}
