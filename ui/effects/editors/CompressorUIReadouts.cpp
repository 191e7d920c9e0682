/*
 * Draws the compressor panel's small read-outs: a round lamp whose brightness follows an atomic
 * level, and a strip showing two levels in decibels. Each starts its 50 ms timer when built and
 * fetches its level again at every paint, so no level is stored between paints. Levels that are
 * not finite are replaced before drawing, by a dark lamp or by the -100 dB floor.
 */
#include "ui/effects/editors/CompressorUI.h"

#include "base/style/StyleSheet.h"

#include <cmath>

namespace
{
    constexpr int readoutIntervalMs = 50;

    // The lamp: the scheme's accent a third of the way to light green, lit by the level.
    const juce::Colour lampGreen { 0xff90ee90 };
    constexpr float lampGreenShare = 0.33f;
    constexpr float lampOutline = 1.2f;
    constexpr juce::uint8 outlineAlpha = 0x80;

    constexpr float readoutFontHeight = 8.0f;
    constexpr float silenceDb = -100.0f;
}

//==============================================================================
CompressorUI::ShaperLED::ShaperLED (const std::atomic<float>& levelToShow)
    : level (levelToShow)
{
    startTimer (readoutIntervalMs);
}

CompressorUI::ShaperLED::~ShaperLED()
{
    stopTimer();
}

juce::Colour CompressorUI::ShaperLED::colourAt (float value) const
{
    // NaN and both infinities count as 0, so a broken level darkens the lamp; 0.5 passes unchanged
    // and 1.7 is held at 1.
    const auto brightness = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    return findColour (StyleSheet::schemeAccentId).interpolatedWith (lampGreen, lampGreenShare).withBrightness (brightness);
}

void CompressorUI::ShaperLED::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (colourAt (level.load()));
    g.fillEllipse (0.0f, 0.0f, w, h);
    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (outlineAlpha));
    // The outline is inset by 1 because its 1.2-pixel stroke spreads 0.6 to either side and would
    // otherwise be clipped at the edge.
    g.drawEllipse (1.0f, 1.0f, w - 2.0f, h - 2.0f, lampOutline);
}

//==============================================================================
CompressorUI::RMSLabel::RMSLabel (const juce::String& name, AudioLevelIndicator::LevelReader left, AudioLevelIndicator::LevelReader right)
    : leftLevel (std::move (left)), rightLevel (std::move (right))
{
    setName (name);
    startTimer (readoutIntervalMs);
}

CompressorUI::RMSLabel::~RMSLabel()
{
    stopTimer();
}

juce::String CompressorUI::RMSLabel::formatLevel (float linear)
{
    // The test for a positive value keeps zero and negatives away from log10. 0.5 gives about
    // -6.0, while 0.000001 would give -120 and is held at -100.
    const auto db = std::isfinite (linear) && linear > 0.0f ? juce::jmax (silenceDb, 20.0f * std::log10 (linear)) : silenceDb;
    return juce::String (std::isfinite (db) ? db : silenceDb, 1);
}

void CompressorUI::RMSLabel::paint (juce::Graphics& g)
{
    // Quarters hold the name, left level, right level and unit. At 200 wide q is 50, and the field
    // behind the levels runs from 46 to 154.
    const auto w = getWidth(), h = getHeight(), q = w / 4;

    g.fillAll (findColour (StyleSheet::schemePanelId));
    g.setColour (findColour (StyleSheet::schemeBackgroundId));
    g.fillRect (q - 4, 0, 2 * q + 8, h);

    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), readoutFontHeight, juce::Font::plain));
    g.setColour (findColour (StyleSheet::schemeRaisedId));
    g.drawText (getName(), 4, 0, q, h, juce::Justification::centredLeft, true);

    // The divider stays 4 pixels clear of both edges, so it needs a height above 8.
    if (h - 4 > 4)
        g.fillRect (w / 2, 4, 1, h - 8);

    g.drawText ("dB", 3 * q, 0, q - 4, h, juce::Justification::centredRight, false);

    g.setColour (findColour (StyleSheet::schemeTextId));
    g.drawText (formatLevel (leftLevel()), q, 0, q, h, juce::Justification::centredLeft, true);
    g.drawText (formatLevel (rightLevel()), 2 * q, 0, q, h, juce::Justification::centredRight, true);
}
