/*
 * Marks one play point or loop end of a clip as a line with a numbered flag, placed over the
 * parent component. updatePosition converts the value into a place within the visible stretch and
 * remembers that stretch; mouseDrag uses it to convert back, so a drag relies on an earlier
 * updatePosition. Values are shares of the clip from 0 to 1, and one below zero means that there
 * is no point to show.
 */
#include "ui/sampler/PositionIndicator.h"

#include "base/style/StyleSheet.h"
#include "sampler/SamplePlayer.h"

namespace
{
    // The numbered flag at the top of the line.
    constexpr float flagHeight = 12.0f;
    constexpr float flagFontHeight = 10.0f;
}

PositionIndicator::PositionIndicator (SamplePlayer& playerToMark, int pointIndex)
    : player (&playerToMark), index (pointIndex)
{
    setName ("PositionIndicator");
    setInterceptsMouseClicks (true, false);
}

PositionIndicator::~PositionIndicator() = default;

float PositionIndicator::getValue() const noexcept
{
    // Without the player there is no point to show: a value below zero hides the marker.
    if (player == nullptr)
        return -1.0f;

    if (mode == playPointMode)
        return player->playPoint (index);

    // Index 0 is the loop's start and 1 its end; other indices read as 0 in this mode, and
    // setValue ignores them.
    if (mode == loopPointMode && (index == 0 || index == 1))
        return (index == 0 ? player->loopStart : player->loopEnd).load();

    return 0.0f;
}

void PositionIndicator::setValue (float value) noexcept
{
    if (player == nullptr)
        return;

    if (mode == playPointMode)
        player->setPlayPoint (index, value);
    else if (mode == loopPointMode && (index == 0 || index == 1))
        (index == 0 ? player->loopStart : player->loopEnd).store (value);
}

void PositionIndicator::updatePosition (float viewStart, float viewLength)
{
    if (index < 0 || index >= SamplePlayer::numPlayPoints)
        return;

    shownStart = viewStart;
    shownLength = viewLength;

    // A lost player yields -1 and leaves through the test below, so the player can be used without
    // a check further down.
    const auto v = getValue();
    auto* parent = getParentComponent();

    // Written as a negated comparison, the length test rejects zero, which would be divided by,
    // and also NaN.
    if (v < 0.0f || parent == nullptr || ! (viewLength > 0.0f) || v < viewStart || v > viewStart + viewLength)
    {
        setVisible (false);
        return;
    }

    const auto width = parent->getWidth() - 2 * parentMargin;
    // For a view starting at 0.25 with length 0.5, the value 0.5 falls halfway across the width
    // inside the margins. Subtracting half the marker's width puts its centre line, not its left
    // edge, on that spot.
    const auto x = (int) ((float) width * ((v - viewStart) / viewLength) + (float) parentMargin - (float) markerWidth / 2.0f);
    const juce::Rectangle<int> bounds (x, verticalInset, markerWidth, parent->getHeight() - 2 * verticalInset);

    if (bounds != getBounds())
    {
        setBounds (bounds);
        repaint();
    }

    // A take in progress rewrites the clip under the points.
    setVisible (! player->recording.load());
}

//==============================================================================
bool PositionIndicator::keyPressed (const juce::KeyPress& key)
{
    const auto clears = key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey;

    // Returning false leaves the key for other components to handle.
    if (! clears || key.getModifiers().isAnyModifierKeyDown() || player == nullptr)
        return false;

    player->setPlayPoint (index, -1.0f);
    setVisible (false);
    return true;
}

void PositionIndicator::paint (juce::Graphics& g)
{
    const auto colour = findColour (mode == playPointMode ? StyleSheet::schemeYellowId : StyleSheet::schemeLightBlueId);
    const auto centre = (float) getWidth() / 2.0f;

    g.setColour (colour.withAlpha (hasKeyboardFocus (false) ? 1.0f : 0.7f));
    g.drawLine (centre, flagHeight, centre, (float) getHeight(), 1.5f);

    const juce::Rectangle<float> flag (0.0f, 0.0f, (float) getWidth(), flagHeight);
    g.fillRoundedRectangle (flag.reduced (2.0f, 0.0f), 2.0f);

    g.setColour (juce::Colours::black);
    g.setFont (flagFontHeight);
    // Counting starts at 1 for the user, so index 0 is labelled 1.
    g.drawText (juce::String (index + 1), flag, juce::Justification::centred, false);
}

void PositionIndicator::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
}

void PositionIndicator::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();

    // Guards the division below against a width of zero or less.
    if (parent == nullptr || parent->getWidth() <= 2 * parentMargin)
        return;

    // The line's place in the parent, as a share of the clip.
    const auto lineX = (float) (getX() + e.x);
    const auto share = (lineX - (float) parentMargin) / (float) (parent->getWidth() - 2 * parentMargin);
    // The reverse of updatePosition: with a view from 0.25 of length 0.5, a share of 0.5 gives
    // 0.5. The limits keep a drag beyond the parent's edge within the clip.
    setValue (juce::jlimit (0.0f, 1.0f, shownStart + shownLength * share));
    updatePosition (shownStart, shownLength);
}
