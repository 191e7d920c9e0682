/*
 * Draws a MIDI activity value as a stack of squares: a timer reads it through level() and asks for
 * a repaint, and paint() reads it again, so the drawing shows the value at paint time.
 */
#include "ui/widgets/MidiLevelIndicator.h"

namespace
{
    constexpr int fewestSegments = 4, mostSegments = 12;

    // Below this activity nothing changes enough to be worth a repaint.
    constexpr float quietLevel = 0.05f;
}

MidiLevelIndicator::MidiLevelIndicator (InternalPlugin* shownPlugin)
    : ViewTimer (this),
      plugin (shownPlugin)
{
    startTimer (repaintIntervalMs);
}

MidiLevelIndicator::~MidiLevelIndicator()
{
    stopTimer();
}

float MidiLevelIndicator::level() const noexcept
{
    const auto v = plugin != nullptr ? plugin->midiOutActivity.load() : 0.0f;
    return std::isfinite (v) ? v : 0.0f;
}

void MidiLevelIndicator::timerCallback()
{
    if (level() >= quietLevel)
        repaint();
}

int MidiLevelIndicator::numSegments (int width, int height) noexcept
{
    // A 20 x 100 column gives 5 segments, a 20 x 300 one 12 rather than 15; a width of 0 skips the
    // division.
    return juce::jlimit (fewestSegments, mostSegments, width > 0 ? height / width : mostSegments);
}

void MidiLevelIndicator::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto n = numSegments (w, h);
    const auto pitch = (float) h / (float) n;
    const auto v = level();

    for (int i = 0; i < n; ++i)
    {
        // Each segment covers 1/n of the range: with v = 0.6 and n = 4 the lower two get k = 1,
        // the third about 0.4 and the top one 0.
        const auto k = juce::jlimit (0.0f, 1.0f, (v - (float) i / (float) n) * (float) n);
        const auto yellow = juce::Colours::yellow;
        g.setColour (yellow.withBrightness (juce::jmin (1.0f, yellow.getBrightness() * k)));
        g.fillRect (juce::Rectangle<float> ((float) (w / 2) - pitch * 0.5f + 0.5f, (float) h - (float) (i + 1) * pitch + 0.5f,
                                            pitch - 1.0f, pitch - 1.0f));
    }
}
