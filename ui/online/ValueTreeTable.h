#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "library/TreePropertySorter.h"
#include "service/API_Adaptor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The children of one value tree as the rows of a sortable table: store search results,
    presets or clips, one record per row.

    Every visible cell is a `CellComponent`, which draws its column's value of its row and
    handles previews, purchases and drags. The table decides the columns and their widths, the
    text a column shows of a row (`getCellText`), the sort order, the focused row (a copy of it
    is the only child of `focusedItem`; a double click also sends a change message), when the
    running search's next page is asked for, and what a drag offers: a row's link as text, or a
    local file dragged out to other programs.

    The owner may fill the tree from any thread: each tree callback takes the message-thread
    lock first, and does nothing when its thread is told to stop meanwhile.
*/
class ValueTreeTable  : public ColorShiftingComponent,
                        public juce::TableListBoxModel,
                        public juce::DragAndDropTarget,
                        public juce::FileDragAndDropTarget,
                        public juce::DragAndDropContainer,
                        public juce::ValueTree::Listener,
                        public juce::ChangeListener,
                        public juce::ChangeBroadcaster
{
public:
    /** A table of the tree's children; a tree with children gives one column per property of
        its first child.
    */
    explicit ValueTreeTable (juce::ValueTree dataTree);
    ~ValueTreeTable() override;

    /** Shows another tree's children (the owner's result list once it exists); the columns stay,
        unless there are none and the tree has children.
    */
    void setTree (juce::ValueTree newTree);
    const juce::ValueTree& getTree() const noexcept          { return tableTree; }

    /** Child i of the tree, invalid outside it. */
    juce::ValueTree getRow (int index) const                { return tableTree.getChild (index); }

    //==============================================================================
    /** One column per name, titled by the part before its first "_"; then columns 1 to 3 are
        asked for 120, 65 and 70 pixels (held within each column's limits).
    */
    void setColumns (const juce::StringArray& names);

    /** Columns from a row's properties, last property first, each as wide as its value. */
    void addColumnsFromRow (const juce::ValueTree& row);

    /** Property names that `addColumnsFromRow` leaves out; `setColumns` takes its names out. */
    juce::StringArray hiddenColumnNames;

    /** The text a cell shows for the row in the column of that title. */
    static juce::String getCellText (const juce::ValueTree& row, const juce::String& columnTitle);

    //==============================================================================
    /** Puts a deep copy of the row into `focusedItem` and selects the row when it is one of
        this tree's children; a double click also sends a change message.
    */
    void focusRow (const juce::ValueTree& row, bool doubleClick);

    /** The focused row's copy; `focusedItem` itself when it holds none. */
    juce::ValueTree getFocusedItem() const;

    /** Buys a clip with `client` in the background; when the answer comes, reports the purchase
        and asks for the clip's information again, whatever the outcome, and tells done whether
        it was bought.
    */
    void buyClip (int clipId, API_Adaptor::PurchaseDone done);

    /** Unless the library's service client is busy, asks it for the next page of the running
        search; then moves the list back to 95 % of its scroll range.
    */
    void loadMoreResults();

    /** Whether the list is scrolled to the end of content taller than its view. */
    bool isScrolledToEnd() const;

    //==============================================================================
    /** A row's location: its first non-empty "path", "download_link" or "preview_link". */
    static juce::String getLocation (const juce::ValueTree& row);

    /** The framework's web-address test, which every link a drag offers must pass. */
    static bool passesWebAddressTest (const juce::String& text)  { return juce::URL::isProbablyAWebsiteURL (text); }

    /** The file a drag of the row carries out to other programs: its location when that is an
        absolute path refused by the web-address test; empty otherwise.
    */
    static juce::String getExternalDragFile (const juce::ValueTree& row);

    /** Whether an item is being dragged over the table (cleared by a drop, not by leaving). */
    bool isDragOver() const noexcept                         { return dragOver; }

    juce::TableListBox& getList() noexcept                   { return table; }

    //==============================================================================
    // The list's model.
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected,
                                              juce::Component* existingComponentToUpdate) override;
    void cellClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int rowNumber, int columnId, const juce::MouseEvent&) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;
    int getColumnAutoSizeWidth (int columnId) override;
    void deleteKeyPressed (int) override {}
    juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;

    // Drops: every internal drag and file drag is welcome and changes nothing.
    bool isInterestedInDragSource (const SourceDetails&) override       { return true; }
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails&) override {}
    void itemDropped (const SourceDetails& details) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override     { return true; }
    void filesDropped (const juce::StringArray&, int, int) override {}

    // The component; mouse events of every cell arrive here too, after the cell's own handling.
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    //==============================================================================
    /** Holds a copy of the focused row as its only child. */
    juce::ValueTree focusedItem { "focusedItem" };

    /** The service client through which the cells buy. */
    API_Adaptor client;

    static constexpr int headerHeight = 20, outlineThickness = 2;

    /** A drag of a row starts once the mouse has moved this far from the press. */
    static constexpr int dragThreshold = 10;

    /** After a page is asked for, the list moves back to this share of its scroll range. */
    static constexpr double pagingScrollBack = 0.95;

private:
    void addColumnsOfFirstChild();
    void refreshList();
    bool dragBeganOnScrollBarOrHeader (const juce::MouseEvent& e);
    void listen (bool shouldListen);

    juce::ValueTree tableTree;
    bool sortForwards = true;
    int sortColumnId = 1;
    TreePropertySorter sorter;
    juce::TableListBox table { {}, this };
    juce::SharedResourcePointer<MySharedData> sharedData;
    bool dragOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTreeTable)
};
