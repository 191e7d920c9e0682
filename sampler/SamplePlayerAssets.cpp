// The audio file behind the sample player's clip: loading it (the owned original in place of a
// store preview), library entries, the store asset and the service's answers and downloads.

#include "sampler/SamplePlayer.h"

#include "service/ServiceSession.h"
#include "plugin/frame/PlugLoadSave.h"

namespace
{
    const juce::Identifier audioFileKey ("audioFile"), pathKey ("path"), downloadLinkKey ("download_link"),
                           previewLinkKey ("preview_link"), assetType ("asset"), idKey ("id"),
                           filenameKey ("filename"), packKey ("pack");

    const juce::String defaultPack ("User");

    // A store preview's base name ends in this; the original lies beside it without it.
    const juce::String previewSuffix ("_p");

    // The extensions an owned original may have; of several present the last one wins.
    const char* const originalExtensions[] { ".wav", ".aif", ".aiff", ".flac" };

    bool isPreview (const juce::File& file)
    {
        return file.getFileNameWithoutExtension().endsWith (previewSuffix);
    }

    /** The entry's property as an existing file, or an empty file. */
    juce::File existingFileOf (const juce::ValueTree& entry, const juce::Identifier& key)
    {
        const auto path = entry[key].toString();

        if (! juce::File::isAbsolutePath (path))
            return {};

        const juce::File file (path);
        return file.existsAsFile() ? file : juce::File();
    }
}

//==============================================================================
juce::String SamplePlayer::currentFilePath() const
{
    const auto file = clip.getFile();
    return file.existsAsFile() ? file.getFullPathName() : juce::String();
}

bool SamplePlayer::isOwned()
{
    return ! isPreview (clip.getFile());
}

bool SamplePlayer::loadAudioFile (const juce::File& requested)
{
    if (requested == juce::File())
        return false;

    auto file = requested;

    if (isPreview (requested))
    {
        const auto baseName = requested.getFileNameWithoutExtension().dropLastCharacters (previewSuffix.length());

        for (const auto* extension : originalExtensions)
        {
            if (const auto original = requested.getSiblingFile (baseName + extension); original.existsAsFile())
            {
                setOwned (true);
                file = original;
            }
        }
    }

    if (file == clip.getFile())
        return true;

    // Another file than the one the preset information describes starts from a clean player.
    if (const auto described = presetInfo[filenameKey].toString(); described.isNotEmpty() && described != file.getFileName())
        stopAndReset();

    return clip.loadFile (file);
}

void SamplePlayer::openDownloadedFile (const juce::String& path)
{
    if (juce::File::isAbsolutePath (path))
        loadAudioFile (juce::File (path));
}

void SamplePlayer::loadLibraryEntry (const juce::ValueTree& entry)
{
    auto file = existingFileOf (entry, audioFileKey);

    if (file == juce::File())
        file = existingFileOf (entry, pathKey);

    if (file == juce::File())
    {
        // The full file's link, else the preview's: one already downloaded loads, another is fetched.
        const auto& linkKey = entry.hasProperty (downloadLinkKey) ? downloadLinkKey : previewLinkKey;

        if (! entry.hasProperty (linkKey))
            return;

        const juce::URL link (entry[linkKey].toString());
        const auto local = API_Adaptor::localFileForUrl (link);

        if (! local.existsAsFile())
        {
            serviceClient.downloadMedia (link);
            return;
        }

        file = local;
    }

    loadAudioFile (file);
}

void SamplePlayer::updateAsset (bool shareOnline)
{
    const auto path = currentFilePath();
    const auto asset = presetInfo.getChildWithName (assetType);

    if (! shareOnline || path.isEmpty() || asset.hasProperty (idKey))
        return;

    auto pack = asset[packKey].toString();

    if (pack.isEmpty())
        pack = presetInfo.getProperty (packKey, defaultPack).toString();

    // Sent in the background (a preset save is the message thread's): the store's answer names
    // the clip it filed, and the player keeps its own file either way.
    serviceClient.queueAudioUpload (juce::File (path), pack);
}

void SamplePlayer::requestAssetAudioInfo (bool sync)
{
    if (const auto id = getAssetId(); id != -1)
        serviceClient.requestAudioInfo (id, sync, isOwned());
    else if (const auto path = currentFilePath(); path.isNotEmpty())
        serviceClient.getAudioInfo (juce::File (path).getFileName(), {});
}

void SamplePlayer::requestOwnedAssetDownload()
{
    const auto file = clip.getFile();

    if (! file.existsAsFile() || ! isPreview (file) || ! API_Adaptor::isPresetUsable (presetInfo, shared->getUserId()))
        return;

    if (const auto id = getAssetId(); id != -1)
        serviceClient.downloadAudioClip (id, {}, true);
}

//==============================================================================
void SamplePlayer::loadOrFetchAsset()
{
    const auto local = getAssetLocalPath();

    if (local.isEmpty() || ! juce::File::isAbsolutePath (local))
        return;

    if (const juce::File file (local); file.existsAsFile())
    {
        if (currentFilePath().isEmpty() && ! clip.isReady())
            loadAudioFile (file);
    }
    else if (! file.isDirectory())
    {
        serviceClient.downloadMedia (getAssetUrl());
    }
}

void SamplePlayer::handleServiceAnswer (const ServiceResponse& response)
{
    const auto base = ServiceSession::getBaseAddress();

    if (base.isNotEmpty() && response.request.toString (false) == base + "audioclip/get_audio_info/")
        applyAssetInfo (response.tree);
}

void SamplePlayer::handleDownloadFinished (const ServiceResponse& response)
{
    const auto& path = response.text;

    if (! response.request.toString (false).startsWith ("file") || ! juce::File::isAbsolutePath (path))
        return;

    const juce::File file (path);

    // A download that failed left no file: loading it would empty the clip the player has.
    if (! file.existsAsFile())
        return;

    if (! file.hasFileExtension ("fx"))
        loadAudioFile (file);
    else if (const auto name = file.getFileNameWithoutExtension(); name != getCurrentPresetName())
        loadPreset (name);
}

void SamplePlayer::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    InternalPlugin::valueTreePropertyChanged (tree, property);

    if (tree.getType() != assetType || tree.getParent() != presetInfo)
        return;

    // An asset with a number brings its file, loaded or fetched, unless the player has audio.
    // A state on its way does that itself once it is in effect.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<SamplePlayer> (this)]
    {
        if (weak != nullptr && weak->getAssetId() != -1 && ! weak->hasAudio() && ! weak->isBusyOrLoading()
             && ! weak->loadSaveThread->hasPendingState())
            weak->loadOrFetchAsset();
    });
}

void SamplePlayer::valueTreeRedirected (juce::ValueTree& tree)
{
    InternalPlugin::valueTreeRedirected (tree);
    post (refreshWork);
}
