/*
 * Paints each band's threshold, ratio and output level as a row and lets a drag set the threshold.
 * Painting and dragging share one mapping from rows to bands. Nothing is cached: each paint reads
 * the parameters and levels afresh, and draws the threshold regions first so that the level lines
 * lie on top.
 */
#include "ui/effects/graphs/BandedAudioLevelIndicators.h"

#include "base/style/StyleSheet.h"
#include "effects/multiband_compressor/MBandCompressorProcessor.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // The level scale's ends: -40 dB at the left margin, 0 dB at the right one.
    constexpr float scaleRangeDb = 40.0f, silentDb = -100.0f;
    constexpr int scaleMargin = 10;

    // The level lines are this thick, centred in their rows.
    constexpr float levelLineThickness = 15.0f;

    // Above this level the line turns from green towards red.
    constexpr float warningLevel = 0.5f;

    const juce::Colour safeColour (0xff008000), overColour (0xffff0000);

    constexpr int numRows = MBandCompressorProcessor::numBands;

    float finiteLevel (float level) noexcept
    {
        return std::isfinite (level) ? level : 0.0f;
    }
}

BandedAudioLevelIndicators::BandedAudioLevelIndicators (MBandCompressorProcessor& processorToShow)
    : processor (processorToShow)
{
    startTimer (tickIntervalMs);
}

BandedAudioLevelIndicators::~BandedAudioLevelIndicators()
{
    stopTimer();
}

int BandedAudioLevelIndicators::bandOfRow (int row) noexcept
{
    return row >= 0 && row < numRows ? numRows - 1 - row : -1;
}

float BandedAudioLevelIndicators::levelLineEnd (float level, int w) noexcept
{
    const auto l = finiteLevel (level);
    // Zero and negative levels are sorted out before the logarithm, which has no finite value for
    // them.
    const auto db = l > 0.0f ? juce::jmax (20.0f * std::log10 (l), silentDb) : silentDb;
    // On a display 220 wide a level of 0.1 is -20 dB and ends at 20 / 40 * 200 + 10 = 110. Silence
    // at -100 dB would end at -290; the clamp below makes that 0, so no line shows.
    const auto end = (db + scaleRangeDb) / scaleRangeDb * (float) (w - 2 * scaleMargin) + (float) scaleMargin;
    return juce::jlimit (0.0f, (float) juce::jmax (0, w), end);
}

juce::Colour BandedAudioLevelIndicators::levelColour (float level) noexcept
{
    const auto l = finiteLevel (level);
    // A level of 0.75 gives an even mix of green and red.
    return l > warningLevel ? safeColour.interpolatedWith (overColour, (l - warningLevel) * 2.0f) : safeColour;
}

void BandedAudioLevelIndicators::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto raised = findColour (StyleSheet::schemeRaisedId);

    g.setGradientFill (juce::ColourGradient (raised, 0.0f, 0.0f, findColour (StyleSheet::schemeBackgroundId), w, 0.0f, false));
    g.fillAll();

    for (int row = 0; row < numRows; ++row)
        drawThresholdRegion (g, row);

    for (int row = numRows; --row >= 0;)
        drawLevelLine (g, row);

    g.setColour (findColour (StyleSheet::schemeTextId));
    g.drawRect (0, 0, getWidth(), getHeight() - 1, 1);
}

void BandedAudioLevelIndicators::drawThresholdRegion (juce::Graphics& g, int row)
{
    auto& compressor = processor.getBandCompressor (bandOfRow (row));
    const auto t = finiteProportion (compressor.getEffectParameter (CompressorProcessor::thresholdIndex).getProportion());
    const auto r = finiteProportion (compressor.getEffectParameter (CompressorProcessor::ratioIndex).getProportion());

    const auto w = (float) getWidth();
    // The region's width: a threshold proportion of 0.7 on a display 200 wide gives 60, so the
    // region starts at x = 140, the same x at which a drag sets 0.7.
    const auto b = (1.0f - t) * w;
    const auto y = (float) (rowTop + row * rowPitch);
    const auto raised = findColour (StyleSheet::schemeRaisedId);

    // A higher ratio moves the gradient's black end towards the region's start.
    g.setGradientFill (juce::ColourGradient (raised, w - b, 0.0f, juce::Colours::black, w + 1.0f - r * b, 0.0f, false));
    g.fillRect (juce::Rectangle<float> (w - b, y, b, (float) rowHeight));

    g.setColour (raised);
    // The extra pixel pushes the frame's right side just outside the display, so the region looks
    // open there.
    g.drawRect (juce::Rectangle<float> (w - b, y, b + 1.0f, (float) rowHeight), 1.0f);
}

void BandedAudioLevelIndicators::drawLevelLine (juce::Graphics& g, int row)
{
    // Only the first channel's level is shown. It is loaded once, so the line's colour and length
    // come from the same value even if the audio thread writes in between.
    const auto level = processor.getBandCompressor (bandOfRow (row)).channelOutputLevels[0].load();
    const auto y = (float) (rowTop + row * rowPitch + rowHeight / 2);

    g.setColour (levelColour (level));
    g.drawLine (0.0f, y, levelLineEnd (level, getWidth()), y, levelLineThickness);
}

void BandedAudioLevelIndicators::mouseDrag (const juce::MouseEvent& e)
{
    // A display less than three pixels high has no rows to drag in.
    const auto rowSpan = getHeight() / numRows;

    if (rowSpan <= 0 || getWidth() <= 0)
        return;

    // A height of 120 gives rows of 40, so y = 85 falls in row 2, the low band. A drag may run out
    // below the display: y = 130 gives row 3, which has no band and is ignored.
    const auto band = bandOfRow (e.y / rowSpan);

    if (band < 0)
        return;

    auto& threshold = processor.getBandCompressor (band).getEffectParameter (CompressorProcessor::thresholdIndex);
    // The mouse can also leave sideways during a drag; the clamp then holds the threshold at 0 or
    // 1.
    setPadValue (threshold, juce::jlimit (0.0f, 1.0f, (float) e.x / (float) getWidth()));
}
