#pragma once

#include "base/style/ColorShiftingComponent.h"

/**
    A short vertical list of text items, one of them selected, drawn as stacked rows with the
    selected row open to the right like a tab.

    A click selects the row under it and sends a change message; the owner listens, reads
    `selectedIndex` and repaints. The owner may also write `selectedIndex` itself (−1 for none);
    an index outside the items highlights nothing.
*/
class BasicSelector  : public ColorShiftingComponent,
                       public juce::ChangeBroadcaster
{
public:
    BasicSelector() = default;
    ~BasicSelector() override = default;

    void addItem (const juce::String& item);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Every row is this tall. */
    static constexpr int rowHeight = 17;

    /** The selected row; written by a click (not clamped to the items) and by the owner. */
    int selectedIndex = -1;

    /** The texts, in row order. */
    juce::StringArray items;

private:
    void paintRow (juce::Graphics& g, int row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicSelector)
};
