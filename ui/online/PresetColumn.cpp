/*
 * Shows the children of a list tree as rows, matched purely by index. setTree re-points the rows
 * it has, adds missing ones and trims the rest, while addItem slips in one late row. Both end in
 * resized, which places the rows by index and sets the column's height.
 */
#include "ui/online/PresetColumn.h"

PresetColumn::~PresetColumn()
{
    clear();
}

void PresetColumn::setTree (const juce::ValueTree& list)
{
    if (! list.isValid() || list.getNumChildren() == 0)
    {
        removeAllChildren();
        items.clear();
    }

    listTree = list;

    for (int i = 0; i < listTree.getNumChildren(); ++i)
    {
        const auto child = listTree.getChild (i);

        // Past the last row the array returns null, which leads to the branch that adds one.
        if (auto* item = items[i])
        {
            if (item->presetTree != child)
            {
                item->presetTree = child;
                item->repaint();
            }
        }
        else
        {
            addAndMakeVisible (items.add (std::make_unique<PresetItem> (child)));
        }
    }

    // Going from 30 entries to 12 re-points the first 12 rows and removes the other 18.
    while (items.size() > listTree.getNumChildren())
        removeLastItem();

    resized();
    repaint();
}

void PresetColumn::addItem (const juce::ValueTree& entry)
{
    // The call is posted: by the time it runs the column may show another list, or a new list
    // tree may already have a row for the entry.
    const auto parent = entry.getParent();

    // The validity test is needed because two invalid trees compare equal: after clear, an entry
    // without a parent would otherwise pass as listed.
    if (! parent.isValid() || parent != listTree)
        return;

    for (auto* item : items)
        if (item->presetTree == entry)
            return;

    auto item = std::make_unique<PresetItem> (entry);
    addAndMakeVisible (*item);
    items.insert (parent.indexOf (entry), item.release());

    resized();
    repaint();
}

void PresetColumn::setSelectedPreset (const juce::ValueTree& entry)
{
    selectedPreset = entry;

    for (auto* item : items)
        item->selected = item->presetTree == selectedPreset;

    repaint();
}

void PresetColumn::clear()
{
    removeAllChildren();
    items.clear();
    listTree = {};
    selectedPreset = {};
}

void PresetColumn::removeLastItem()
{
    removeChildComponent (items.getLast());
    items.removeLast();
}

void PresetColumn::resized()
{
    for (int i = 0; i < items.size(); ++i)
        items.getUnchecked (i)->setBounds (0, rowPitch * i, getWidth(), rowHeight);

    // Three rows give 3 * 24 + 16 = 88.
    setSize (getWidth(), rowPitch * items.size() + bottomMargin);
}
