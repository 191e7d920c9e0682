#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "ui/online/PackColumn.h"
#include "ui/online/PresetColumn.h"

class API_Adaptor;
class InternalPlugin;

/** The result tree of a preset or audio-clip search as two scrolling columns: the packs on the
    left, the selected pack's presets or clips on the right.

    The search layout owns the result tree and fills it; the view listens to it and mirrors it
    into tiles and rows as children arrive (posted to the message thread, so that the tree may be
    filled inside another notification). It turns presses into selection, purchase, download,
    preset load and file open requests, and asks for the next page when the entry list is
    scrolled to its end. Presses on the tiles and rows reach the view as well as the item, the
    item first.

    It holds the owner weakly: once the owner is gone, the first press, double click, paging or
    new entry empties both columns and does nothing else.
*/
class SearchColumnView  : public ColorShiftingComponent,
                          public juce::ScrollBar::Listener,
                          public juce::ValueTree::Listener
{
public:
    using PackColumn = ::PackColumn;
    using PresetColumn = ::PresetColumn;

    /** The view of the search for the owner's presets (or, for the sample player, clips). */
    explicit SearchColumnView (InternalPlugin* owner);
    ~SearchColumnView() override;

    /** Keeps the tree as the results and listens to that tree object, so that a new tree assigned
        to it later (a redirect) reaches the view. The object must outlive the view.
    */
    void setResultsTree (juce::ValueTree& tree);

    /** Adds tiles for new packs and lists the selected pack's entries. */
    void refreshColumns();

    /** Downloads the entry's file from its asset link unless it is on disk already. */
    void requestDownload (const juce::ValueTree& entry);

    /** The developer menu listing the tree's and its children's properties as "name : value". */
    static juce::PopupMenu createPropertyInspector (const juce::ValueTree& tree);

    /** Shows `createPropertyInspector` at the mouse; choosing an item does nothing. */
    void showPropertyInspector (const juce::ValueTree& tree);

    const juce::ValueTree& getResults() const noexcept      { return results; }
    PackColumn& getPackColumn() noexcept                    { return packColumn; }
    PresetColumn& getPresetColumn() noexcept                { return presetColumn; }
    juce::Viewport& getPackViewport() noexcept              { return packViewport; }
    juce::Viewport& getPresetViewport() noexcept            { return presetViewport; }

    void resized() override;
    void paint (juce::Graphics&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override {}

    /** The next page is asked for once the visible end comes this close to the list's end, and
        only for lists longer than `shortestPagedList`.
    */
    static constexpr int pagingDistance = 15, shortestPagedList = 30;

private:
    /** True once the owner is gone, having emptied the columns. */
    bool letGoIfOwnerGone();
    void selectPack (const juce::ValueTree& packTree);
    void pressEntry (PresetItem& item, const juce::ValueTree& entry, const juce::MouseEvent& e);
    void buy (juce::ValueTree entry);
    void inspectOnRightClick (const juce::ValueTree& tree, const juce::MouseEvent& e);
    void correctPackId (const juce::ValueTree& packTree, juce::ValueTree& entry);
    juce::ValueTree entryPressed (const juce::MouseEvent& e, PresetItem*& item) const;

    juce::WeakReference<InternalPlugin> owner;

    // The owner's name, which the library files its packs under.
    juce::String ownerName;
    juce::SharedResourcePointer<MySharedData> shared;
    API_Adaptor* serviceClient = nullptr;
    juce::ValueTree results;
    juce::ValueTree* listenedTree = nullptr;
    PackColumn packColumn;
    PresetColumn presetColumn;
    juce::Viewport packViewport, presetViewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchColumnView)
};
