// The search panel's results: the local search on its thread, the store's answers, and how
// both are filed into the results tree.

#include "ui/online/SearchLayout.h"

#include "base/shell/ProgramConstants.h"
#include "library/LibraryManager.h"
#include "plugin/frame/InternalPlugin.h"
#include "service/API_Adaptor.h"
#include "service/ServiceSession.h"
#include "ui/online/AssetLink.h"

namespace
{
    // "pack" is both the type of a pack's node and the property in which an item names its pack.
    const juce::Identifier packsType ("packs"), packType ("pack"), presetsType ("presets"), clipsType ("clips"),
                           nameProperty ("name"), idProperty ("id"), packProperty ("pack");

    const juce::String allPackName ("All"), userPackName ("User"), samplePlayerName ("Sample Player");
    constexpr int allPackId = -1;

    // Fields of the local items that a search matches, in order.
    const juce::StringArray searchedFields { "name", "pack", "title", "producer" };

    // Fields that name local files: only the program sets them, so a store answer's are dropped.
    const juce::StringArray localFileFields { "path", "source", "originalFile" };

    // Store answers whose items are results, and the pack answers the panel files itself.
    const juce::StringArray resultAnswers { "audioclip/search_audio/", "pack/search/", "presets/get_presets/",
                                            "customer/get_purchases/" };
    constexpr const char* presetPackSearch = "presets/search_packs/";
    constexpr const char* presetPackAnswer = "presets/get_pack/";
    constexpr const char* samplePackAnswer = "pack/get_pack_info/";

    // Compares the addresses without their parameters, so two searches for different texts match
    // the same path. Callers that need the current search's answer must also check `receivedAt`.
    bool isAnswerTo (const ServiceResponse& response, const juce::String& path)
    {
        return response.request.toString (false) == ServiceSession::serviceUrl (path).toString (false);
    }

    // Properties of the same name are overwritten, others in the target stay, and children are not
    // copied. The target comes by value, but a ValueTree is a handle, so the caller's tree
    // changes.
    void copyProperties (const juce::ValueTree& source, juce::ValueTree target)
    {
        for (int i = 0; i < source.getNumProperties(); ++i)
            target.setProperty (source.getPropertyName (i), source[source.getPropertyName (i)], nullptr);
    }

    juce::ValueTree findPack (const juce::ValueTree& packs, const juce::String& name)
    {
        return packs.getChildWithProperty (nameProperty, name);
    }

    // The item is copied because a node can have only one parent, and the original stays in its
    // own tree. The copy listed first wins: a later item with the same "id" does not update it.
    void appendUnlessListed (juce::ValueTree list, const juce::ValueTree& item)
    {
        if (! list.getChildWithProperty (idProperty, item[idProperty]).isValid())
            list.appendChild (item.createCopy(), nullptr);
    }

    // One field must contain the whole text, ignoring case. The text is not split into words, so
    // "deep bass" does not find "Bass deep".
    bool matches (const juce::ValueTree& item, const juce::String& text)
    {
        if (text.isEmpty())
            return true;

        for (const auto& field : searchedFields)
            if (item[juce::Identifier (field)].toString().containsIgnoreCase (text))
                return true;

        return false;
    }

    /** The pack a local item is listed under: the folder holding its download, else its "pack". */
    juce::String localPackName (const juce::ValueTree& item)
    {
        // Only the direct parent counts, at any depth: a file Funk/Drums/kick.wav below the
        // downloads folder is listed under "Drums", whatever its "pack" says.
        if (const auto file = fileOfStoredPath (item["path"].toString()); file.isAChildOf (downloadsFolder))
            return file.getParentDirectory().getFileName();

        const auto pack = item[packProperty].toString();
        return pack.isNotEmpty() ? pack : userPackName;
    }

    // Removes the fields from the very node it is given, so pass a copy if the original must keep
    // them.
    juce::ValueTree withoutLocalFileFields (juce::ValueTree item)
    {
        for (const auto& field : localFileFields)
            item.removeProperty (field, nullptr);

        return item;
    }
}

//==============================================================================
SearchLayout::SearchThread::SearchThread (SearchLayout& owner)
    : juce::Thread ("Preset Search"), layout (owner), safeLayout (&owner)
{
}

// Called on the search thread. Presets were already copied by `runLocalSearch`, but the samples
// are copied here, under the library's lock, so that the search itself can run without holding it.
juce::ValueTree SearchLayout::SearchThread::copySource() const
{
    if (! searchSamples)
        return presets;

    auto* library = layout.sharedData->getLibraryManager();
    const juce::ScopedLock sl (library->lock);
    return library->samples.createCopy();
}

void SearchLayout::SearchThread::run()
{
    // The results are built apart, as "packs" > "pack" > "presets" plus an "All" list, and
    // handed to the message thread whole.
    const auto source = copySource();
    juce::ValueTree found (packsType);
    juce::ValueTree all (presetsType);

    for (const auto& item : source)
    {
        // Checked for each item, so a stop request takes effect quickly. A stopped search posts
        // nothing, and its partial results are dropped.
        if (threadShouldExit())
            return;

        if (! matches (item, text))
            continue;

        const auto packName = localPackName (item);
        auto pack = findPack (found, packName);

        if (! pack.isValid())
        {
            pack = juce::ValueTree (packType);
            pack.setProperty (nameProperty, packName, nullptr);
            found.appendChild (pack, nullptr);
        }

        appendUnlessListed (pack.getOrCreateChildWithName (presetsType, nullptr), item);
        all.appendChild (item.createCopy(), nullptr);
    }

    // Added last, so that during the loop `found` holds packs alone. Its type "presets" is how
    // `mergeLocalResults` tells this list from the packs. It is added even when nothing matched,
    // so an empty search still gets its "All" pack.
    found.appendChild (all, nullptr);

    // The lambda holds its own copies of the pointer and the generation, because by the time it
    // runs the panel may be deleted or the thread's fields set for another search.
    juce::MessageManager::callAsync ([target = safeLayout, found, generationNow = generation]
    {
        if (target != nullptr)
            target->mergeLocalResults (found, generationNow);
    });
}

//==============================================================================
void SearchLayout::resetResults()
{
    // Starts a new root instead of emptying the old one. The table is detached until `showAllList`
    // gives it the new "All" list.
    resultsTree = juce::ValueTree ("Results");
    resultsTable.setTree ({});
}

void SearchLayout::runLocalSearch()
{
    searchThread.signalThreadShouldExit();

    // A search that does not stop in time is waited for again a moment later: two local
    // searches of one panel never run at once.
    if (! searchThread.waitForThreadToExit (localSearchStopWaitMs))
    {
        // The wait above has already blocked the message thread for up to a second, so the retry
        // is left to a timer. The panel may be deleted before it fires, hence the safe pointer.
        juce::Timer::callAfterDelay (localSearchStopWaitMs, [layout = SafePointer<SearchLayout> (this)]
        {
            if (layout != nullptr)
                layout->runLocalSearch();
        });
        return;
    }

    // Must come before `plugin` is used below.
    if (letGoIfPluginGone())
        return;

    // The thread never reaches the processor: it searches a copy taken here.
    searchThread.text = adaptor->searchSettings.text;
    // These fields need no lock, because they are written only while the thread is stopped. They
    // must all be set before `startThread`.
    searchThread.searchSamples = adaptor->searchSettings.kind == SearchSettings::audioClips;
    searchThread.presets = searchThread.searchSamples ? juce::ValueTree() : plugin->copyPresetList();
    // Makes results still waiting in the message queue stale: if search 3 has posted its results
    // and this starts search 4, `mergeLocalResults` sees 3 against 4 and drops them.
    searchThread.generation = ++searchGeneration;
    searchThread.startThread();
}

void SearchLayout::mergeLocalResults (const juce::ValueTree& localPacks, int generation)
{
    if (generation != searchGeneration || letGoIfPluginGone())
        return;

    auto packs = getOrCreatePacks();
    auto allPack = findPack (packs, allPackName);

    // "All" is built here rather than by `findOrCreatePack`, which would look its name up in the
    // library.
    if (! allPack.isValid())
    {
        allPack = juce::ValueTree (packType);
        allPack.setProperty (nameProperty, allPackName, nullptr);
        allPack.setProperty (idProperty, allPackId, nullptr);
        packs.appendChild (allPack, nullptr);
    }

    auto allList = allPack.getOrCreateChildWithName (presetsType, nullptr);

    for (const auto& localPack : localPacks)
    {
        // This child is the "All" list, merged separately below.
        if (localPack.hasType (presetsType))
            continue;

        auto list = findOrCreatePack (packs, localPack[nameProperty].toString()).getOrCreateChildWithName (presetsType, nullptr);

        // A store answer may have filed the same item already, so each one is checked by "id".
        for (const auto& item : localPack.getChildWithName (presetsType))
            appendUnlessListed (list, item);
    }

    for (const auto& item : localPacks.getChildWithName (presetsType))
        allList.appendChild (item.createCopy(), nullptr);

    showAllList();
}

juce::ValueTree SearchLayout::getOrCreatePacks()
{
    return resultsTree.getOrCreateChildWithName (packsType, nullptr);
}

// An existing pack is returned as it is. A new one is matched with the library once, by name,
// since it has no "id" yet.
juce::ValueTree SearchLayout::findOrCreatePack (juce::ValueTree& packs, const juce::String& name)
{
    if (auto pack = findPack (packs, name); pack.isValid())
        return pack;

    juce::ValueTree pack (packType);
    pack.setProperty (nameProperty, name, nullptr);
    packs.appendChild (pack, nullptr);
    matchWithLibrary (pack);
    return pack;
}

void SearchLayout::showAllList()
{
    // If "packs" or "All" is missing, each lookup gives an invalid tree in turn, and the table is
    // simply given an invalid list.
    resultsTable.setTree (findPack (resultsTree.getChildWithName (packsType), allPackName).getChildWithName (presetsType));
}

// Can be called repeatedly with the same answer, as happens when the adaptor still keeps it at its
// next change: items already listed are skipped by "id".
void SearchLayout::mergeOnlineResults (juce::ValueTree answer)
{
    // Also covers the invalid tree that `readResponses` passes when no answer applies.
    if (answer.getNumChildren() == 0)
        return;

    auto items = answer.getChildWithName (presetsType);

    // "clips" is read only if there is no "presets" child; an empty "presets" still takes
    // precedence.
    if (! items.isValid())
        items = answer.getChildWithName (clipsType);

    if (! items.isValid())
        return;

    auto packs = getOrCreatePacks();
    auto allPack = findPack (packs, allPackName);
    auto allList = allPack.isValid() ? allPack.getOrCreateChildWithName (presetsType, nullptr) : juce::ValueTree();

    for (auto item : items)
    {
        // Copied first, so that the caller's answer keeps its fields.
        item = withoutLocalFileFields (item.createCopy());
        const auto packName = item[packProperty].toString();
        auto list = findOrCreatePack (packs, packName.isNotEmpty() ? packName : userPackName)
                        .getOrCreateChildWithName (presetsType, nullptr);

        // `mergeLocalResults` creates "All". If a store answer comes before it, the items go into
        // their packs alone.
        if (allList.isValid())
            appendUnlessListed (allList, item);

        appendUnlessListed (list, item);
    }
}

void SearchLayout::matchWithLibrary (juce::ValueTree pack)
{
    // -1 stands for no id, which sends the lookup straight to the name.
    const int id = pack.getProperty (idProperty, -1);
    const auto name = pack.getProperty (nameProperty, userPackName).toString();
    const auto category = categoryForLibrary();
    auto* library = sharedData->getLibraryManager();

    if (id != -1)
    {
        const auto entry = library->getPackById (category, id);

        if (entry.getNumProperties() > 0 && entry[nameProperty].toString() == name && (int) entry[idProperty] == id)
            copyProperties (entry, pack);

        // An entry with this id ends the lookup even if its name differs: for pack 12 "Funk" and a
        // library entry 12 "Soul", nothing is copied and the name is not tried. Only an id unknown
        // to the library falls through to the name.
        if (entry.isValid())
            return;
    }

    if (const auto entry = library->getPackByName (category, name); entry.getNumProperties() > 0)
        copyProperties (entry, pack);
}

//==============================================================================
void SearchLayout::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (letGoIfPluginGone())
        return;

    if (source == adaptor)
        readResponses();

    if (source == &resultsTable)
        if (const auto name = resultsTable.getFocusedItem()[nameProperty].toString(); name.isNotEmpty())
            plugin->loadPreset (name);

    // With a search text, `readResponses` updates the button once it recognises an answer. Without
    // one, it is updated on every change, from the table too.
    if (adaptor->searchSettings.text.isEmpty())
        updateModeButton();
}

void SearchLayout::readResponses()
{
    // Purged before the snapshot is taken, so the answers read below are those that remain.
    if (adaptor->getNumResponses() > responsesBeforePurge)
        adaptor->purgeOldResponses();

    const auto responses = adaptor->snapshotResponses();
    watchStoreAnswers (responses);
    juce::ValueTree current;
    bool found = false;

    // Goes from the last answer back to the first and stops at the first one `readResponse`
    // recognises, so at most one answer is merged per change.
    for (int i = responses.size(); --i >= 0 && ! found;)
        current = readResponse (responses.getReference (i), found);

    // `found` can be true with an empty tree, for instance for an answer to an earlier search. The
    // page numbers then stay as they are.
    if (found)
    {
        if (const auto pagination = current.getChildWithName ("pagination"); pagination.isValid())
        {
            adaptor->searchSettings.page = (int) pagination.getProperty ("page", 1);
            adaptor->searchSettings.pageCount = (int) pagination.getProperty ("pages", 1);
        }

        updateModeButton();
    }

    if (columnView.isVisible())
        mergeOnlineResults (current.createCopy());
}

// Goes through the answers in order without stopping, so the last one that belongs to this search
// decides: an empty answer followed by one with text ends with the notice hidden.
void SearchLayout::watchStoreAnswers (const juce::Array<ServiceResponse>& responses)
{
    // A refused or failed connection leaves an answer without any text.
    for (const auto& response : responses)
        for (const auto& path : resultAnswers)
            if (isAnswerTo (response, path) && response.receivedAt >= searchStartedAt)
            {
                storeAnswered = response.text.isNotEmpty();
                showOffline (! storeAnswered);
            }
}

juce::ValueTree SearchLayout::readResponse (const ServiceResponse& response, bool& found)
{
    found = true;

    // Answers to an earlier search are kept for a while too; they add nothing to this one.
    for (const auto& path : resultAnswers)
        if (isAnswerTo (response, path))
            return response.receivedAt >= searchStartedAt ? response.tree : juce::ValueTree();

    // Recognised but without results for this panel. It still ends the search through the answers.
    if (isAnswerTo (response, presetPackSearch))
        return {};

    // A pack answer that names no pack (an error) adds nothing: an older answer, the search's
    // own among them, is read instead of being shadowed by it.
    if (isAnswerTo (response, presetPackAnswer) && response.tree.hasProperty (nameProperty))
    {
        filePackAnswer (response.tree, pluginName);
        return response.tree;
    }

    if (isAnswerTo (response, samplePackAnswer) && response.tree.hasProperty ("pack_name"))
    {
        // `answer` shares its node with `response.tree`, so the "name" set here is also in the
        // tree returned below. `filePackAnswer` needs it to find the pack.
        auto answer = response.tree;
        answer.setProperty (nameProperty, answer["pack_name"], nullptr);
        filePackAnswer (answer, samplePlayerName);
        return response.tree;
    }

    // Not an answer for this panel, so the caller goes on to the one before it.
    found = false;
    return {};
}

// The library takes the answer in any case, but the results only if they already list a pack of
// that name; none is created. Only properties are copied here, not the answer's items.
void SearchLayout::filePackAnswer (const juce::ValueTree& answer, const juce::String& category)
{
    const auto pack = findPack (getOrCreatePacks(), answer[nameProperty].toString());
    sharedData->getLibraryManager()->addOrUpdatePack (category, answer);

    if (pack.isValid())
        copyProperties (answer, pack);
}
