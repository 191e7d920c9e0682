/*
 * Keeps one tile per pack name and sizes itself to fit them. Layout reads each tile's selected
 * flag, so setSelected sets the flags before it calls resized.
 */
#include "ui/online/PackColumn.h"

PackColumn::~PackColumn()
{
    clear();
}

bool PackColumn::hasPackNamed (const juce::String& name) const
{
    for (auto* item : items)
        if (item->getPack()["name"].toString() == name)
            return true;

    return false;
}

void PackColumn::setPacks (const juce::ValueTree& packs)
{
    for (const auto& packTree : packs)
        if (! hasPackNamed (packTree["name"].toString()))
            addAndMakeVisible (items.add (std::make_unique<PackItem> (packTree)));

    if (! selectedPack.isValid() && ! items.isEmpty())
        setSelected (items.getFirst()->getPack());

    resized();
    repaint();
}

void PackColumn::setSelected (const juce::ValueTree& packTree)
{
    selectedPack = packTree;

    for (auto* item : items)
        item->selected = item->getPack() == selectedPack;

    resized();
    repaint();
}

void PackColumn::clear()
{
    removeAllChildren();
    items.clear();
    selectedPack = {};
}

void PackColumn::resized()
{
    const auto w = getWidth();
    int y = 0;

    for (auto* item : items)
    {
        const auto h = item->selected ? w : w / 2;
        item->setBounds (0, y, w, h);
        y += h + tileGap;
    }

    // At width 200, a selected tile above a resting one gives 202 + 102 + 16 = 320. A changed
    // height calls resized again, which computes the same size and ends there.
    setSize (w, y + bottomMargin);
}
