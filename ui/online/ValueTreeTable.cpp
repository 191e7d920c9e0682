/*
 * Lists the children of a ValueTree as table rows, one cell component per column, and follows the
 * tree as it changes. A click copies the row into focusedItem, and a double click also sends a
 * change message, whose receivers can read the row with getFocusedItem. Reaching the end of the
 * list asks the library's client for the next page of results. Rows can be dragged out in two
 * ways, depending on whether their location is a web address or a local file.
 */
#include "ui/online/ValueTreeTable.h"

#include "base/style/StyleSheet.h"
#include "library/LibraryManager.h"
#include "ui/online/CellComponent.h"

namespace
{
    // Beneath the list, where no row covers the table.
    const juce::Colour tableBackground (0xff008000);

    // The order is the priority in getLocation: a row with an empty "path" and a filled
    // "download_link" gives the link, and "preview_link" counts only when both others are empty.
    const juce::StringArray locationFields { "path", "download_link", "preview_link" };
}

ValueTreeTable::ValueTreeTable (juce::ValueTree dataTree)
    : tableTree (std::move (dataTree))
{
    setRepaintsOnMouseActivity (true);
    // Selecting on mouse down means the clicked row is already the selected one when cellClicked
    // asks for it.
    table.setRowSelectedOnMouseDown (true);

    // The columns come from the first row. An empty tree leaves the table without any until
    // setTree or valueTreeChildAdded brings a row.
    if (tableTree.getNumChildren() > 0)
        addColumnsOfFirstChild();

    table.setHeaderHeight (headerHeight);
    table.setOutlineThickness (outlineThickness);
    table.setColour (juce::ListBox::outlineColourId, findColour (StyleSheet::schemePanelId)
                                                          .interpolatedWith (findColour (StyleSheet::schemeRaisedId), 0.5f));
    table.setOpaque (false);
    addAndMakeVisible (table);

    sorter.setSortProperty ("title", true);
    table.getHeader().setSortColumnId (1, true);
    table.setMultipleSelectionEnabled (false);
    table.updateContent();

    // With true the table also hears the mouse events of its nested children. The cells, scroll
    // bars and header cover it, so mouseDrag and mouseWheelMove rely on this.
    addMouseListener (this, true);
    // Comes last, so no tree callback runs while the table is still being set up.
    listen (true);
}

ValueTreeTable::~ValueTreeTable()
{
    removeMouseListener (this);
    listen (false);
}

void ValueTreeTable::listen (bool shouldListen)
{
    // focusedItem is followed as well as the list, so the tree callbacks below also run for
    // changes made by focusRow.
    for (auto* tree : { &focusedItem, &tableTree })
    {
        if (shouldListen)
            tree->addListener (this);
        else
            tree->removeListener (this);
    }
}

void ValueTreeTable::setTree (juce::ValueTree newTree)
{
    // ValueTree equality means the same underlying data, not equal contents, so a copy with
    // identical rows is still taken as new.
    if (newTree == tableTree)
        return;

    tableTree.removeListener (this);
    tableTree = std::move (newTree);
    tableTree.addListener (this);

    // Columns are made only when there are none; a new tree is otherwise shown in the existing
    // columns.
    if (table.getHeader().getNumColumns (false) == 0 && tableTree.getNumChildren() > 0)
        addColumnsOfFirstChild();

    refreshList();
}

void ValueTreeTable::refreshList()
{
    table.updateContent();
    table.repaint();
}

int ValueTreeTable::getNumRows()
{
    return tableTree.isValid() ? tableTree.getNumChildren() : 0;
}

//==============================================================================
juce::Component* ValueTreeTable::refreshComponentForCell (int rowNumber, int columnId, bool, juce::Component* existing)
{
    const auto row = tableTree.getChild (rowNumber);
    const auto title = table.getHeader().getColumnName (columnId);

    // A cell made for another title (the columns were set again) is replaced, not retitled:
    // only a price cell has a buy button.
    if (auto* cell = dynamic_cast<CellComponent*> (existing); cell != nullptr && cell->getColumnTitle() == title)
    {
        cell->setRow (row);
        return cell;
    }

    // The list box hands over ownership of the existing component, so it must be either returned
    // or deleted. Deleting null, for a cell that has none yet, does nothing.
    delete existing;
    return new CellComponent (*this, row, title);
}

void ValueTreeTable::cellClicked (int, int, const juce::MouseEvent&)
{
    // Without a selection getSelectedRow is -1, getChild gives an invalid tree, and focusRow then
    // just empties the focused item.
    focusRow (tableTree.getChild (table.getSelectedRow()), false);
}

void ValueTreeTable::cellDoubleClicked (int, int, const juce::MouseEvent&)
{
    focusRow (tableTree.getChild (table.getSelectedRow()), true);
}

//==============================================================================
void ValueTreeTable::focusRow (const juce::ValueTree& row, bool doubleClick)
{
    focusedItem.removeAllChildren (nullptr);

    // A tree can have only one parent, so a copy goes into focusedItem and the row itself stays in
    // the list.
    if (row.isValid())
        focusedItem.addChild (row.createCopy(), 0, nullptr);

    // indexOf finds the very child, not one with equal contents. A row from elsewhere still
    // becomes the focused item but leaves the selection alone.
    if (const auto index = tableTree.indexOf (row); index >= 0)
        table.selectRow (index);

    // The message is delivered later, so the receivers find the focused item already replaced.
    if (doubleClick)
        sendChangeMessage();

    refreshList();
}

juce::ValueTree ValueTreeTable::getFocusedItem() const
{
    // With nothing focused the empty holder itself is returned, so callers get a tree without a
    // row's properties.
    return focusedItem.getNumChildren() > 0 ? focusedItem.getChild (0) : focusedItem;
}

void ValueTreeTable::buyClip (int clipId, API_Adaptor::PurchaseDone done)
{
    client.purchaseClipInBackground (clipId, [this, clipId, done = std::move (done)] (bool bought)
    {
        // The client belongs to the table: this runs only while both live.
        client.reportAssetPurchased (clipId);
        client.requestAudioInfo (clipId, false, false);

        // Callers may pass no callback; when there is one, it runs after the client calls above.
        if (done != nullptr)
            done (bought);
    });
}

//==============================================================================
bool ValueTreeTable::isScrolledToEnd() const
{
    const auto* viewport = table.getViewport();
    const auto* content = viewport != nullptr ? viewport->getViewedComponent() : nullptr;

    if (content == nullptr)
        return false;

    // The range is how far the content can scroll: content 1000 high in a view of 400 gives 600,
    // so position 600 counts as the end and 599 does not. A list that fits its view has no range,
    // which also avoids dividing by zero, and never counts as scrolled to the end.
    const auto range = content->getHeight() - viewport->getViewHeight();
    return range > 0 && (double) viewport->getViewPositionY() / (double) range >= 1.0;
}

void ValueTreeTable::loadMoreResults()
{
    auto& libraryClient = sharedData->getLibraryManager()->serviceClient;

    // Wheel and drag events come in quick succession. While the library's client is still working
    // they are ignored, so one arrival at the end does not skip through several pages.
    if (libraryClient.isThreadRunning())
        return;

    libraryClient.nextSearchPage();

    auto* viewport = table.getViewport();
    const auto range = viewport->getViewedComponent()->getHeight() - viewport->getViewHeight();
    // Moves the view to the pagingScrollBack share of the scroll range, never above the top.
    viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (0, juce::roundToInt (pagingScrollBack * range)));
}

void ValueTreeTable::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    if (isScrolledToEnd())
        loadMoreResults();
}

//==============================================================================
juce::String ValueTreeTable::getLocation (const juce::ValueTree& row)
{
    for (const auto& field : locationFields)
        if (const auto text = row[juce::Identifier (field)].toString(); text.isNotEmpty())
            return text;

    return {};
}

juce::String ValueTreeTable::getExternalDragFile (const juce::ValueTree& row)
{
    const auto location = getLocation (row);
    // Only an absolute local path can be handed to other programs. Web addresses and relative
    // paths give an empty string, which mouseDrag takes as nothing to drag.
    return ! passesWebAddressTest (location) && juce::File::isAbsolutePath (location) ? location : juce::String();
}

juce::var ValueTreeTable::getDragSourceDescription (const juce::SparseSet<int>& selectedRows)
{
    if (selectedRows.isEmpty())
        return {};

    // The counterpart of getExternalDragFile: a web address is dragged inside the program by the
    // list box itself. For a local file the void result keeps the list box from starting its own
    // drag, leaving it to mouseDrag.
    const auto location = getLocation (tableTree.getChild (selectedRows[0]));
    return passesWebAddressTest (location) ? juce::var (location) : juce::var();
}

bool ValueTreeTable::dragBeganOnScrollBarOrHeader (const juce::MouseEvent& e)
{
    // The event may come from any nested child, so its position is first converted to the table's
    // coordinates. What counts is where the button went down, not where the mouse is now.
    const auto down = e.getEventRelativeTo (&table).getMouseDownPosition();

    if (down.y <= table.getHeaderHeight())
        return true;

    auto* viewport = table.getViewport();
    const auto bar = viewport->getScrollBarThickness();

    // A bar takes part only while it is visible: with a table 500 wide and a bar 8 thick, a press
    // from x = 492 on belongs to the vertical bar.
    return (viewport->isVerticalScrollBarShown() && viewport->getVerticalScrollBar().isVisible() && down.x >= table.getWidth() - bar)
        || (viewport->isHorizontalScrollBarShown() && viewport->getHorizontalScrollBar().isVisible() && down.y >= table.getHeight() - bar);
}

void ValueTreeTable::mouseDrag (const juce::MouseEvent& e)
{
    if (isScrolledToEnd())
    {
        loadMoreResults();
        return;
    }

    // Leaves alone a drag the list box has already started, small movements during a click, and
    // drags that scroll the list or work the header.
    if (isDragAndDropActive() || juce::roundToInt (e.getDistanceFromDragStart()) < dragThreshold
         || dragBeganOnScrollBarOrHeader (e))
        return;

    // The true allows the receiving program to move the file instead of copying it.
    if (const auto file = getExternalDragFile (tableTree.getChild (table.getSelectedRow())); file.isNotEmpty())
        performExternalDragDropOfFiles ({ file }, true);
}

void ValueTreeTable::itemDragEnter (const SourceDetails&)
{
    dragOver = true;
    repaint();
}

void ValueTreeTable::itemDropped (const SourceDetails&)
{
    dragOver = false;
}

//==============================================================================
void ValueTreeTable::paint (juce::Graphics& g)
{
    g.fillAll (tableBackground);
}

void ValueTreeTable::resized()
{
    table.setBounds (getLocalBounds());
    repaint();
}

//==============================================================================
// The owner may change the tree on another thread; the list is only touched under the
// message-thread lock, and not at all once that thread is told to stop.

void ValueTreeTable::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (mml.lockWasGained())
        refreshList();
}

void ValueTreeTable::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (! mml.lockWasGained())
        return;

    // A table that began with an empty tree gets its columns from the first row to arrive. The
    // parent test keeps out the copy that focusRow adds to focusedItem, and children added deeper
    // inside a row.
    if (parent == tableTree && table.getHeader().getNumColumns (false) == 0)
        addColumnsFromRow (child);

    refreshList();
    resized();
}

void ValueTreeTable::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)
{
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (mml.lockWasGained())
        refreshList();
}

// Cells get their row by child index, so a new order means each visible cell has to be given its
// row again.
void ValueTreeTable::valueTreeChildOrderChanged (juce::ValueTree&, int, int)
{
    const juce::MessageManagerLock mml (juce::Thread::getCurrentThread());

    if (mml.lockWasGained())
        refreshList();
}
