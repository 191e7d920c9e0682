/*
 * Draws a deck's recent speeds as a line with a shaded area between it and zero. The timer takes a
 * snapshot of the deck's speed history and keeps it only when it differs from the one held;
 * painting works from that kept copy alone, so it never reads the deck's history itself.
 */
#include "ui/deck/QL_FreqGraph.h"

#include "base/style/StyleSheet.h"
#include "deck/Turntable.h"

namespace
{
    // The graph always spans at least this much speed either way.
    constexpr float smallestExtent = 1.5f;

    constexpr float lineThickness = 1.1f;
    constexpr float lineHueTurn = -0.04f;
    constexpr float lineBrightness = 0.5f;
    constexpr juce::uint8 shadeAlpha = 128;

    // The area is shaded towards these fractions of the height, clear at the middle.
    constexpr float upperShade = 0.2f, lowerShade = 0.8f;
}

QL_FreqGraph::QL_FreqGraph (Turntable* shownDeck)
    : ViewTimer (this),
      deck (shownDeck)
{
    setInterceptsMouseClicks (false, false);
    startTimer (repaintIntervalMs);
}

QL_FreqGraph::~QL_FreqGraph()
{
    stopTimer();
}

// Works in units of samples and speed first, then stretches both paths to the view. The two lone
// points widen the bounds to at least ±1.5 without drawing a line: at height 90 that gives 30
// pixels per unit, so speed 0 lies at 45 and speed 1 at 15.
std::pair<juce::Path, juce::Path> QL_FreqGraph::buildPaths (const float* speeds, int count, int width, int height)
{
    juce::Path line;
    line.startNewSubPath (0.0f, -smallestExtent);
    line.startNewSubPath (0.0f, smallestExtent);

    for (int i = 0; i < count; ++i)
    {
        const juce::Point<float> p ((float) i, -speeds[i]);

        if (i == 0)
            line.startNewSubPath (p);
        else
            line.lineTo (p);
    }

    auto area = line;
    area.lineTo ((float) (count - 1), 0.0f);
    area.lineTo (0.0f, 0.0f);
    area.closeSubPath();

    // A single value spans no width: it keeps scale 1 so that its point stays finite.
    const auto bounds = line.getBounds();
    const auto xScale = bounds.getWidth() > 0.0f ? (float) width / bounds.getWidth() : 1.0f;
    const auto yScale = bounds.getHeight() > 0.0f ? (float) height / bounds.getHeight() : 1.0f;
    // Both paths take the scale of the line's bounds, so the area's edge stays on the line.
    const auto toGraph = juce::AffineTransform::translation (-bounds.getX(), -bounds.getY()).scaled (xScale, yScale);

    line.applyTransform (toGraph);
    area.applyTransform (toGraph);
    return { line, area };
}

void QL_FreqGraph::timerCallback()
{
    if (deck == nullptr)
        return;

    const auto count = deck->getSpeedHistory().snapshot (latest.data());

    // A changed count alone is enough to repaint, since only the first count values are compared.
    if (count == historyCount && std::equal (latest.begin(), latest.begin() + juce::jmax (0, count), history.begin()))
        return;

    history = latest;
    historyCount = count;
    repaint();
}

void QL_FreqGraph::paint (juce::Graphics& g)
{
    if (deck == nullptr)
        return;

    const auto count = historyCount;

    if (count <= 0)
        return;

    const auto h = (float) getHeight();
    const auto [line, area] = buildPaths (history.data(), count, getWidth(), getHeight());

    const auto base = findColour (StyleSheet::schemeRaisedId);
    const auto colour = base.withRotatedHue (lineHueTurn).withBrightness (lineBrightness);

    g.setColour (colour);
    g.strokePath (line, juce::PathStrokeType (lineThickness, juce::PathStrokeType::curved));

    const auto shade = colour.withAlpha (shadeAlpha);
    // Beyond its ends a gradient holds its end colours, so this pass shades only the upper half
    // and the next only the lower: at height 100 it is full down to 20 and clear from 50.
    g.setGradientFill (juce::ColourGradient (shade, 0.0f, upperShade * h, shade.withAlpha (0.0f), 0.0f, h * 0.5f, false));
    g.fillPath (area);
    g.setGradientFill (juce::ColourGradient (shade, 0.0f, lowerShade * h, shade.withAlpha (0.0f), 0.0f, h * 0.5f, false));
    g.fillPath (area);
}
