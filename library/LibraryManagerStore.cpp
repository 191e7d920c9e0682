#include "library/LibraryManager.h"

#include "base/shell/ProgramConstants.h"
#include "library/PackArchive.h"
#include "service/ServiceSession.h"

namespace
{
    const juce::Identifier idProperty ("id"), nameProperty ("name"), packsType ("packs"), packType ("pack");

    // The category whose packs are audio packs, looked up with the audio store's own request.
    const juce::String samplePlayerCategory ("Sample Player");

    // Answers that the views and processors which asked for them read themselves (the search
    // panel files the pack answers).
    const juce::StringArray answersReadElsewhere { "audioclip/search_audio/", "presets/get_preset/", "pack/get_pack_info/",
                                                   "presets/get_pack/", "audioclip/get_audio_info/" };

    bool isAnswerTo (const ServiceResponse& response, const juce::String& path)
    {
        return response.request.toString (false) == ServiceSession::serviceUrl (path).toString (false);
    }

    juce::ValueTree findPack (const juce::ValueTree& branch, const juce::Identifier& key, const juce::var& value)
    {
        return branch.getChildWithProperty (key, value);
    }
}

//==============================================================================
void LibraryManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &serviceClient)
    {
        if (serviceClient.getNumResponses() >= responsesBeforePurge)
            serviceClient.purgeOldResponses();

        const auto responses = serviceClient.snapshotResponses();

        // Newest first; a pack list without its product leaves the rest for the next message.
        for (int i = responses.size(); --i >= 0;)
            if (! handleServiceResponse (responses.getReference (i)))
                return;
    }

    sendChangeMessage();
}

bool LibraryManager::handleServiceResponse (const ServiceResponse& response)
{
    for (const auto& path : answersReadElsewhere)
        if (isAnswerTo (response, path))
            return true;

    if (response.request.toString (false).startsWith ("file"))
    {
        installDownload (response);
        return true;
    }

    if (isAnswerTo (response, "presets/list_packs/"))
        return fileProductPacks (response);

    return true;
}

void LibraryManager::installDownload (const ServiceResponse& response)
{
    const juce::File archive (juce::File::isAbsolutePath (response.text) ? response.text : juce::String());

    if (archive != juce::File() && archive.getFileExtension() == ".zip" && archive.existsAsFile())
    {
        const auto result = PackArchive::install (archive, userSupportFolder);

        if (result.failed())
            juce::Logger::writeToLog ("Pack install of " + archive.getFullPathName() + ": " + result.getErrorMessage());

        showNotification (result.wasOk() ? "New Presets Installed" : "Install Failed");
        archive.deleteFile();
        serviceClient.removeResponsesFor (response);
    }

    serviceClient.purgeOldResponses();
}

bool LibraryManager::fileProductPacks (const ServiceResponse& response)
{
    const auto& names = response.request.getParameterNames();
    const auto index = names.indexOf ("product");
    const auto product = index >= 0 ? response.request.getParameterValues()[index] : juce::String();

    if (product.isEmpty())
        return false;

    for (const auto& pack : response.tree.getChildWithName (packsType))
        addOrUpdatePack (product, pack);

    return true;
}

//==============================================================================
void LibraryManager::addOrUpdatePack (const juce::String& category, const juce::ValueTree& description)
{
    auto branch = getPacksBranch (category);

    if (! branch.isValid())
        return;

    const juce::ScopedLock sl (lock);
    auto record = findPack (branch, idProperty, description[idProperty]);

    if (! record.isValid())
    {
        if (const auto sameName = findPack (branch, nameProperty, description[nameProperty]); sameName.isValid())
            branch.removeChild (sameName, nullptr);

        record = juce::ValueTree (packType);
        branch.appendChild (record, nullptr);
    }

    record.removeAllProperties (nullptr);

    if (description.isValid())
        for (int i = 0; i < description.getNumProperties(); ++i)
            record.setProperty (description.getPropertyName (i), description.getProperty (description.getPropertyName (i)), nullptr);
}

juce::ValueTree LibraryManager::getPackByName (const juce::String& category, const juce::String& name)
{
    const auto record = findPack (getPacksBranch (category), nameProperty, name);

    if (category == samplePlayerCategory)
        serviceClient.getPackInfo (name);
    else if (! record.isValid())
        serviceClient.getPack (category, name);

    return record;
}

juce::ValueTree LibraryManager::getPackById (const juce::String& category, int id)
{
    const auto record = findPack (getPacksBranch (category), idProperty, id);

    if (category == samplePlayerCategory)
        serviceClient.getPackInfo (id);
    else if (! record.isValid())
        serviceClient.getPack (id);

    return record;
}

void LibraryManager::fetchMediaForUrl (const juce::URL& url)
{
    if (juce::URL::isProbablyAWebsiteURL (url.toString (true)))
        serviceClient.downloadMedia (url);
}
