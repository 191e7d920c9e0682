#pragma once

#include "appdata/MySharedData.h"
#include "service/API_Adaptor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ValueTreeTable;

/** One visible cell of a `ValueTreeTable`: its column's text of its row, in a colour that says
    whether the item is on disk (green-yellow), downloadable or unreachable (pale red).

    The "name" and "title" cells show a play mark that previews the item's link in the shared
    preview player (a stop mark while that link plays); a price cell shows a buy button while
    the item can be bought. A press focuses the row and starts or stops the preview; a drag
    offers the item's file or link to the program's drop targets; a right press by a privileged
    account opens a menu that files the preset in a pack, deletes it from the store or lists its
    fields.
*/
class CellComponent  : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::Button::Listener
{
public:
    CellComponent (ValueTreeTable& owner, juce::ValueTree row, const juce::String& columnTitle);
    ~CellComponent() override;

    /** Shows another row (the table reuses cells as it scrolls). */
    void setRow (juce::ValueTree newRow);

    const juce::ValueTree& getRow() const noexcept           { return row; }
    const juce::String& getColumnTitle() const noexcept      { return columnTitle; }
    juce::DrawableButton& getBuyButton() noexcept            { return buyButton; }

    /** The row's "path", else "download_link", else "preview_link" (the first it has, even when
        empty).
    */
    juce::String getItemLocation() const;

    /** The first of "download_link", "preview_link" and "path" that passes the web-address
        test; else, for a positive "id", the store's clip download address; else empty.
    */
    juce::String getItemLink() const;

    /** Whether the preview player plays this item's link now. */
    bool isPreviewingThisItem() const;

    /** Whether the cell draws the play or stop mark: a "name" or "title" cell whose link is
        neither empty nor a preset file's (".fx").
    */
    bool showsPreviewMark() const;

    /** Whether a price cell offers the buy button: not owned, and a whole part of the price
        other than 0.
    */
    bool offersPurchase() const;

    /** The text colour for the current row and mouse position. A remote item whose download
        already lies in the "Downloads" folder gets that file as its "path" here.
    */
    juce::Colour computeTextColour();

    /** The privileged account's menu for a row: "Packs" (the store's pack list, the row's pack
        ticked), "Delete", and one line per property of a valid row.
    */
    static juce::PopupMenu createAccountMenu (const juce::ValueTree& row, const juce::ValueTree& packList);

    /** What a choice of that menu does: deletes the preset (1), files it in a pack (1000 + the
        pack's id), or nothing.
    */
    void handleMenuResult (int result);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override        { repaint(); }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button*) override;

    /** Menu ids: delete, the first pack (plus its id) and the first property line. */
    static constexpr int deleteItemId = 1, firstPackItemId = 1000, firstPropertyItemId = 2000;

    /** The text colour of an item whose file is on disk. */
    static constexpr juce::uint32 localItemColour = 0xffadff2f;

    static constexpr float fontHeight = 14.0f;

private:
    bool isPreviewColumn() const;
    bool adoptDownloadedCopy (const juce::String& location);
    void drawPreviewMark (juce::Graphics& g);
    void preview();
    /** Asks for the store's pack list in the background and opens the menu when it comes. */
    void showAccountMenu();
    void openAccountMenu (const juce::ValueTree& packList);
    /** Asks the store in the background to delete the row's preset; the answer decides. */
    void deleteFromStore();
    void takeDeleteAnswer (const juce::ValueTree& answer);
    /** Sends the privileged account's store request in the background; take receives the
        answer's JSON on the message thread while this cell lives.
    */
    void askInBackground (const juce::URL& request, void (CellComponent::*take) (const juce::ValueTree&));
    /** Buys the row's item in the background; done hears whether it was bought. */
    void purchase (API_Adaptor::PurchaseDone done);

    juce::ValueTree row;
    juce::String columnTitle;
    ValueTreeTable& table;
    juce::DrawableButton buyButton { "buy", juce::DrawableButton::ImageOnButtonBackground };
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CellComponent)
};
