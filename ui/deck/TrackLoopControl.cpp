/*
 * Turns presses and drags on a row of cells into writes to a length and a trigger parameter, and
 * paints the row from what those parameters hold. The cell geometry follows from the component's
 * width, and hit testing and painting share it. A press sets the trigger and then the length, a
 * drag rewrites the length, and the release clears the trigger. The first cell's length is the one
 * value the grid keeps for itself; the arrow zones double or halve it, and the other cells'
 * lengths follow from it.
 */
#include "ui/deck/TrackLoopControl.h"

#include "base/style/StyleSheet.h"
#include "params/model/MidiParam.h"

#include <cmath>

namespace
{
    // The lengths the cells show, in measures, with their labels.
    struct LengthLabel
    {
        float length;
        const char* label;
    };

    constexpr LengthLabel lengthLabels[] =
    {
        { 0.015625f, "1/64" }, { 0.03125f, "1/32" }, { 0.0625f, "1/16" }, { 0.125f, "1/8" },
        { 0.25f, "1/4" }, { 0.5f, "1/2" }, { 1.0f, "1" }, { 2.0f, "2" }, { 4.0f, "4" },
        { 8.0f, "8" }, { 16.0f, "16" },
    };

    // "Slice Length" is skewed, so a length set in measures reads back a few parts in a million
    // off; a cell counts as selected within this share of its length.
    constexpr float selectedTolerance = 1.0e-5f;

    // A drag far off the grid still asks for a finite length, which the parameter then clamps.
    constexpr int farthestCell = 64;

    // Below this width or height the grid draws nothing.
    constexpr int smallestDrawn = 30;

    constexpr float arrowSize = 10.0f;
    constexpr float hoverAlpha = 0.3f, idleBoxAlpha = 0.3f;
    constexpr float activeBoxBrightness = 0.1f, activeOutlineBrightness = 1.0f;
    constexpr float boxCorner = 6.0f;
    constexpr int boxMargin = 4;
    constexpr float labelFontHeight = 11.0f;
}

TrackLoopControl::TrackLoopControl (MidiParam* lengthParameter, MidiParam* triggerParameter)
    : lengthParam (lengthParameter), triggerParam (triggerParameter)
{
    // Painting picks its hover styles from isMouseOver(), so the mouse entering or leaving has to
    // repaint.
    setRepaintsOnMouseActivity (true);

    for (auto* parameter : { lengthParam, triggerParam })
        if (parameter != nullptr)
            parameter->addChangeListener (this);
}

TrackLoopControl::~TrackLoopControl()
{
    // The parameters keep a plain pointer to this listener, so they must still exist here and let
    // go of it.
    for (auto* parameter : { lengthParam, triggerParam })
        if (parameter != nullptr)
            parameter->removeChangeListener (this);
}

//==============================================================================
int TrackLoopControl::getNumCells() const noexcept
{
    // A width of 220 leaves 200 between the arrows, which is room for 6 cells; getCellWidth() then
    // shares the 200 out as 33.3 each. From 11 cells on, extra width only makes the cells wider.
    const auto inner = getWidth() - 2 * arrowZone;
    return inner > 0 ? juce::jmin (inner / minimumCellWidth, maximumCells) : 0;
}

float TrackLoopControl::getCellWidth() const noexcept
{
    const auto n = getNumCells();
    return n > 0 ? (float) (getWidth() - 2 * arrowZone) / (float) n : 0.0f;
}

float TrackLoopControl::lengthOfCell (int cell) const noexcept
{
    // Doubles once per cell: cell 3 of a row starting at 1/64 is 1/8. Negative cells halve, so a
    // drag past the left end asks for shorter lengths than the row shows.
    return std::ldexp (firstLength, cell);
}

juce::String TrackLoopControl::labelFor (float length)
{
    // Exact comparison works because the table and the cells hold only powers of two, which a
    // float stores without rounding.
    for (const auto& entry : lengthLabels)
        if (entry.length == length)
            return entry.label;

    return {};
}

bool TrackLoopControl::isSelected (int cell) const noexcept
{
    if (lengthParam == nullptr)
        return false;

    const auto v = lengthOfCell (cell);
    // The tolerance scales with the length, and neighbouring cells differ by a factor of two, so
    // at most one cell can match.
    return std::abs (lengthParam->getUnitValue() - v) <= selectedTolerance * v;
}

int TrackLoopControl::cellAt (float x) const noexcept
{
    const auto c = getCellWidth();
    // Needs at least one cell, as the width is a divisor; both callers check that first. The limit
    // comes before the cast because a float outside the range of int has no defined conversion. At
    // a width of 220, x = 100 gives 90 / 33.3 = 2.7, hence cell 2.
    return (int) juce::jlimit ((float) -farthestCell, (float) farthestCell, (x - (float) arrowZone) / c);
}

void TrackLoopControl::setLength (float length)
{
    if (lengthParam != nullptr)
        lengthParam->setUnitValue (length);
}

void TrackLoopControl::setTrigger (float value)
{
    if (triggerParam != nullptr)
        triggerParam->setUnitValue (value);
}

//==============================================================================
void TrackLoopControl::mouseDown (const juce::MouseEvent& e)
{
    const auto x = e.position.x;
    const auto n = getNumCells();

    if (x < (float) arrowZone)
    {
        if (firstLength > shortestLength)
            firstLength *= 0.5f;
    }
    else if (x > (float) (getWidth() - arrowZone))
    {
        // The last visible cell sets the limit, so it depends on the width. With 6 cells the row
        // stops at a first length of 1/2, whose last cell is 16; with 11 cells it can't move up
        // from 1/64.
        if (n > 0 && lengthOfCell (n - 1) < longestLength)
            firstLength *= 2.0f;
    }
    else if (n > 0)
    {
        // The trigger goes first: the deck starts the roll at the length that follows.
        setTrigger (1.0f);
        setLength (lengthOfCell (cellAt (x)));
    }

    repaint();
}

void TrackLoopControl::mouseDrag (const juce::MouseEvent& e)
{
    if (getNumCells() == 0)
        return;

    setLength (lengthOfCell (cellAt (e.position.x)));
    repaint();
}

void TrackLoopControl::mouseUp (const juce::MouseEvent&)
{
    // Runs wherever the pointer is released, so a drag that ends outside the grid still ends the
    // roll.
    setTrigger (0.0f);
}

//==============================================================================
bool TrackLoopControl::isDrawn() const noexcept
{
    return getWidth() >= smallestDrawn && getHeight() >= smallestDrawn;
}

void TrackLoopControl::resized()
{
    // An opaque component must cover its whole area, since its parent isn't painted beneath it.
    // Sharing isDrawn() with paint keeps the two in step.
    setOpaque (isDrawn());
}

void TrackLoopControl::paint (juce::Graphics& g)
{
    if (! isDrawn())
        return;

    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
    paintArrows (g);

    g.setFont (labelFontHeight);

    for (int i = 0; i < getNumCells(); ++i)
        paintCell (g, i);

    g.setColour (findColour (StyleSheet::schemeOutlineId));
    g.drawRect (getLocalBounds(), 1);
}

void TrackLoopControl::paintArrows (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) (getHeight() / 2);
    const auto text = findColour (StyleSheet::schemeTextId);

    g.setColour (text);
    // With no line thickness only the arrow head shows, pointing outwards.
    g.drawArrow ({ (float) arrowZone, h, 0.0f, h }, 0.0f, arrowSize, arrowSize);
    g.drawArrow ({ w - (float) arrowZone, h, w, h }, 0.0f, arrowSize, arrowSize);

    if (! isMouseOver())
        return;

    const auto pointer = getMouseXYRelative().x;
    g.setColour (text.withAlpha (hoverAlpha));

    if (pointer <= arrowZone)
        g.fillRect (0, 0, arrowZone, getHeight());
    else if (pointer > getWidth() - arrowZone)
        g.fillRect (getWidth() - arrowZone, 0, arrowZone, getHeight());
}

void TrackLoopControl::paintCell (juce::Graphics& g, int cell)
{
    const auto c = getCellWidth();
    // Each left edge is computed from the unrounded cell width, so rounding doesn't add up along
    // the row.
    const auto left = (int) ((float) arrowZone + (float) cell * c);
    const auto width = (int) c;
    const juce::Rectangle<float> box ((float) left, (float) boxMargin, (float) width, (float) (getHeight() - 2 * boxMargin));

    const auto accent = findColour (StyleSheet::schemeAccentId);
    const auto text = findColour (StyleSheet::schemeTextId);
    const auto selected = isSelected (cell);
    // A matching length alone gives the idle look, an outline that fills under the mouse. The
    // trigger must be on as well for the dark accent box with its bright outline.
    const auto active = selected && triggerParam != nullptr && triggerParam->getUnitValue() != 0.0f;

    if (selected)
    {
        g.setColour (active ? accent.withBrightness (activeBoxBrightness) : text.withAlpha (idleBoxAlpha));

        if (isMouseOver() || active)
            g.fillRoundedRectangle (box, boxCorner);
        else
            g.drawRoundedRectangle (box, boxCorner, 1.0f);

        if (active)
        {
            g.setColour (accent.withBrightness (activeOutlineBrightness));
            g.drawRoundedRectangle (box, boxCorner, 1.0f);
        }
    }

    g.setColour (active ? accent : text);
    g.drawFittedText (labelFor (lengthOfCell (cell)), left, 0, width, getHeight(),
                      juce::Justification::centred, 1, 1.0f);
}
