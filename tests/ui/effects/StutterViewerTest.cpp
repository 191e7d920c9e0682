/*
 * Records into a GlitchProcessor and checks how a StutterViewer paints the recording, the window
 * between segmentStart and segmentEnd, and the write position. The processor's state links the
 * two: recording fills it, some tests then overwrite the window or the write position directly,
 * and a new render shows the result. Heights are read from the viewer's envelope after a render,
 * the rest from pixels.
 */
#include "effects/zidorid/GlitchProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/StutterViewer.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int measure = 96000;
    constexpr int width = 421, height = 46;

    /** A Radide Zidorid recording at 120 bpm in 4/4 on a 48 kHz device, and a viewer on it. */
    class StutterViewerTest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            savedRate = glitch.shared->deviceSetup.sampleRate;
            glitch.shared->deviceSetup.sampleRate = sampleRate;
            glitch.setPlayHead (&glitch.shared->playHead);
            glitch.prepareToPlay (sampleRate, blockSize);
            setSong (glitch.shared->playHead, 120.0, 4, 0.0, true);
            // The tests turn samples into columns with measure, so they mean nothing if the
            // processor counts another length. The check needs the rate and the song set above.
            ASSERT_EQ (glitch.shared->getSamplesPerMeasure(), measure);
            viewer.setSize (width, height);
        }

        void TearDown() override
        {
            glitch.shared->deviceSetup.sampleRate = savedRate;
            glitch.shared->playHead.setPosition ({});
            InstalledStyleSheet::TearDown();
        }

        /** Records blocks of signal (one value for both channels) at the song's place. */
        void record (const std::function<float (int)>& signal, int numSamples)
        {
            juce::MidiBuffer midi;

            // Lengths round up to whole blocks, and done carries on from call to call, so
            // successive recordings join up in the song.
            for (int end = done + numSamples; done < end; done += blockSize)
            {
                setSong (glitch.shared->playHead, 120.0, 4, done / 24000.0, true);
                juce::AudioBuffer<float> block (2, blockSize);

                for (int i = 0; i < blockSize; ++i)
                    for (int c = 0; c < 2; ++c)
                        block.setSample (c, i, signal (done + i));

                glitch.processBlock (block, midi);
            }
        }

        // A cycle takes about 203 samples and a column at width 421 covers about 228, so a column
        // holds a full cycle and the level stays nearly even across the viewer.
        static float sine (int t)       { return (float) std::sin (t * 0.031); }

        /** How far the envelope reaches above the centre line, as a share of the half height. */
        float envelopeReach()
        {
            // Rendering first makes the envelope match the current size and recording. With a half
            // height of 23, a top edge at y = 10 gives 13 / 23, about 0.565, and a flat line on
            // the centre gives 0.
            renderOf (viewer);
            return ((float) (viewer.getHeight() / 2) - viewer.getEnvelope().getBounds().getY()) / (float) (viewer.getHeight() / 2);
        }

        /** A window that leaves the whole measure clear. */
        void clearWindow()
        {
            glitch.segmentStart = 0;
            glitch.segmentEnd = measure;
        }

        GlitchProcessor glitch;
        // Built from glitch, so it must be declared after it; it is then also destroyed first.
        StutterViewer viewer { glitch };
        double savedRate = 0.0;
        int done = 0;
    };

    bool allPixelsAre (const juce::Image& image, juce::Colour colour)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != colour)
                    return false;

        return true;
    }
}

TEST_F (StutterViewerTest, TooSmallAViewerShowsOnlyItsBackground)
{
    record (sine, measure);
    const auto background = viewer.findColour (StyleSheet::schemeDeepBackgroundId);

    // Each size falls short in one direction only, by one pixel, so either limit alone must be
    // enough to leave the background bare.
    for (const auto size : { juce::Point<int> (49, 46), juce::Point<int> (421, 9) })
    {
        viewer.setSize (size.x, size.y);
        EXPECT_TRUE (allPixelsAre (renderOf (viewer), background)) << size.toString();
    }

    viewer.setSize (50, 10);
    EXPECT_FALSE (allPixelsAre (renderOf (viewer), background));
}

TEST_F (StutterViewerTest, AFullScaleSineReachesAbout57PercentOfTheHalfHeight)
{
    record (sine, measure + blockSize);
    EXPECT_NEAR (envelopeReach(), 0.567f, 0.03f);

    // Half as loud: 6 dB, a tenth of the half height lower (once a whole measure of it landed).
    record ([] (int t) { return 0.5f * sine (t); }, 2 * measure);
    EXPECT_NEAR (envelopeReach(), 0.5f, 0.03f);
}

TEST_F (StutterViewerTest, NothingRecordedClearedOrTooFewSamplesGiveAFlatEnvelope)
{
    EXPECT_FLOAT_EQ (envelopeReach(), 0.0f);

    record (sine, measure + blockSize);
    ASSERT_GT (envelopeReach(), 0.5f);

    // More columns than the measure has samples: no column gets a sample.
    viewer.setSize (measure + 10, height);
    EXPECT_FLOAT_EQ (envelopeReach(), 0.0f);
    // Back at the width where the envelope reached above 0.5, so the flat result below can only
    // come from the poisoned block.
    viewer.setSize (width, height);

    // A block that is not finite clears what was recorded.
    juce::AudioBuffer<float> poisoned (2, blockSize);
    poisoned.clear();
    poisoned.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    juce::MidiBuffer midi;
    glitch.processBlock (poisoned, midi);
    EXPECT_FLOAT_EQ (envelopeReach(), 0.0f);
}

TEST_F (StutterViewerTest, AWrappingWindowDarkensTheMiddleHalf)
{
    record (sine, measure + blockSize);
    clearWindow();
    const auto clear = renderOf (viewer);

    // With the start after the end, the window runs from 72000 to the end of the measure and on
    // from 0 to 24000. That leaves columns 105 to 315 or so outside it.
    glitch.segmentStart = measure * 3 / 4;
    glitch.segmentEnd = measure / 4;
    const auto wrapping = renderOf (viewer);

    // Columns 52 and 368 lie inside the window and must not change at all.
    for (const auto x : { width / 8, width * 7 / 8 })
        EXPECT_EQ (wrapping.getPixelAt (x, height / 2 - 3), clear.getPixelAt (x, height / 2 - 3)) << x;

    // Columns 157, 210 and 263 lie in the shaded middle. Row 20 is just above the centre line,
    // within the envelope, so there is a bright trace to darken.
    for (const auto x : { width * 3 / 8, width / 2, width * 5 / 8 })
        EXPECT_LT (wrapping.getPixelAt (x, height / 2 - 3).getBrightness(),
                   0.6f * clear.getPixelAt (x, height / 2 - 3).getBrightness()) << x;

    // Ends outside the measure draw no marks and shade nothing.
    glitch.segmentStart = -5;
    glitch.segmentEnd = 2 * measure;
    const auto outside = renderOf (viewer);
    EXPECT_EQ (outside.getPixelAt (width / 2, height / 2 - 3), clear.getPixelAt (width / 2, height / 2 - 3));
}

TEST_F (StutterViewerTest, TheWriteLineFollowsTheRecordingAndRestsAtTheLeftWithoutATempo)
{
    record (sine, measure / 2);
    clearWindow();
    const auto accent = viewer.findColour (StyleSheet::schemeAccentId);
    // 48000 samples round up to 48128, which puts the line at column 211, one off the middle;
    // hence the tolerance below.
    const auto lineX = (int) ((double) glitch.writePosition.get() / measure * width);
    ASSERT_NEAR (lineX, width / 2, 3);

    EXPECT_EQ (renderOf (viewer).getPixelAt (lineX, height / 2 + 8), accent);

    setSong (glitch.shared->playHead, 0.0, 4, 0.0, false);
    const auto stopped = renderOf (viewer);
    EXPECT_NE (stopped.getPixelAt (lineX, height / 2 + 8), accent);

    // Where a write position of 0 puts the line.
    setSong (glitch.shared->playHead, 120.0, 4, 0.0, false);
    // The tempo is back, so the position of 0 alone now has to put the line where the missing
    // tempo put it; the whole images are compared.
    glitch.writePosition = 0;
    EXPECT_TRUE (samePixels (renderOf (viewer), stopped));
}

TEST_F (StutterViewerTest, Screenshot)
{
    // 128000 samples are exactly 250 blocks and end a third into the second measure, near column
    // 140. The window set below covers about columns 105 to 157, so the write line falls inside
    // it.
    record ([] (int t) { return sine (t) * (float) std::fmod (t / 24000.0, 1.0); }, measure + measure / 3);
    glitch.segmentStart = measure / 4;
    glitch.segmentEnd = measure * 3 / 8;

    const auto shot = renderOf (viewer);
    saveArtifact (shot, "StutterViewer");
    EXPECT_FALSE (isBlank (shot));
}
