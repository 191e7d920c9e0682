/*
 * Builds one pad per living player and arranges the pads in a grid that can enlarge its own card.
 * Each resize leads to layOutPads, which derives the cell size from the card and then, if the last
 * pad overflows, resizes the card in turn; the growing flag breaks that loop. The pads are owned
 * here and the players are not, so a player may disappear at any time.
 */
#include "ui/sampler/PadsContainer.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    // Room for 16 pads, the usual largest grid, is kept from the start.
    constexpr int reservedPads = 16;

    // A card this high or lower paints nothing of its own.
    constexpr int tallestBare = 100;

    constexpr float cornerSize = 4.0f, shadeFactor = 0.75f, hueTurnPerPixel = 1.0f / 15000.0f;
    constexpr float titleFontHeight = 12.0f;
    const juce::Rectangle<int> titleArea (5, 2, 100, 12);

    // The title is dimmed while the focus is elsewhere.
    constexpr juce::uint8 unfocusedTitleAlpha = 128;
}

PadsContainer::PadsContainer (const juce::Array<SamplePlayer*>& playersToShow, int rows)
    : DynamicControl ("Samplers"), numRows (juce::jmax (1, rows))
{
    setComponentID ("Samplers");
    pads.ensureStorageAllocated (reservedPads);

    for (auto* player : playersToShow)
    {
        // Null entries are kept in this list but get no pad, so an index into the players need not
        // match an index into the pads.
        players.add (player);

        // The OwnedArray owns the pad and deletes it; adding it as a child passes no ownership.
        if (player != nullptr)
            addAndMakeVisible (pads.add (new SamplerPad (*player)));
    }

    // The pads take their own presses; the card still hears of them as a mouse listener.
    setInterceptsMouseClicks (true, true);
    setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setWantsKeyboardFocus (false);
    // Comes last because it calls resized, which lays out the pads just created.
    setSize (minimumWidth, minimumHeight);
}

PadsContainer::~PadsContainer() = default;

std::unique_ptr<DynamicControl> PadsContainer::createCopy()
{
    juce::Array<SamplePlayer*> stillThere;

    for (const auto& player : players)
        if (player != nullptr)
            stillThere.add (player);

    // The copy takes over the players and the row count, and starts at the first size rather than
    // this card's.
    return std::make_unique<PadsContainer> (stillThere, numRows);
}

void PadsContainer::mouseDown (const juce::MouseEvent& e)
{
    DynamicControl::mouseDown (e);
    // The press may have moved the keyboard focus, on which the title's brightness depends.
    repaint();
}

void PadsContainer::resized()
{
    DynamicControl::resized();

    if (! growing)
        layOutPads();
}

void PadsContainer::layOutPads()
{
    // Also guards getLast below, which gives null for an empty array.
    if (pads.isEmpty())
        return;

    // A row count above the pad count still gives one column.
    const auto columns = juce::jmax (1, pads.size() / numRows);
    // The 20 pixels are the top margin of 15 plus 5 below the grid. With 16 pads in 4 rows on a
    // 200 × 50 card, cells are 47.5 wide and, by the minimum, 15 high; the last pad ends at 194
    // and 75, so the card is set to 199 × 80.
    const auto cellHeight = juce::jmax (smallestCellHeight, (float) (getHeight() - 20) / (float) numRows);
    const auto cellWidth = juce::jmax (smallestCellWidth, (float) (getWidth() - 2 * sideMargin) / (float) columns);

    for (int i = 0; i < pads.size(); ++i)
        pads[i]->setBounds ((int) ((float) (i % columns) * cellWidth + (float) sideMargin),
                            (int) ((float) (i / columns) * cellHeight + (float) topMargin),
                            (int) cellWidth, (int) cellHeight);

    const auto last = pads.getLast()->getBounds();

    if (last.getRight() + sideMargin > getWidth() || last.getBottom() + sideMargin > getHeight())
    {
        // setSize calls resized before it returns; without the flag the pads would be laid out
        // again from the new size.
        const juce::ScopedValueSetter<bool> grow (growing, true);
        setSize (last.getRight() + sideMargin, last.getBottom() + sideMargin);
    }
}

void PadsContainer::paint (juce::Graphics& g)
{
    if (getHeight() <= tallestBare)
        return;

    updateShiftedColours();

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto hueTurn = w * hueTurnPerPixel;
    const auto c1 = findColour (StyleSheet::schemePanelId), c3 = findColour (StyleSheet::schemeOutlineId);
    const auto c2 = withBrightnessTimes (c1, shadeFactor).withRotatedHue (hueTurn);

    g.setGradientFill (juce::ColourGradient (c1, 0.0f, 0.0f, c2, w, 0.0f, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);
    g.setGradientFill (juce::ColourGradient (c3, 0.0f, 0.0f, c3.withRotatedHue (hueTurn), w, 0.0f, false));
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, cornerSize, 1.0f);

    const auto text = findColour (StyleSheet::schemeTextId);
    // The argument includes the children, which matters because the card itself takes no keyboard
    // focus.
    g.setColour (hasKeyboardFocus (true) ? text : text.withAlpha (unfocusedTitleAlpha));
    g.setFont (juce::Font (titleFontHeight, juce::Font::italic));
    g.drawText (getName(), titleArea, juce::Justification::centredLeft, false);
}
