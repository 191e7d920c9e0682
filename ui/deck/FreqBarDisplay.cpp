/*
 * Draws a speed as a horizontal bar that grows from the centre, right above speed 1 and left below
 * it. The timer polls the parameter and asks for a repaint only when the value has changed.
 */
#include "ui/deck/FreqBarDisplay.h"

namespace
{
    constexpr float barThickness = 10.0f;

    // Each unit of speed turns the bar's hue this much.
    constexpr float huePerSpeed = 0.01f;
}

FreqBarDisplay::FreqBarDisplay (const MidiParam* speedParameter)
    : ViewTimer (this),
      speed (speedParameter)
{
    setInterceptsMouseClicks (false, false);
}

FreqBarDisplay::~FreqBarDisplay()
{
    stopTimer();
}

// The pieces meet at speeds 0 and 1, so the bar does not jump. Speed 1 gives 0, speed 2 gives 0.5,
// speed 0 gives -1 and speed -1 gives -1.5.
float FreqBarDisplay::barFactor (float v) noexcept
{
    if (v > 1.0f)
        return std::sqrt ((v - 1.0f) * 0.25f);

    if (v < 0.0f)
        return -1.0f - std::sqrt (std::abs (v) * 0.25f);

    return v - 1.0f;
}

void FreqBarDisplay::timerCallback()
{
    if (shownSpeed.changeTo (speed != nullptr ? speed->getUnitValue() : 0.0f))
        repaint();
}

void FreqBarDisplay::paint (juce::Graphics& g)
{
    if (speed == nullptr)
        return;

    const auto v = speed->getUnitValue();

    if (! std::isfinite (v))
        return;

    const auto w = getWidth();
    const auto centreX = (float) (w / 2);
    const auto centreY = (float) (getHeight() / 2);

    g.setColour (juce::Colours::darkgoldenrod.withRotatedHue (v * huePerSpeed));
    g.drawLine (centreX, centreY, centreX + (float) (w / 6) * barFactor (v), centreY, barThickness);
}
