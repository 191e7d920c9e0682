// The internal plug-in's reaction to the answers its service client has stored.

#include "plugin/frame/InternalPlugin.h"

#include "base/shell/ProgramConstants.h"
#include "service/ServiceFields.h"
#include "service/ServiceSession.h"
#include "params/model/NoticeSink.h"

namespace
{
    // Up to this many answers are walked as they are; beyond it the stale ones go first.
    constexpr int answersKeptWithoutPurge = 9;

    // A notice is a short text; a longer message from the service is cut to this.
    constexpr int longestNotice = 200;

    const juce::Identifier idProperty ("id"), nameProperty ("name"), errorProperty ("error_message"),
                           balanceProperty ("balance");

    bool isServicePath (const juce::String& address, const char* path)
    {
        const auto base = ServiceSession::getBaseAddress();
        return base.isNotEmpty() && address == base + path;
    }

    int intOf (const juce::ValueTree& tree, const juce::Identifier& name)
    {
        return (int) tree.getProperty (name, -1);
    }

    bool isEmptyAnswer (const juce::ValueTree& tree)
    {
        return tree.getNumProperties() == 0 && tree.getNumChildren() == 0;
    }

    /** The node of the list for a preset answer: the one with its "id", else with its "name". */
    juce::ValueTree listNodeFor (const juce::ValueTree& list, const juce::ValueTree& preset)
    {
        if (preset.hasProperty (idProperty))
            if (auto node = list.getChildWithProperty (idProperty, preset[idProperty]); node.isValid())
                return node;

        return list.getChildWithProperty (nameProperty, preset[nameProperty]);
    }
}

void InternalPlugin::showNotification (const juce::String& text)
{
    NoticeSink::show (text.length() > longestNotice ? text.substring (0, longestNotice) + "..." : text);
}

void InternalPlugin::handleServiceAnswers()
{
    if (serviceClient.getNumResponses() > answersKeptWithoutPurge)
        serviceClient.purgeOldResponses();

    const auto answers = serviceClient.snapshotResponses();

    for (int i = answers.size(); --i >= 0;)
    {
        const auto& response = answers.getReference (i);
        const auto& tree = response.tree;
        const auto address = response.request.toString (false);

        if (tree.hasProperty (errorProperty))
        {
            showNotification (tree[errorProperty].toString());
        }
        else if (address.startsWith ("file"))
        {
            handleFinishedDownload (response);
        }
        else if (isServicePath (address, "presets/get_pack/"))
        {
            handlePackAnswer (response);
        }
        else if (isServicePath (address, "presets/get_preset/"))
        {
            if (! handlePresetAnswer (response))
                return;
        }
        else if (isServicePath (address, "audioclip/get_audio_info/"))
        {
            if (! handleAudioInfoAnswer (response))
                return;
        }
        else if (isServicePath (address, "presets/purchase/"))
        {
            handlePurchaseAnswer (response);
        }
        else if (isServicePath (address, "presets/update/") || isServicePath (address, "presets/upload_preset/"))
        {
            handleUploadAnswer (response);
        }

        serviceClient.removeResponsesFor (response);
    }
}

//==============================================================================
void InternalPlugin::handleFinishedDownload (const ServiceResponse& response)
{
    const auto& path = response.text;

    if (juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension (".fx"))
        handleDownloadedPreset (juce::File (path));

    handleDownloadFinished (response);
}

void InternalPlugin::handlePackAnswer (const ServiceResponse& response)
{
    const auto& tree = response.tree;
    const auto name = tree[nameProperty].toString();

    // The pack's name becomes the type of its node, which cannot be empty.
    if (name.trim().isEmpty())
        return;

    auto pack = packTree.getOrCreateChildWithName (name, nullptr);

    if (intOf (tree, idProperty) == -1)
        pack.setProperty (idProperty, -1, nullptr);
    else if (pack != tree)
        pack.copyPropertiesAndChildrenFrom (tree, nullptr);

    handleServiceAnswer (response);
}

bool InternalPlugin::handlePresetAnswer (const ServiceResponse& response)
{
    const auto preset = response.tree.getChild (0);

    if (! preset.isValid())
    {
        // Nothing under that number: the preset is looked for by its name instead.
        if (presetInfo.hasProperty (idProperty))
        {
            presetInfo.removeProperty (idProperty, nullptr);
            requestPresetInfo();
        }

        return false;
    }

    if (presetInfo[nameProperty].toString().isEmpty())
        return false;

    if (preset[nameProperty] == presetInfo[nameProperty])
    {
        applyPresetInfo (preset);
    }
    else
    {
        const auto node = listNodeFor (presetList, preset);

        if (! node.isValid())
            return false;

        mergePresetInfo (preset, node);
    }

    handleServiceAnswer (response);
    return true;
}

bool InternalPlugin::handleAudioInfoAnswer (const ServiceResponse& response)
{
    if (isEmptyAnswer (response.tree))
        return false;

    if (intOf (getAssetNode(), idProperty) == intOf (response.tree, idProperty))
        applyAssetInfo (response.tree);

    handleServiceAnswer (response);
    return true;
}

void InternalPlugin::handlePurchaseAnswer (const ServiceResponse& response)
{
    // Only an answer with the new credit is a purchase; an empty or damaged one unlocks nothing.
    const auto credit = ServiceFields::creditOf (response.tree[balanceProperty]);

    if (! credit.has_value())
        return;

    userDataTree.setProperty (balanceProperty, (double) *credit, nullptr);
    setOwned (true);
    handleServiceAnswer (response);
}

void InternalPlugin::handleUploadAnswer (const ServiceResponse& response)
{
    if (isEmptyAnswer (response.tree))
    {
        showNotification ("Preset Not Saved!");
        return;
    }

    const auto first = response.tree.getChild (0);
    applyPresetInfo (first.isValid() ? first : juce::ValueTree ("preset"));
    showNotification ("Preset Saved");
}
