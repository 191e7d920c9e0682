/*
 * Mirrors a tree shaped as packs, pack, "presets" or "clips", entry into two columns and turns
 * mouse input into requests. Additions to the tree arrive in valueTreeChildAdded, which posts the
 * column updates; a redirect of the tree empties both columns. A press is matched to a tile or row
 * through the component first hit, and the matching tree node then drives selection, purchase,
 * download or opening. The search settings belong to the service client and are shared with the
 * search layout, so paging here continues the search started there. Code that uses the owner calls
 * letGoIfOwnerGone first.
 */
#include "ui/online/SearchColumnView.h"

#include "library/LibraryManager.h"
#include "plugin/frame/InternalPlugin.h"
#include "service/API_Adaptor.h"
#include "ui/online/AssetLink.h"

namespace
{
    // A cached store preview's file name ends in this before its extension.
    const juce::String previewSuffix ("_p");

    /** The pack's list of entries: its "presets", else its "clips"; invalid when it has neither. */
    juce::ValueTree entriesOf (const juce::ValueTree& packTree)
    {
        const auto presets = packTree.getChildWithName ("presets");
        return presets.isValid() ? presets : packTree.getChildWithName ("clips");
    }

    // The index must be below the tree's property count; an "id" of 12 gives "id : 12".
    juce::String propertyLine (const juce::ValueTree& tree, int index)
    {
        const auto name = tree.getPropertyName (index);
        return name.toString() + " : " + tree[name].toString();
    }
}

// A null owner is accepted: the name stays empty and letGoIfOwnerGone then treats the owner as
// gone.
SearchColumnView::SearchColumnView (InternalPlugin* ownerPlugin)
    : owner (ownerPlugin),
      ownerName (ownerPlugin != nullptr ? ownerPlugin->getName() : juce::String())
{
    for (auto* viewport : { &packViewport, &presetViewport })
    {
        addAndMakeVisible (viewport);
        viewport->getVerticalScrollBar().addListener (this);
        viewport->setScrollBarsShown (true, false, false, false);
    }

    // The false keeps ownership here: the columns are members, so a viewport must not delete them.
    packViewport.setViewedComponent (&packColumn, false);
    presetViewport.setViewedComponent (&presetColumn, false);
    // Puts the packs' vertical scroll bar on the left, which is why resized starts that column to
    // the right of the bar.
    packViewport.setScrollBarPosition (false, true);

    // Presses on the tiles, their buttons and the rows reach the view too.
    addMouseListener (this, true);

    serviceClient = &shared->getLibraryManager()->serviceClient;
}

SearchColumnView::~SearchColumnView()
{
    // Uses the tree object whose address was kept, so that object must still exist here.
    if (listenedTree != nullptr)
        listenedTree->removeListener (this);

    removeMouseListener (this);

    // The viewports are told to let go of the columns while all of these members still exist.
    for (auto* viewport : { &packViewport, &presetViewport })
    {
        viewport->getVerticalScrollBar().removeListener (this);
        viewport->setViewedComponent (nullptr, false);
    }
}

void SearchColumnView::setResultsTree (juce::ValueTree& tree)
{
    // Leaves the earlier tree first, so that the view listens to one tree object at a time.
    if (listenedTree != nullptr)
        listenedTree->removeListener (this);

    results = tree;
    // Copies of a ValueTree share their data but not their listeners. A redirect is reported to
    // listeners of the object assigned to, so the listener goes on the caller's object and not on
    // the copy in `results`.
    listenedTree = &tree;
    tree.addListener (this);
}

//==============================================================================
void SearchColumnView::resized()
{
    // With a width of 400 and bars 8 thick, the pack column starts at 12 and the entry column at
    // 4, and both are 188 wide.
    const auto halfWidth = getWidth() / 2;

    packViewport.setBoundsRelative (0.0f, 0.0f, 0.5f, 1.0f);
    presetViewport.setBoundsRelative (0.5f, 0.0f, 0.5f, 1.0f);

    const auto packBar = packViewport.getScrollBarThickness();
    packColumn.setBounds (packBar + 4, 0, halfWidth - 4 - packBar, getHeight());
    presetColumn.setBounds (4, 0, halfWidth - 4 - presetViewport.getScrollBarThickness(), getHeight());
}

void SearchColumnView::refreshColumns()
{
    const auto packs = results.getChildWithName ("packs");

    if (! packs.isValid())
        return;

    packColumn.setPacks (packs);

    // Runs after setPacks, since the entries listed are those of the pack selected once the tiles
    // are up to date.
    if (const auto entries = entriesOf (packColumn.getSelectedPack()); entries.isValid())
        presetColumn.setTree (entries);
}

//==============================================================================
void SearchColumnView::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    if (letGoIfOwnerGone())
        return;

    // A new pack. The refresh is posted, and the SafePointer turns it into nothing if the view is
    // deleted before it runs.
    if (parent == results.getChildWithName ("packs"))
    {
        juce::MessageManager::callAsync ([view = SafePointer<SearchColumnView> (this)]
        {
            if (view != nullptr)
                view->refreshColumns();
        });
        return;
    }

    // An entry's parent is its "presets" or "clips" list, so the pack is one level further up.
    const auto grandParent = parent.getParent();

    // The validity test comes first because two invalid trees compare equal: without it, a child
    // of the root would match when no pack is selected.
    if (grandParent.isValid() && grandParent == packColumn.getSelectedPack())
    {
        // The captured entry is a reference to the same node, so the row shows the live data.
        juce::MessageManager::callAsync ([column = SafePointer<PresetColumn> (&presetColumn), entry = child]
        {
            if (column != nullptr)
                column->addItem (entry);
        });
        return;
    }

    if (grandParent.hasType ("pack"))
        correctPackId (grandParent, child);
}

// Acts when an entry names this pack but carries another pack number. An entry with pack "Bass"
// and pack_id 7, inside a "Bass" pack with id 12, gets the id of the library's own "Bass" pack, if
// there is one with an id. Two missing ids both read as -1 and count as equal.
void SearchColumnView::correctPackId (const juce::ValueTree& packTree, juce::ValueTree& entry)
{
    const auto packName = entry["pack"].toString();

    if (packTree["name"].toString() != packName
         || (int) entry.getProperty ("pack_id", -1) == (int) packTree.getProperty ("id", -1))
        return;

    const auto localPack = shared->getLibraryManager()->getPackByName (ownerName, packName);

    if (localPack.hasProperty ("id"))
        entry.setProperty ("pack_id", localPack["id"], nullptr);
}

void SearchColumnView::valueTreeRedirected (juce::ValueTree& tree)
{
    // The tiles and rows stand for nodes of the old tree, so they go before the new root is taken
    // over.
    packColumn.clear();
    presetColumn.clear();

    // Listeners move with the tree object, so the view already listens to the new one.
    results = tree.getRoot();
    repaint();
}

//==============================================================================
void SearchColumnView::scrollBarMoved (juce::ScrollBar* bar, double)
{
    if (bar != &presetViewport.getVerticalScrollBar() || letGoIfOwnerGone())
        return;

    // The range is in pixels of the column's height. For a height of 600, a visible end of 584
    // gives 599 and asks for nothing, while 585 reaches 600 and pages. A running request also
    // blocks paging, so the many moves of one scroll do not pile up requests.
    const auto end = (int) bar->getMaximumRangeLimit();

    if (bar->getCurrentRange().getEnd() + pagingDistance < end || end <= shortestPagedList
         || serviceClient->isThreadRunning())
        return;

    // Set before the request so that the next page is the selected pack's. The number stays in the
    // shared settings until the layout resets it for a new text.
    if (const auto& pack = packColumn.getSelectedPack(); pack.isValid())
        serviceClient->searchSettings.packId = pack["id"];

    serviceClient->nextSearchPage();
}

//==============================================================================
bool SearchColumnView::letGoIfOwnerGone()
{
    // The reference is weak and reads as null once the plugin is deleted, so callers ask here
    // before they use `owner`.
    if (owner != nullptr)
        return false;

    packColumn.clear();
    presetColumn.clear();
    return true;
}

void SearchColumnView::selectPack (const juce::ValueTree& packTree)
{
    packColumn.setSelected (packTree);

    // A pack with neither list leaves the rows as they were.
    if (const auto entries = entriesOf (packTree); entries.isValid())
        presetColumn.setTree (entries);

    presetColumn.setSelectedPreset ({});
    presetViewport.getVerticalScrollBar().setCurrentRangeStart (0.0);
}

void SearchColumnView::inspectOnRightClick (const juce::ValueTree& tree, const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && shared->isPrivilegedAccount())
        showPropertyInspector (tree);
}

// Row and tree child share an index, so the column must keep its rows in the order of the list. A
// press elsewhere gives a null item, which callers test before they use the entry.
juce::ValueTree SearchColumnView::entryPressed (const juce::MouseEvent& e, PresetItem*& item) const
{
    const auto index = presetColumn.indexOf (e.originalComponent);
    item = presetColumn.getItems()[index];
    return item != nullptr ? presetColumn.getListTree().getChild (index) : juce::ValueTree();
}

void SearchColumnView::mouseDown (const juce::MouseEvent& e)
{
    if (letGoIfOwnerGone())
        return;

    if (auto* tile = packColumn.getItems()[packColumn.indexOf (e.originalComponent)])
    {
        const auto packTree = tile->getPack();
        selectPack (packTree);
        inspectOnRightClick (packTree, e);
        return;
    }

    PresetItem* item = nullptr;

    if (const auto entry = entryPressed (e, item); item != nullptr)
        pressEntry (*item, entry, e);
}

void SearchColumnView::pressEntry (PresetItem& item, const juce::ValueTree& entry, const juce::MouseEvent& e)
{
    // The entry's pack is its grandparent, past the "presets" or "clips" list.
    presetColumn.setSelectedPreset (entry);
    packColumn.setSelected (entry.getParent().getParent());
    inspectOnRightClick (entry, e);

    // The event is converted to the row's own coordinates first. In a row 200 wide, a press at x =
    // 180 only selects, and one at 181 is on the mark.
    if (e.getEventRelativeTo (&item).position.x <= (float) (item.getWidth() - PresetItem::markWidth))
        return;

    if (! API_Adaptor::localFileForUrl (getAssetURL (entry)).existsAsFile())
        requestDownload (entry);
    else
        buy (entry);
}

// The entry is taken by value, which copies the reference and not the data, so marking it owned
// changes the node in the results.
void SearchColumnView::buy (juce::ValueTree entry)
{
    const int id = entry["id"];
    const auto cached = API_Adaptor::localFileForUrl (getAssetURL (entry));

    // The entry is the results tree's own: marked when the answer comes, whether or not the
    // view still shows it.
    auto markOwned = [entry, cached] (bool bought) mutable
    {
        // Owned is set only when the purchase succeeded and the file for the link is a preview:
        // "kick_p.wav" qualifies, "kick.wav" does not.
        if (bought && cached.getFileNameWithoutExtension().endsWith (previewSuffix))
            entry.setProperty ("owned", true, nullptr);
    };

    // A "title" property is what tells a clip from a preset here.
    if (entry.hasProperty ("title"))
        serviceClient->purchaseClipInBackground (id, std::move (markOwned));
    else
        serviceClient->purchasePresetInBackground (id, std::move (markOwned));
}

void SearchColumnView::mouseDoubleClick (const juce::MouseEvent& e)
{
    PresetItem* item = nullptr;
    const auto entry = entryPressed (e, item);

    // The item is tested first, so a double click off the rows ends here without asking about the
    // owner.
    if (item == nullptr || letGoIfOwnerGone())
        return;

    // In a preset search the entry is loaded by name, with no look at the disk; an entry without a
    // name does nothing.
    if (serviceClient->searchSettings.kind == SearchSettings::presets)
    {
        if (entry.hasProperty ("name"))
            owner->loadPreset (entry["name"].toString());

        return;
    }

    // The asset link takes precedence; the stored path counts only when there is no link.
    const auto link = getAssetURL (entry);
    const auto file = ! link.isEmpty() ? API_Adaptor::localFileForUrl (link)
                                       : fileOfStoredPath (entry["path"].toString());

    if (file.existsAsFile())
        owner->openDownloadedFile (file.getFullPathName());
    else
        requestDownload (entry);
}

void SearchColumnView::requestDownload (const juce::ValueTree& entry)
{
    const auto link = getAssetURL (entry);

    // Tested here as well because the double click may have looked at a stored path and not at the
    // link's file.
    if (! API_Adaptor::localFileForUrl (link).existsAsFile())
        serviceClient->downloadMedia (link);
}

//==============================================================================
juce::PopupMenu SearchColumnView::createPropertyInspector (const juce::ValueTree& tree)
{
    // Item ids only have to be distinct and non-zero: choosing one does nothing.
    int nextId = 1;
    juce::PopupMenu menu;

    // The counter is captured by reference so that ids run on across the submenus: a child with
    // two properties uses 1 and 2, and the next menu starts at 3.
    const auto addProperties = [&nextId] (juce::PopupMenu& target, const juce::ValueTree& source)
    {
        for (int i = 0; i < source.getNumProperties(); ++i)
            target.addItem (nextId++, propertyLine (source, i));
    };

    // Goes one level deep: grandchildren are not listed.
    for (const auto& child : tree)
    {
        juce::PopupMenu sub;
        addProperties (sub, child);
        menu.addSubMenu (child.getType().toString(), sub);
    }

    addProperties (menu, tree);
    return menu;
}

void SearchColumnView::showPropertyInspector (const juce::ValueTree& tree)
{
    createPropertyInspector (tree).showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}
