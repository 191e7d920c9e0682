// Preset information from the store, ownership and the preset's audio asset.

#include "plugin/frame/InternalPlugin.h"

#include "library/LibraryManager.h"

#include <limits>

namespace
{
    const juce::Identifier idProperty ("id"), nameProperty ("name"), presetNameProperty ("preset_name"),
                           packNameProperty ("pack_name"), productNameProperty ("product_name"),
                           productVersionProperty ("product_version"), ownedProperty ("owned"),
                           stateProperty ("state"), downloadLinkProperty ("download_link"),
                           sampleBankProperty ("SampleBankName"), assetType ("asset");

    // Links of the asset, best first: the full file, the audio stream, the preview.
    const juce::Identifier assetLinkProperties[] = { "download_link", "audio_link", "preview_link" };

    // Links on the media host expire; their information is asked for afresh each time.
    constexpr const char* mediaHostMark = "dezuv-orivad";

    // Versions up to this are placeholders, never newer than what the store offers.
    constexpr float placeholderVersion = 1.0f;

    /** The preset name of the process's last update request; shared by every processor. */
    struct LastUpdateRequest
    {
        /** Takes the name over; false when it is the very name asked for last. */
        bool replace (const juce::String& name)
        {
            const juce::SpinLock::ScopedLockType sl (lock);

            if (name == lastName)
                return false;

            lastName = name;
            return true;
        }

        juce::SpinLock lock;
        juce::String lastName;
    };

    LastUpdateRequest& lastUpdateRequest()
    {
        static LastUpdateRequest request;
        return request;
    }

    int intOf (const juce::ValueTree& tree, const juce::Identifier& name)
    {
        return (int) tree.getProperty (name, -1);
    }

    bool isOwnedIn (const juce::ValueTree& tree)
    {
        return (bool) tree.getProperty (ownedProperty, false);
    }

    /** One property of store information merged into a preset's information. */
    void mergeInfoProperty (const juce::Identifier& name, const juce::var& value, juce::ValueTree target,
                            bool compareAsText)
    {
        if (name == stateProperty)
            return;

        if (name == nameProperty || name == presetNameProperty)
        {
            if (value.toString().isNotEmpty())
                target.setProperty (name, value, nullptr);

            return;
        }

        if (name == idProperty)
        {
            if (! target.hasProperty (idProperty))
                target.setProperty (idProperty, value, nullptr);

            return;
        }

        if (name == ownedProperty)
        {
            if (! isOwnedIn (target) && (bool) value)
                target.setProperty (ownedProperty, true, nullptr);

            return;
        }

        // A link to a preset file is the store's own; the preset keeps the link it has.
        if (name == downloadLinkProperty && value.toString().endsWith ("fx"))
            return;

        const auto& held = target[name];
        const auto differs = compareAsText ? held.toString() != value.toString() : held != value;

        if (differs)
            target.setProperty (name, value, nullptr);
    }
}

//==============================================================================
void InternalPlugin::mergePresetInfo (const juce::ValueTree& source, juce::ValueTree target)
{
    if (source == target)
        return;

    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        mergeInfoProperty (name, source[name], target, false);
    }

    sendChangeMessage();
}

void InternalPlugin::applyPresetInfo (const juce::ValueTree& info)
{
    if (info == presetInfo || ! info.hasProperty (productNameProperty)
        || info[productNameProperty].toString() != getName() || info[nameProperty].toString().isEmpty())
        return;

    if (! presetInfo.hasProperty (idProperty) && getCurrentPresetName().isNotEmpty())
        presetInfo = getPresetNode (getCurrentPresetName());

    // A new number for the same preset of the same pack: what was known belongs to the old one.
    if (presetInfo[idProperty] != info[idProperty] && presetInfo[nameProperty] == info[nameProperty]
        && presetInfo[packNameProperty] == info[packNameProperty])
    {
        presetInfo.removeAllChildren (nullptr);
        presetInfo.removeAllProperties (nullptr);
    }

    if (info.hasType (assetType))
        return;

    const auto known = (float) presetInfo.getProperty (productVersionProperty, 0.0);
    const auto offered = (float) info.getProperty (productVersionProperty, 0.0);

    if (known > offered && known > placeholderVersion)
        return;

    // The local file stays until the newer one arrives and replaces it: a failed download
    // must not lose the preset.
    if (known < offered)
        requestPresetUpdate (presetInfo[nameProperty].toString());

    for (int i = 0; i < info.getNumProperties(); ++i)
    {
        const auto name = info.getPropertyName (i);
        mergeInfoProperty (name, info[name], presetInfo, true);
    }

    sendChangeMessage();
}

void InternalPlugin::requestPresetInfo()
{
    if (! isRootProcessor || ! presetInfo.isValid())
        return;

    if (presetInfo.hasProperty (idProperty))
    {
        serviceClient.requestPresetInfoById (intOf (presetInfo, idProperty));
        return;
    }

    auto name = presetInfo[nameProperty].toString();

    if (name.isEmpty())
        name = presetInfo[presetNameProperty].toString();

    if (name.isNotEmpty())
        serviceClient.requestPresetInfoByName (getName(), name);
}

void InternalPlugin::requestPresetUpdate (const juce::String& name)
{
    if (lastUpdateRequest().replace (name))
        serviceClient.downloadPreset (name, getName());
}

void InternalPlugin::downloadPreset (const juce::String& name)
{
    serviceClient.downloadPreset (name, getName());
}

//==============================================================================
bool InternalPlugin::isOwned()
{
    return API_Adaptor::isPresetUsable (presetInfo, shared->getUserId());
}

void InternalPlugin::setOwned (bool owned)
{
    if (isOwnedIn (presetInfo) == owned)
        return;

    presetInfo.setProperty (ownedProperty, owned, nullptr);
    shared->getLibraryManager()->sendChangeMessage();
}

//==============================================================================
int InternalPlugin::getPresetId() const
{
    const auto id = presetInfo[idProperty];

    if (id.isInt() || id.isInt64())
        return (juce::int64) id >= 0 && (juce::int64) id <= std::numeric_limits<int>::max() ? (int) id : -1;

    // Up to nine digits always fit an int.
    const auto text = id.toString().trim();
    constexpr int longestId = 9;

    if (text.isEmpty() || text.length() > longestId || ! text.containsOnly ("0123456789"))
        return -1;

    return text.getIntValue();
}

int InternalPlugin::getAssetId()
{
    return intOf (getAssetNode(), idProperty);
}

juce::URL InternalPlugin::assetLink()
{
    const auto asset = getAssetNode();

    for (const auto& link : assetLinkProperties)
        if (asset.hasProperty (link))
            return juce::URL (asset[link].toString());

    return {};
}

juce::URL InternalPlugin::getAssetUrl()
{
    const auto link = assetLink();

    if (link.toString (true).contains (mediaHostMark))
        requestAssetInfo (false);

    return link;
}

juce::File InternalPlugin::assetLocalFile()
{
    const auto link = assetLink();
    return link.toString (true).isEmpty() ? juce::File() : API_Adaptor::localFileForUrl (link);
}

juce::String InternalPlugin::getAssetLocalPath()
{
    if (getAssetUrl().toString (true).isEmpty())
        return {};

    return assetLocalFile().getFullPathName();
}

void InternalPlugin::requestAssetInfo (bool applyNow)
{
    if (! presetInfo.isValid())
        return;

    const auto assetId = getAssetId();

    if (assetId == -1)
    {
        if (! presetInfo.hasProperty (sampleBankProperty))
            return;

        const auto bank = presetInfo[sampleBankProperty].toString();
        const auto sampleFile = bank + "_sample.flac";

        // Only a caller off the message thread waits for the answer; the message thread gets
        // it applied when it comes.
        if (applyNow)
            applyAssetInfo (serviceClient.getAudioInfo (sampleFile, bank));
        else
            serviceClient.requestAudioInfo (sampleFile, bank, [self = juce::WeakReference<InternalPlugin> (this)] (const juce::ValueTree& info)
            {
                if (auto* plugin = self.get())
                    plugin->applyAssetInfo (info);
            });

        return;
    }

    // The number stays, so that the answer can be recognised as this asset's and merged.
    auto asset = getAssetNode();
    asset.removeAllProperties (nullptr);
    asset.setProperty (idProperty, assetId, nullptr);
    serviceClient.requestAudioInfo (assetId, applyNow, isOwned());

    if (! applyNow)
        return;

    const auto answer = serviceClient.getLastResponse().tree;

    if (intOf (answer, idProperty) == assetId)
        applyAssetInfo (answer);
}

void InternalPlugin::applyAssetInfo (const juce::ValueTree& info)
{
    if (! info.hasProperty (idProperty))
        return;

    auto asset = getAssetNode();
    const auto incoming = intOf (info, idProperty);
    const auto held = intOf (asset, idProperty);

    if (incoming == -1 || (held != -1 && held != incoming))
        return;

    for (int i = 0; i < info.getNumProperties(); ++i)
    {
        const auto name = info.getPropertyName (i);

        if (name != ownedProperty)
            asset.setProperty (name, info[name], nullptr);
        else if (isOwned() || (bool) info[name])
            asset.setProperty (ownedProperty, true, nullptr);
    }

    // The information has just arrived: the link is taken as it is, without asking again.
    const auto local = assetLocalFile();

    if (local == juce::File() || ! local.existsAsFile())
        serviceClient.downloadMedia (assetLink());

    sendChangeMessage();
}
