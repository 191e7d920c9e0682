#include "plugin/presets/PresetSearcher.h"

#include "base/shell/ProgramConstants.h"
#include "library/LibraryManager.h"
#include "plugin/presets/PresetFiles.h"

#include <set>

namespace
{
    const juce::Identifier nameProperty ("name"), presetNameProperty ("preset_name"), pathProperty ("path"),
                           packProperty ("pack"), idProperty ("id"), stateProperty ("state"),
                           presetType ("Preset"), assetType ("asset");

    const juce::String presetPattern ("*.fx");

    /** True when the entry names no existing file, though it has a "path". */
    bool pathIsGone (const juce::ValueTree& entry)
    {
        const auto path = entry[pathProperty].toString();
        return ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile();
    }
}

InternalPlugin::PresetSearcher::PresetSearcher (InternalPlugin& ownerToUse)
    : juce::Thread ("Preset Searching"),
      owner (&ownerToUse)
{
}

InternalPlugin::PresetSearcher::~PresetSearcher()
{
    stopThread (finalStopTimeoutMs);
}

void InternalPlugin::PresetSearcher::startScan (const juce::String& processorName, const juce::File& pluginPresetFolder)
{
    // A scan that runs already covers this request.
    if (isThreadRunning())
        return;

    scannedName = processorName;
    scannedFolder = pluginPresetFolder;
    job = collectPresetsJob;
    startThread (juce::Thread::Priority::background);
}

void InternalPlugin::PresetSearcher::run()
{
    if (job == collectPresetsJob)
        collectPresets();
}

bool InternalPlugin::PresetSearcher::collectPresets()
{
    const ExitCheck exitRequested = [this] { return threadShouldExit(); };

    if (owner.get() == nullptr || exitRequested())
        return false;

    auto* library = sharedData->getLibraryManager();
    juce::ValueTree work;

    {
        // The passes run on a copy: the message thread reads the library's list meanwhile.
        const juce::ScopedLock sl (library->lock);
        work = library->getPresetsBranch (scannedName).createCopy();
    }

    if (! work.isValid() || exitRequested())
        return false;

    PresetFiles::ensureFolder (userPresetsFolder);

    if (! removeStaleEntries (work, exitRequested) || ! indexPresetFiles (work, scannedFolder, exitRequested))
        return false;

    juce::MessageManager::callAsync ([processor = owner, work, name = scannedName]
    {
        auto* p = processor.get();

        if (p == nullptr)
            return;

        auto* manager = p->shared->getLibraryManager();
        auto list = manager->getPresetsBranch (name);

        {
            const juce::ScopedLock sl (manager->lock);
            list.copyPropertiesAndChildrenFrom (work, nullptr);
        }

        p->setPresetSearchResults (list);
    });

    return true;
}

//==============================================================================
bool InternalPlugin::PresetSearcher::removeStaleEntries (juce::ValueTree& list, const ExitCheck& exitRequested)
{
    std::set<juce::String> keys;

    for (int i = list.getNumChildren(); --i >= 0;)
    {
        if (exitRequested())
            return false;

        auto entry = list.getChild (i);
        const auto name = entry[nameProperty].toString();

        if (name.isEmpty())
        {
            list.removeChild (i, nullptr);
            continue;
        }

        entry.removeProperty (stateProperty, nullptr);

        const auto hasPath = entry.hasProperty (pathProperty);
        const auto stale = (! hasPath && ! entry.hasProperty (idProperty)) || (hasPath && pathIsGone (entry));

        // A stale entry still claims its name and pack: an earlier twin goes too.
        const auto repeated = ! keys.insert (name + entry[packProperty].toString()).second;

        if (stale || repeated)
            list.removeChild (i, nullptr);
    }

    return true;
}

bool InternalPlugin::PresetSearcher::indexPresetFiles (juce::ValueTree& list, const juce::File& pluginPresetFolder,
                                                       const ExitCheck& exitRequested)
{
    if (! pluginPresetFolder.isDirectory())
        return true;

    for (const auto& item : juce::RangedDirectoryIterator (pluginPresetFolder, true, presetPattern, juce::File::findFiles))
    {
        if (exitRequested())
            return false;

        const auto& file = item.getFile();

        // A save's temporary sibling is moved over its preset in a moment; a huge file is none of
        // ours and is left alone.
        if (file.getFullPathName().isEmpty() || file.isDirectory()
            || PresetFiles::isTemporarySibling (file) || PresetFiles::isTooLarge (file))
            continue;

        if (! indexPresetFile (list, file, exitRequested))
            return false;
    }

    return true;
}

bool InternalPlugin::PresetSearcher::indexPresetFile (juce::ValueTree& list, const juce::File& file, const ExitCheck& exitRequested)
{
    // A file too large, unreadable or refused by the text check is left alone, as a preset
    // load leaves it; one that reads but holds no XML is no preset and goes.
    const auto text = PresetFiles::isTooLarge (file) ? std::nullopt : PresetFiles::readText (file);

    if (! text.has_value())
        return true;

    const auto xml = PresetFiles::parse (*text);

    if (xml == nullptr)
    {
        file.deleteFile();
        return true;
    }

    const auto base = PresetFiles::presetNameOf (file);
    auto entry = list.getChildWithProperty (nameProperty, base);

    if (! entry.isValid())
    {
        entry = juce::ValueTree (presetType);
        list.appendChild (entry, nullptr);
    }

    if (entry[nameProperty].toString().isEmpty() || entry[presetNameProperty].toString().isEmpty())
    {
        entry.setProperty (nameProperty, base, nullptr);
        entry.setProperty (presetNameProperty, base, nullptr);
        entry.setProperty (pathProperty, file.getFullPathName(), nullptr);
    }

    // A file directly in the processor's folder waits there to be filed into a pack (a download,
    // say): it is indexed with the processor's name as its pack and kept.
    const auto packName = file.getParentDirectory().getFileName();
    auto fileTree = juce::ValueTree::fromXml (*xml);
    entry.setProperty (packProperty, packName, nullptr);
    fileTree.setProperty (packProperty, packName, nullptr);
    entry.removeProperty (stateProperty, nullptr);

    if (! copyFileProperties (entry, fileTree, exitRequested))
        return false;

    if (const auto fileAsset = fileTree.getChildWithName (assetType); fileAsset.isValid())
        entry.getOrCreateChildWithName (assetType, nullptr).copyPropertiesFrom (fileAsset, nullptr);

    return true;
}

bool InternalPlugin::PresetSearcher::copyFileProperties (juce::ValueTree& entry, const juce::ValueTree& fileTree,
                                                         const ExitCheck& exitRequested)
{
    for (int i = 0; i < fileTree.getNumProperties(); ++i)
    {
        if (exitRequested())
            return false;

        const auto property = fileTree.getPropertyName (i);

        if (property != stateProperty && ! entry.hasProperty (property))
            entry.setProperty (property, fileTree[property].toString(), nullptr);
    }

    return true;
}
