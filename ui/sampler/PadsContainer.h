#pragma once

#include "ui/sampler/SamplerPad.h"
#include "ui/widgets/DynamicControl.h"

/**
    The layout card "Samplers": one `SamplerPad` per sample player in a grid of a fixed number
    of rows, filled row by row. Cells keep at least 25 × 15 pixels; a grid that does not fit
    makes the card larger. A card 100 pixels high or less paints nothing of its own.

    The players are held weakly, as each pad holds its own: a pad whose player has gone shows
    nothing, and a copy of the card shows only the players still there. Message thread only.
*/
class PadsContainer  : public DynamicControl
{
public:
    /** A row count below 1 counts as 1. */
    PadsContainer (const juce::Array<SamplePlayer*>& players, int numRows);
    ~PadsContainer() override;

    std::unique_ptr<DynamicControl> createCopy() override;

    int getNumPads() const noexcept                             { return pads.size(); }
    SamplerPad* getPad (int index) const noexcept               { return pads[index]; }
    const juce::Array<juce::WeakReference<SamplePlayer>>& getPlayers() const noexcept { return players; }
    int getNumRows() const noexcept                             { return numRows; }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The card's size limits and first size. */
    static constexpr int minimumWidth = 200, minimumHeight = 50, maximumWidth = 1000, maximumHeight = 800;

    /** The smallest cell, and the margins round the grid (the top one holds the title). */
    static constexpr float smallestCellWidth = 25.0f, smallestCellHeight = 15.0f;
    static constexpr int sideMargin = 5, topMargin = 15;

private:
    void layOutPads();

    juce::Array<juce::WeakReference<SamplePlayer>> players;
    juce::OwnedArray<SamplerPad> pads;
    int numRows;

    // Set while the grid grows the card, whose new size keeps the grid as laid out.
    bool growing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsContainer)
};
