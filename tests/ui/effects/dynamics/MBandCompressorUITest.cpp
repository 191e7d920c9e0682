/*
 * Tests the multiband compressor's panel and its three-row display, which draws threshold regions
 * and level lines and turns drags into thresholds. The fixture's processor is the shared state:
 * tests write levels and parameters into its band compressors, then render a display or send it
 * mouse events and read pixels or parameters back. Bands count from low to high, but rows run from
 * high at the top to low at the bottom, so row r shows band 2 - r. Levels and parameters must be
 * set before the render that is meant to show them.
 */
#include "effects/multiband_compressor/MBandCompressorProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/MBandCompressorUI.h"

#include <limits>

namespace
{
    using R = juce::Rectangle<int>;

    class MBandCompressorUITest  : public InstalledStyleSheet
    {
    protected:
        CompressorProcessor& band (int b)           { return processor.getBandCompressor (b); }
        MidiParam& threshold (int b)                { return band (b).getEffectParameter (CompressorProcessor::thresholdIndex); }
        MidiParam& ratio (int b)                    { return band (b).getEffectParameter (CompressorProcessor::ratioIndex); }

        // Writes the first channel's level directly, so a test needs no audio to get a known line.
        void setLevels (float low, float mid, float high)
        {
            band (0).channelOutputLevels[0] = low;
            band (1).channelOutputLevels[0] = mid;
            band (2).channelOutputLevels[0] = high;
        }

        /** A 260 × 120 display, as the panel places it. */
        std::unique_ptr<BandedAudioLevelIndicators> display()
        {
            auto meter = std::make_unique<BandedAudioLevelIndicators> (processor);
            meter->setSize (260, 120);
            // Keeps the timer from acting between a test's own steps.
            meter->stopTimer();
            return meter;
        }

        void drag (BandedAudioLevelIndicators& meter, float x, float y)
        {
            // The second point is where the button went down. Placing it 5 pixels to the left
            // makes the event a real movement, and mouseDrag is called without a mouseDown before
            // it.
            meter.mouseDrag (mouseEventOn (meter, { x, y }, { x - 5.0f, y }));
        }

        MBandCompressorProcessor processor;
    };

    // A sum of the 8-bit channels from 0 to 765, unlike JUCE's own getBrightness, which runs from
    // 0 to 1.
    int brightness (juce::Colour c)     { return c.getRed() + c.getGreen() + c.getBlue(); }
}

TEST_F (MBandCompressorUITest, LayoutAtTheFactorySizeLinesTheKnobsUpWithTheRows)
{
    setLevels (0.3f, 0.75f, 1.0f);
    MBandCompressorUI panel (processor);
    EXPECT_EQ (panel.getBounds(), R (0, 0, 400, 200));
    EXPECT_EQ (panel.getBandMeter().getBounds(), R (50, 20, 260, 120));

    // Each entry pairs a parameter index with the knob's bounds. The indices are not consecutive,
    // so position and index must not be mixed up.
    const std::pair<int, R> knobs[] { { 1, R (10, 20, 35, 35) }, { 2, R (10, 60, 35, 35) }, { 4, R (10, 100, 35, 35) } };

    for (int position = 0; position < 3; ++position)
    {
        EXPECT_EQ (panel.getKnob (position).getBounds(), knobs[position].second) << position;
        EXPECT_EQ (panel.getKnob (position).getMidiParam(), processor.ObjectWithParamArray::getParameter (knobs[position].first));
    }

    // Each knob's middle lies in its row of the display (rows at 5, 45 and 85, 30 high).
    for (int row = 0; row < 3; ++row)
    {
        // Subtracting the display's top gives its own coordinates. The top knob's middle is 20 +
        // 17 - 20 = 17, within 5 to 35; the others come to 57 and 97.
        const auto knobMiddle = panel.getKnob (row).getBounds().getCentreY() - panel.getBandMeter().getY();
        EXPECT_GE (knobMiddle, 5 + 40 * row) << row;
        EXPECT_LT (knobMiddle, 35 + 40 * row) << row;
    }

    saveArtifact (panel.createComponentSnapshot (panel.getLocalBounds()), "MBandCompressorUI");
}

TEST_F (MBandCompressorUITest, ThresholdRegionsFollowThresholdAndRatio)
{
    // With level 0 the level lines have no length, so they cannot cover the pixels compared below.
    setLevels (0.0f, 0.0f, 0.0f);
    auto meter = display();

    // High row: the whole row, black from the first pixel. Mid row: no region; its outline's
    // column lies just past the right edge, under the frame. Low row: from the middle, darkening towards the right.
    threshold (2).setNormalisedValue (0.0f, false, 0.0);
    ratio (2).setNormalisedValue (1.0f, false, 0.0);
    threshold (1).setNormalisedValue (1.0f, false, 0.0);
    threshold (0).setNormalisedValue (0.5f, false, 0.0);
    ratio (0).setNormalisedValue (0.0f, false, 0.0);

    const auto image = renderOf (*meter);
    const auto raised = meter->findColour (StyleSheet::schemeRaisedId);

    EXPECT_EQ (image.getPixelAt (2, 8), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (200, 8), juce::Colours::black);

    // The bare background blends from the raised colour at the left to the background colour at
    // the right, so the expected colour depends on x; at 130 it is half of each.
    const auto backgroundAt = [&] (int x) { return raised.interpolatedWith (meter->findColour (StyleSheet::schemeBackgroundId), (float) x / 260.0f); };
    // Allows a difference of 6 over the three channels together, for rounding in the gradient.
    EXPECT_LE (std::abs (brightness (image.getPixelAt (130, 48)) - brightness (backgroundAt (130))), 6);
    EXPECT_LE (std::abs (brightness (image.getPixelAt (257, 48)) - brightness (backgroundAt (257))), 6);
    EXPECT_EQ (image.getPixelAt (259, 48), meter->findColour (StyleSheet::schemeTextId));

    // The region starts at 0.5 * 260 = 130. Two pixels in, it has hardly darkened yet.
    EXPECT_LE (std::abs (brightness (image.getPixelAt (132, 88)) - brightness (raised)), 12);
    EXPECT_GT (brightness (image.getPixelAt (160, 88)), brightness (image.getPixelAt (240, 88)));

    // Thresholds that are not numbers draw as the range start.
    threshold (1).setNormalisedValue (std::numeric_limits<float>::quiet_NaN(), false, 0.0);
    // No pixel is compared here; the render just has to complete.
    renderOf (*meter);
}

TEST_F (MBandCompressorUITest, LevelLinesRunFromMinusFortyToZeroDecibels)
{
    EXPECT_FLOAT_EQ (BandedAudioLevelIndicators::levelLineEnd (1.0f, 260), 250.0f);
    // A level of 0.01 is 20 * log10 (0.01) = -40 dB, so the pixels from 10 to 250 span 40 dB, or 6
    // per decibel.
    EXPECT_FLOAT_EQ (BandedAudioLevelIndicators::levelLineEnd (0.01f, 260), 10.0f);
    EXPECT_GT (BandedAudioLevelIndicators::levelLineEnd (1.5f, 260), 250.0f);
    // 100 is +40 dB, far beyond the display, so the line stops at the full width.
    EXPECT_FLOAT_EQ (BandedAudioLevelIndicators::levelLineEnd (100.0f, 260), 260.0f);

    for (auto bad : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        EXPECT_FLOAT_EQ (BandedAudioLevelIndicators::levelLineEnd (bad, 260), 0.0f) << bad;

    // High band at 0.75: half-way to red. Mid band at 0.4: green again. Low band at 0 dB.
    setLevels (1.0f, 0.4f, 0.75f);
    auto meter = display();
    const auto image = renderOf (*meter);
    const juce::Colour green (0xff008000), red (0xffff0000);

    // The three colours fit a blend of 2 * (level - 0.5), held at 0 below: 0.75 gives 0.5, 1.0
    // gives 1 and 0.4 gives 0. The sampled y values are the middles of the rows.
    EXPECT_EQ (image.getPixelAt (5, 20), green.interpolatedWith (red, 0.5f));
    EXPECT_EQ (image.getPixelAt (5, 60), green);
    EXPECT_EQ (image.getPixelAt (5, 100), green.interpolatedWith (red, 1.0f));
    // These two pixels bracket the 0 dB line's end at 250.
    EXPECT_EQ (image.getPixelAt (247, 100), red);
    EXPECT_NE (image.getPixelAt (253, 100), red);
}

TEST_F (MBandCompressorUITest, ADragSetsTheThresholdOfTheRowsBandOnly)
{
    auto meter = display();
    // The starting values are kept because the next events must leave all three thresholds as they
    // were.
    const float start[] { threshold (0).getProportion(), threshold (1).getProportion(), threshold (2).getProportion() };

    // Outside the rows: below the bottom, more than one row above the top.
    drag (*meter, 130.0f, 125.0f);
    drag (*meter, 130.0f, -45.0f);

    // A click without movement.
    const auto click = mouseEventOn (*meter, { 65.0f, 10.0f }, { 65.0f, 10.0f });
    // The point lies in the high row at a quarter of the width, so a click taken for a drag would
    // set band 2 to 0.25.
    meter->mouseDown (click);
    meter->mouseUp (click);

    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (threshold (b).getProportion(), start[b]) << b;

    const struct { float y; int band; float x; } drags[] { { 10.0f, 2, 65.0f }, { 50.0f, 1, 130.0f }, { 90.0f, 0, 195.0f } };

    for (const auto& d : drags)
    {
        drag (*meter, d.x, d.y);
        // The threshold's proportion is x over the width: 65 / 260 = 0.25, 130 / 260 = 0.5 and 195
        // / 260 = 0.75.
        EXPECT_NEAR (threshold (d.band).getProportion(), d.x / 260.0f, 1.0e-4f) << d.band;
    }

    // Past the right edge the threshold stops at its range end; a display too low for rows
    // ignores drags.
    drag (*meter, 400.0f, 10.0f);
    EXPECT_EQ (threshold (2).getProportion(), 1.0f);

    // If this drag counted, the threshold would fall to 10 / 260, about 0.04, instead of staying
    // at 1.
    meter->setSize (260, 2);
    drag (*meter, 10.0f, 1.0f);
    EXPECT_EQ (threshold (2).getProportion(), 1.0f);

    meter->setSize (3, 3);
    renderOf (*meter);
}
