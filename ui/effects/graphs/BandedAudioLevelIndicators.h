#pragma once

#include "base/style/ColorShiftingComponent.h"

class MBandCompressorProcessor;

/**
    The multiband compressor's band display: one row per band, the high band on top. Each row
    shades the band's threshold region, from the threshold to the right edge, darkening sooner
    the higher the band's ratio, and a thick level line per band shows the band compressor's
    output level from -40 dB at x = 10 to 0 dB at W - 10, green turning red above half scale.

    A horizontal drag across a row sets that band's "Threshold" to the proportion of the width.
    It repaints every 50 ms; the levels are words the audio thread writes.
*/
class BandedAudioLevelIndicators  : public ColorShiftingComponent,
                                    public juce::Timer
{
public:
    explicit BandedAudioLevelIndicators (MBandCompressorProcessor& processorToShow);
    ~BandedAudioLevelIndicators() override;

    void timerCallback() override                       { repaint(); }
    void paint (juce::Graphics& g) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    /** The band a row shows (row 0 the high band, 2 the low band); -1 for any other row. */
    static int bandOfRow (int row) noexcept;

    /** Where a band level line ends on a display w wide: -40 dB at 10, 0 dB at w - 10, levels
        above 0 dB further right up to w; a level that is not finite or not positive reads
        -100 dB.
    */
    static float levelLineEnd (float level, int w) noexcept;

    /** The level line's colour: green up to half scale, then towards red, red at full scale. */
    static juce::Colour levelColour (float level) noexcept;

    static constexpr int tickIntervalMs = 50;
    static constexpr int rowTop = 5, rowPitch = 40, rowHeight = 30;

private:
    void drawThresholdRegion (juce::Graphics& g, int row);
    void drawLevelLine (juce::Graphics& g, int row);

    MBandCompressorProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandedAudioLevelIndicators)
};
