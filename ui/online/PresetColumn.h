#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/online/PresetItem.h"

/** The right column of the search results: one `PresetItem` per entry (preset or clip) of the
    selected pack's list, stacked 24 px apart. Row i always shows child i of the list; a new
    page or another pack's list re-points the existing rows instead of building new ones.
*/
class PresetColumn  : public ColorShiftingComponent
{
public:
    using PresetItem = ::PresetItem;

    PresetColumn() = default;
    ~PresetColumn() override;

    /** Shows the children of a list node; an invalid or childless node empties the column. */
    void setTree (const juce::ValueTree& list);

    /** Inserts a row for an entry that has just been added to the list shown. */
    void addItem (const juce::ValueTree& entry);

    /** Marks the row whose entry is that very tree (not merely an equal one). */
    void setSelectedPreset (const juce::ValueTree& entry);

    /** Removes every row and forgets the list and the selection. */
    void clear();

    const juce::ValueTree& getListTree() const noexcept         { return listTree; }
    const juce::ValueTree& getSelectedPreset() const noexcept   { return selectedPreset; }
    const juce::OwnedArray<PresetItem>& getItems() const noexcept { return items; }

    /** Row i's index, -1 when the component is none of the rows. */
    int indexOf (const juce::Component* component) const  { return items.indexOf (dynamic_cast<const PresetItem*> (component)); }

    void resized() override;
    void paint (juce::Graphics&) override {}

    /** Rows are this high and start this far apart; the column ends this far below the last. */
    static constexpr int rowHeight = 20, rowPitch = 24, bottomMargin = 16;

private:
    void removeLastItem();

    juce::ValueTree listTree, selectedPreset;
    juce::OwnedArray<PresetItem> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetColumn)
};
