#include "plugin/presets/Preset_Scanner.h"

#include "base/shell/ProgramConstants.h"
#include "service/ServiceSession.h"
#include "plugin/frame/InternalPlugin.h"

#include <mutex>

namespace
{
    constexpr int fileBufferBytes = 16384;

    // Archives of installers are stored, not compressed: presets and audio barely shrink.
    constexpr int installerCompression = 0;

    const juce::Identifier nameProperty ("name"), presetNameProperty ("preset_name"), packProperty ("pack"),
                           assetType ("asset"), downloadLinkProperty ("download_link"), idProperty ("id"),
                           ownedProperty ("owned"), sampleBankProperty ("SampleBankName");

    const juce::String userPack ("User");
}

/** One hand-over to the message thread: it runs unless the waiting rescanner gave up first. */
struct Preset_Scanner::MessageCall
{
    std::mutex mutex;
    bool cancelled = false;
    juce::WaitableEvent done;
};

//==============================================================================
Preset_Scanner::Preset_Scanner (InternalPlugin& processor)
    : juce::Thread ("VL Content RESCANNER"),
      owner (&processor)
{
    const auto desktop = desktopFolder();
    brokenClipList = desktop.getChildFile ("broken clip list.txt");
    exportRoot = desktop.getChildFile (exportRootName());

    brokenClipList.deleteFile();
    brokenClipList.create();
}

Preset_Scanner::~Preset_Scanner()
{
    *alive = false;
    stopThread (-1);
}

juce::String Preset_Scanner::exportRootName()
{
    return juce::String ("pack_installers") + juce::String::charToString ((juce::juce_wchar) 0x2069);
}

juce::File Preset_Scanner::desktopFolder()
{
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    return desktop.isDirectory() ? desktop : juce::File();
}

void Preset_Scanner::run()
{
    switch (job)
    {
        case refreshCurrentJob:         refreshCurrentPreset(); break;
        case refreshAllJob:             refreshAllPresets(); break;
        case downloadPackPresetsJob:    downloadAllPackPresets(); break;
        case exportCurrentJob:
        {
            juce::String name;

            if (callOnMessageThread ([&name] (InternalPlugin& p) { name = p.getCurrentPresetName(); }))
                exportPreset (name);

            break;
        }
        case exportAllPacksJob:         exportAllPacks(); break;
        default:                        break;
    }
}

//==============================================================================
bool Preset_Scanner::pause()
{
    return ! wait (pollIntervalMs) && ! threadShouldExit();
}

bool Preset_Scanner::callOnMessageThread (std::function<void (InternalPlugin&)> call)
{
    if (threadShouldExit())
        return false;

    auto handOver = std::make_shared<MessageCall>();

    juce::MessageManager::callAsync ([handOver, call = std::move (call), stillAlive = alive, processor = owner]
    {
        const std::lock_guard<std::mutex> held (handOver->mutex);

        if (! handOver->cancelled && *stillAlive)
            call (*processor);

        handOver->done.signal();
    });

    while (! handOver->done.wait (pollIntervalMs))
    {
        if (threadShouldExit())
        {
            const std::lock_guard<std::mutex> held (handOver->mutex);
            handOver->cancelled = true;
            return false;
        }
    }

    return true;
}

bool Preset_Scanner::ownerIsBusy() const
{
    return owner->isBusyLoading() || owner->isBusySaving();
}

//==============================================================================
bool Preset_Scanner::loadPresetAndWait (const juce::String& name)
{
    struct BusyFlag
    {
        explicit BusyFlag (std::atomic<bool>& f) : flag (f)     { flag = true; }
        ~BusyFlag()                                             { flag = false; }
        std::atomic<bool>& flag;
    } busyWhileHere (busy);

    if (! callOnMessageThread ([name] (InternalPlugin& p) { p.loadPreset (name); }))
        return false;

    bool started = ownerIsBusy();

    for (int check = 0; check < startChecks && ! started; ++check)
    {
        if (! pause())
            return false;

        started = ownerIsBusy();
    }

    if (! started)
        return false;

    while (ownerIsBusy())
        if (! pause())
            return false;

    for (int quiet = 1; quiet < settleChecks;)
    {
        if (! pause())
            return false;

        const auto active = ownerIsBusy() || owner->serviceClient.isDownloading ({});
        quiet = active ? 1 : quiet + 1;
    }

    return true;
}

void Preset_Scanner::savePresetAndUpload (bool upload)
{
    if (! callOnMessageThread ([] (InternalPlugin& p) { p.savePreset(); }))
        return;

    do
    {
        if (! pause())
            return;
    }
    while (ownerIsBusy());

    if (! upload)
        return;

    callOnMessageThread ([] (InternalPlugin& p)
    {
        if (const auto file = p.findPresetFile (p.getCurrentPresetName()); file.existsAsFile())
            p.serviceClient.uploadPreset (p.getPresetInfo(), file.getFullPathName());
    });
}

void Preset_Scanner::refreshCurrentPreset()
{
    // The store is asked from the message thread; only the waited audio information, which
    // blocks on the network, is fetched here, and only for a preset with an asset to ask about.
    bool hasAsset = false;

    if (! callOnMessageThread ([&hasAsset] (InternalPlugin& p)
                               {
                                   p.requestPresetInfo();
                                   hasAsset = p.getAssetId() != -1 || p.presetInfo.hasProperty (sampleBankProperty);
                               }))
        return;

    if (hasAsset)
        owner->requestAssetInfo (true);
}

void Preset_Scanner::refreshAllPresets()
{
    juce::Array<juce::ValueTree> presets;

    if (! callOnMessageThread ([&presets] (InternalPlugin& p) { for (const auto& preset : p.presetList) presets.add (preset); }))
        return;

    const auto count = presets.size();

    for (int k = 1; k <= count && ! threadShouldExit(); ++k)
    {
        auto preset = presets.getReference (k - 1);
        const auto percent = (float) k * 100.0f / (float) count;
        auto name = preset[nameProperty].toString();

        if (name.isEmpty())
            name = preset[presetNameProperty].toString();

        if (! callOnMessageThread ([&preset, name] (InternalPlugin& p)
                                   {
                                       preset.getOrCreateChildWithName (assetType, nullptr);
                                       p.findPresetFile (name);
                                   }))
            return;

        InternalPlugin::showNotification ("REFRESH - " + name + " " + juce::String (percent, 1));
        appendBrokenClipLine (":preset: " + name);

        if (name.isNotEmpty() && loadPresetAndWait (name))
        {
            refreshCurrentPreset();
            savePresetAndUpload (true);
        }
    }
}

void Preset_Scanner::appendBrokenClipLine (const juce::String& line)
{
    juce::FileOutputStream out (brokenClipList, fileBufferBytes);

    if (out.openedOk())
        out << line << "\r\n";
}

void Preset_Scanner::downloadAllPackPresets()
{
    const auto url = ServiceSession::serviceUrl ("presets/list_packs/").withParameter ("product", owner->getName());
    const auto answer = serviceClient.fetchResponse (url, true);

    for (const auto& pack : answer.tree.getChildWithName ("packs"))
    {
        const auto list = pack.getChildWithName ("presets");

        for (int i = 0; i < list.getNumProperties() && ! threadShouldExit(); ++i)
            loadPresetAndWait (list.getProperty (list.getPropertyName (i)).toString());
    }
}

//==============================================================================
juce::String Preset_Scanner::processorFolderName() const
{
    return owner->getName().replace (" ", "_");
}

juce::File Preset_Scanner::packExportFolder (const juce::String& packName) const
{
    return exportRoot.getChildFile (processorFolderName()).getChildFile (packName);
}

void Preset_Scanner::exportPreset (const juce::String& name)
{
    juce::ValueTree node, asset;
    juce::File file;

    if (! callOnMessageThread ([&] (InternalPlugin& p)
                               {
                                   node = p.getPresetNode (name);
                                   asset = p.getPresetAssetNode (name).createCopy();
                                   file = p.findPresetFile (name);
                               }))
        return;

    const auto packFolder = file.getParentDirectory().getFileName();

    if (file == juce::File() || packFolder.isEmpty() || packFolder == owner->getName() || packFolder == userPack)
        return;

    const auto packExport = packExportFolder (packFolder);
    const auto target = packExport.getChildFile (file.getRelativePathFrom (userSupportFolder));

    if (target.existsAsFile())
        return;

    auto pack = node.getProperty (packProperty, userPack).toString();

    if (pack != packFolder)
    {
        loadPresetAndWait (name);
        bool relabelled = false;

        if (! callOnMessageThread ([&pack, &relabelled, packFolder] (InternalPlugin& p)
                                   {
                                       pack = p.getPresetInfo().getProperty (packProperty, userPack).toString();

                                       if (pack != packFolder)
                                       {
                                           pack = packFolder;
                                           p.getPresetInfo().setProperty (packProperty, packFolder, nullptr);
                                           relabelled = true;
                                       }
                                   }))
            return;

        if (relabelled)
            savePresetAndUpload (false);
    }

    target.getParentDirectory().createDirectory();

    if (file.getParentDirectory().getFileName() == pack && file.copyFileTo (target))
        exportAudio (asset, packExport, packFolder);
}

void Preset_Scanner::exportAudio (const juce::ValueTree& asset, const juce::File& packExport, const juce::String& packName)
{
    const juce::URL link (asset[downloadLinkProperty].toString());
    const auto local = link.isWellFormed() ? API_Adaptor::localFileForUrl (link) : juce::File();

    if (local == juce::File() || local.isDirectory())
    {
        owner->serviceClient.downloadAudioClip ((int) asset[idProperty], packName, (bool) asset[ownedProperty]);
        return;
    }

    if (! local.existsAsFile())
        return;

    const auto audioTarget = packExport.getChildFile (local.getRelativePathFrom (userSupportFolder));

    if (! audioTarget.existsAsFile() && audioTarget.getParentDirectory().createDirectory())
        local.copyFileTo (audioTarget);
}

void Preset_Scanner::exportAllPacks()
{
    juce::Array<std::pair<juce::String, juce::StringArray>> packs;

    if (! callOnMessageThread ([&packs] (InternalPlugin& p)
                               {
                                   for (const auto& pack : p.buildPackTree())
                                       if (const auto packName = pack[nameProperty].toString(); packName != userPack)
                                           packs.add ({ packName, p.getPresetNamesInPack (packName) });
                               }))
        return;

    for (const auto& [packName, names] : packs)
        for (const auto& name : names)
            if (! threadShouldExit())
                exportPreset (name);

    if (! threadShouldExit())
        zipPackExports();
}

void Preset_Scanner::zipPackExports()
{
    const auto folder = exportRoot.getChildFile (processorFolderName());

    if (! folder.createDirectory())
        return;

    for (const auto& packFolder : folder.findChildFiles (juce::File::findDirectories, false, "*"))
    {
        juce::ZipFile::Builder builder;

        for (const auto& file : packFolder.findChildFiles (juce::File::findFiles, true, "*"))
            builder.addFile (file, installerCompression, file.getRelativePathFrom (packFolder).replaceCharacter ('\\', '/'));

        const auto archive = folder.getChildFile (packFolder.getFileName() + ".zip");
        archive.deleteFile();

        juce::FileOutputStream out (archive, fileBufferBytes);

        if (out.openedOk())
            builder.writeToStream (out, nullptr);
    }
}
