#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/online/PackItem.h"

/** The left column of the search results: one `PackItem` per pack name, in the order the packs
    arrived. The selected pack's tile is square, every other tile half as high, 2 px apart.
    Tiles are only ever added here; a new result tree clears the column through `clear`.
*/
class PackColumn  : public ColorShiftingComponent
{
public:
    using PackItem = ::PackItem;

    PackColumn() = default;
    ~PackColumn() override;

    /** Adds a tile for every child of the packs node whose "name" no tile has yet, and selects
        the first tile when nothing is selected.
    */
    void setPacks (const juce::ValueTree& packs);

    /** Marks the tile whose pack is that very tree and lays the column out again. */
    void setSelected (const juce::ValueTree& packTree);

    /** Removes every tile and forgets the selection. */
    void clear();

    const juce::ValueTree& getSelectedPack() const noexcept     { return selectedPack; }
    const juce::OwnedArray<PackItem>& getItems() const noexcept { return items; }

    /** The tile's index, -1 when the component is none of the tiles. */
    int indexOf (const juce::Component* component) const  { return items.indexOf (dynamic_cast<const PackItem*> (component)); }

    void resized() override;
    void paint (juce::Graphics&) override {}

    /** Space between tiles, and below the last one. */
    static constexpr int tileGap = 2, bottomMargin = 16;

private:
    bool hasPackNamed (const juce::String& name) const;

    juce::ValueTree selectedPack;
    juce::OwnedArray<PackItem> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackColumn)
};
