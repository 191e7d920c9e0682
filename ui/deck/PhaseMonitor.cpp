#include "ui/deck/PhaseMonitor.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "deck/Turntable.h"

#include <cmath>

namespace
{
    // Phases closer than this share a bar position, so the strip shows no drift.
    constexpr float inPhaseTolerance = 0.01f;

    // Transport phases this close to 0 count as the bar's start.
    constexpr float barStartTolerance = 1.0e-8f;

    // The difference that draws no bar: half a bar, in the middle of the strip.
    constexpr float noDrift = 0.5f;

    // Hue turn per pixel of the strip's place and width, so strips side by side differ.
    constexpr float huePerPixel = 1.0f / 15000.0f;

    // Quarter marks need their 4-pixel margins above and below, and something between.
    constexpr int markMargin = 4;
}

PhaseMonitor::PhaseMonitor (Turntable& deckToWatch)
    : deck (deckToWatch)
{
    setOpaque (true);
    startTimer (repaintIntervalMs);
}

PhaseMonitor::~PhaseMonitor()
{
    stopTimer();
}

float PhaseMonitor::phaseDifference() const noexcept
{
    auto transport = deck.transportMeasureFraction();

    if (std::abs (transport) < barStartTolerance)
        transport = 0.0f;

    const auto own = deck.getMeasurePhase();
    const auto e = own > transport ? own - transport : own - transport + 1.0f;

    if (! std::isfinite (e) || e < inPhaseTolerance || e > 1.0f - inPhaseTolerance)
        return noDrift;

    return juce::jlimit (0.0f, 1.0f, e);
}

void PhaseMonitor::paint (juce::Graphics& g)
{
    updateShiftedColours();

    const auto w = getWidth(), h = getHeight();
    g.fillAll (findColour (StyleSheet::schemePanelId));

    const auto e = phaseDifference();
    const auto hue = (float) (w / 2 + getX()) * huePerPixel;

    if (e != noDrift)
    {
        const auto drift = e - noDrift;
        const auto end = findColour (StyleSheet::schemeTextId)
                             .withBrightness (0.45f - 0.2f * drift)
                             .withRotatedHue (5.0f * hue * drift);
        const auto start = withBrightnessTimes (end, 0.5f);
        const juce::Point<float> centre ((float) (w / 2), (float) (h / 2)), tip ((float) w * e, (float) (h / 2));

        g.setGradientFill (juce::ColourGradient (start, centre.x, 0.0f, end, tip.x, 0.0f, false));
        g.drawLine ({ centre, tip }, (float) (h / 2));
    }

    if (h - markMargin > markMargin)
    {
        g.setColour (findColour (StyleSheet::schemeRaisedId).withRotatedHue (hue));

        for (const auto x : { w / 4, w / 2, 3 * w / 4 })
            g.fillRect (x, markMargin, 1, h - 2 * markMargin);
    }

    drawInsetFrame (g, *this);
}
