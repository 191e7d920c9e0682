/*
 * Fades a coloured frame by timer: flash sets the level, each tick lowers it and repaints, and
 * paint turns it into opacity and a slight hue turn.
 */
#include "ui/widgets/HighlightAnimator.h"

namespace
{
    constexpr float cornerSize = 4.0f;

    // The frame's fill is this much fainter than its outline.
    constexpr float fillAlphaShare = 0.2f;

    // The hue turns this much with the level, and this much more across the frame.
    constexpr float hueTurnPerLevel = 0.02f, hueTurnAcross = 0.03f;
}

HighlightAnimator::HighlightAnimator()
{
    setVisible (true);
    // Clicks go through to the card beneath, although the overlay covers it and stays above its
    // other children.
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
}

HighlightAnimator::~HighlightAnimator()
{
    stopTimer();
}

void HighlightAnimator::flash (juce::Colour flashColour, float startLevel, int tickMs)
{
    colour = flashColour;
    level = startLevel;
    startTimer (tickMs);
}

void HighlightAnimator::timerCallback()
{
    level *= fadePerTick;

    // Multiplying alone would never reach zero, so this cut-off ends the timer; the repaint below
    // then erases the last faint frame.
    if (level <= endLevel)
    {
        level = 0.0f;
        stopTimer();
    }

    repaint();
}

void HighlightAnimator::paint (juce::Graphics& g)
{
    if (level <= 0.0f)
        return;

    // The limit keeps a start level above 1 from wrapping in eight bits. Level 0.4 gives alpha 102
    // and a fill alpha of 20.
    const auto alpha = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (level * 255.0f));
    const auto c = colour.withRotatedHue (hueTurnPerLevel * level).withAlpha (alpha);
    const auto frame = getLocalBounds().toFloat().reduced (2.0f);

    const auto fillAlpha = (juce::uint8) juce::jmin (255, juce::roundToInt (fillAlphaShare * (float) c.getAlpha()));
    g.setColour (c.withAlpha (fillAlpha));
    g.fillRoundedRectangle (frame, cornerSize);

    g.setGradientFill (juce::ColourGradient::horizontal (c, 0.0f, c.withRotatedHue (hueTurnAcross), (float) getWidth()));
    g.drawRoundedRectangle (frame, cornerSize, 1.0f);
}
