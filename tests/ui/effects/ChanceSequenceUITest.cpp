/*
 * Tests the step editor that edits and draws sixteen step chances: mouse input, the drawn bars,
 * the play head line, the colours of dark and light schemes, and saving. Input tests read the
 * chances back from the sequence, while drawing tests compare pixels or whole pictures of two
 * renders that differ in a single respect. The song position comes from a play head in shared
 * data, so the fixture sets it stopped at the start and clears it at the end.
 */
#include "effects/chance_gate/GaterProcessor.h"
#include "base/style/DrawingHelpers.h"
#include "effects/chance_sequence/ChanceSequence.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/graphs/ChanceSequenceUI.h"

namespace
{
    constexpr int width = 421, height = 150;

    /** A step editor of 421 × 150 on a sequence of its own, the song stopped at its start. */
    class ChanceSequenceUITest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            setSong (shared->playHead, 120.0, 4, 0.0, false);
            editor.setSize (width, height);
        }

        void TearDown() override
        {
            // The play head is shared, so a position left in it would reach whatever uses it next.
            shared->playHead.setPosition ({});
            InstalledStyleSheet::TearDown();
        }

        void press (juce::Point<float> at)
        {
            editor.mouseDown (mouseEventOn (editor, at, at));
        }

        /** The middle of column i's lower part, clear of the captions. */
        static juce::Point<int> inColumn (int i)
        {
            // The columns share the width less 8 pixels: 413 / 16 = 25.8125 each. For i = 5 the
            // middle is 129.06 + 5 + 12.91, cut to 146. A height of 20 above the bottom also lies
            // within low bars.
            const auto s = (width - 8.0f) / 16.0f;
            return { (int) (s * (float) i + 5.0f + s / 2.0f), height - 20 };
        }

        juce::SharedResourcePointer<MySharedData> shared;
        ChanceSequence sequence;
        ChanceSequenceUI editor { sequence };
    };
}

TEST_F (ChanceSequenceUITest, PressesAndDragsSetTheColumnUnderTheMouse)
{
    struct Case { float x, y; int step; float chance; };
    // A press sets 1 - y / height, held to 0 to 1, so y = 30 of 150 gives 0.8. The step is x * 16
    // / 421 without its fraction: 200 gives 7, and the right edge would give 16 but is held at 15.
    const Case cases[] {
        { (float) width, 0.0f, 15, 1.0f },                      // the right edge: the last step
        { 0.0f, (float) height, 0, 0.0f },                      // the left edge, at the bottom
        { 100.0f, -30.0f, 3, 1.0f },                            // above the top
        { 100.0f, height + 30.0f, 3, 0.0f },                    // below the bottom
        { 200.0f, 30.0f, 7, 0.8f },
    };

    for (const auto& c : cases)
    {
        // Reset to 0.5, which none of the cases expects, so a press without effect fails.
        sequence.setProbability (c.step, 0.5f);
        press ({ c.x, c.y });
        EXPECT_FLOAT_EQ (sequence.getProbability (c.step), c.chance) << c.x << ", " << c.y;
    }

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        sequence.setProbability (step, 0.5f);

    // One pixel beyond either side is ignored, unlike a press above or below, which is clamped.
    press ({ -1.0f, 10.0f });
    press ({ width + 1.0f, 10.0f });

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        EXPECT_FLOAT_EQ (sequence.getProbability (step), 0.5f) << step;

    // A drag across the editor, one event per 5 pixels, draws every column it crosses.
    const juce::Point<float> start { 0.0f, height * 0.9f };
    press (start);

    for (auto x = 0.0f; x <= (float) width; x += 5.0f)
        editor.mouseDrag (mouseEventOn (editor, { x, height * 0.1f }, start));

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        EXPECT_NEAR (sequence.getProbability (step), 0.9f, 1.0e-5f) << step;
}

TEST_F (ChanceSequenceUITest, DrawsNothingBelow80PixelsAndEverythingFrom80)
{
    editor.setSize (79, height);
    EXPECT_TRUE (isBlank (renderOf (editor)));

    editor.setSize (80, height);
    const auto image = renderOf (editor);
    EXPECT_FALSE (isBlank (image));
    // Full opacity in the middle shows that the background is painted, and not just a few lines
    // over nothing.
    EXPECT_EQ (image.getPixelAt (40, height / 2).getAlpha(), 255);
}

TEST_F (ChanceSequenceUITest, TheStepThatFiredIsDrawnInTheHighlightColour)
{
    // Full bars make sure that the sampled point lies on a bar in every column.
    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        sequence.setProbability (step, 1.0f);

    const auto accent = editor.findColour (StyleSheet::schemeAccentId);
    // Compares hue alone, so the shading of a bar does not matter.
    const auto hueDistance = [&] (juce::Colour c) { return std::abs (c.getHue() - accent.getHue()); };

    const auto none = renderOf (editor);
    sequence.setActiveStep (5);
    const auto fifth = renderOf (editor);

    for (int i = 0; i < ChanceSequence::numSteps; ++i)
    {
        const auto at = inColumn (i);
        EXPECT_GT (hueDistance (none.getPixelAt (at.x, at.y)), 0.02f) << i;

        if (i == 5)
            EXPECT_LT (hueDistance (fifth.getPixelAt (at.x, at.y)), 0.02f);
        else
            EXPECT_EQ (fifth.getPixelAt (at.x, at.y), none.getPixelAt (at.x, at.y)) << i;
    }
}

TEST_F (ChanceSequenceUITest, ThePlayHeadLineShowsThePlaceInTheBar)
{
    const auto accent = editor.findColour (StyleSheet::schemeAccentId);

    // Position 6 in bars of 4 beats is 2 beats into the second bar, so the line stands at 2 / 4 of
    // the width.
    setSong (shared->playHead, 120.0, 4, 6.0, true);
    const auto halfway = renderOf (editor);
    EXPECT_TRUE (near (halfway.getPixelAt (width / 2, height / 2), accent, 2));
    // Two pixels to the right the accent is gone, so what was found is a narrow line and not a
    // filled area.
    EXPECT_FALSE (near (halfway.getPixelAt (width / 2 + 2, height / 2), accent, 30));

    // Without a position the line stands where position 0 puts it: at the left edge.
    setSong (shared->playHead, 120.0, 4, 0.0, true);
    const auto atStart = renderOf (editor);
    shared->playHead.setPosition ({});
    EXPECT_TRUE (samePixels (renderOf (editor), atStart));
    // Guards the comparison above: if the line were never drawn, these two would be equal as well.
    EXPECT_FALSE (samePixels (atStart, halfway));
}

TEST_F (ChanceSequenceUITest, ALightSchemeBrightensTheBandsAndDarkensTheBars)
{
    sequence.setProbability (7, 1.0f);

    const auto brightnessAt = [&] (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getBrightness(); };
    // The bands change at each quarter of the width, here at 105, and are sampled 2 pixels to
    // either side. The raised step 7 lies around 185 to 211, away from both points.
    const auto bandEdge = width / 4;
    const auto bar = inColumn (7);

    const auto dark = renderOf (editor);
    // A white seed tint turns the scheme light, so the dark picture has to be taken before this.
    sheet.setColour (StyleSheet::schemeSeedTintId, juce::Colours::white);
    ASSERT_TRUE (isLightScheme());
    const auto light = renderOf (editor);

    EXPECT_NEAR (brightnessAt (dark, bandEdge + 2, height / 2), 0.25f, 0.02f);
    EXPECT_NEAR (brightnessAt (dark, bandEdge - 2, height / 2), 0.1f, 0.02f);
    EXPECT_NEAR (brightnessAt (light, bandEdge + 2, height / 2), 0.45f, 0.02f);
    EXPECT_NEAR (brightnessAt (light, bandEdge - 2, height / 2), 0.3f, 0.02f);

    // The bars' colour at 0.6 brightness, on a light scheme 0.3 (times the fill's shading).
    EXPECT_NEAR (brightnessAt (light, bar.x, bar.y) / brightnessAt (dark, bar.x, bar.y), 0.5f, 0.05f);
}

TEST_F (ChanceSequenceUITest, ChancesFromPresetsAreDrawnClampedAndKeptAsTheyAre)
{
    sequence.setProbability (2, 1.0f);
    sequence.setProbability (3, 0.0f);
    const auto inRange = renderOf (editor);

    // Out-of-range chances must look like 1 and 0, while the stored values stay untouched, as
    // drawing may not rewrite what a preset holds.
    sequence.setProbability (2, 1.7f);
    sequence.setProbability (3, -4.0f);
    EXPECT_TRUE (samePixels (renderOf (editor), inRange));
    EXPECT_FLOAT_EQ (sequence.getProbability (2), 1.7f);
    EXPECT_FLOAT_EQ (sequence.getProbability (3), -4.0f);

    // Far below the smallest drawn size, both painting and pressing must still get through without
    // a failure.
    editor.setSize (3, 2);
    renderOf (editor);
    press ({ 1.0f, 1.0f });
}

TEST_F (ChanceSequenceUITest, DrawnChancesSurviveSavingAndLoading)
{
    GaterProcessor gate, reloaded;
    ChanceSequenceUI drawn (gate.chances), loaded (reloaded.chances);

    for (auto* e : { &drawn, &loaded })
        e->setSize (width, height);

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
    {
        // Presses the middle of each step at a height that differs from step to step: step 5 gives
        // 185 % 150 = 35, a chance of about 0.77. Steps swapped while saving would therefore
        // change the picture.
        const juce::Point<float> at { (step + 0.5f) * width / 16.0f, (float) ((step * 37) % height) };
        drawn.mouseDown (mouseEventOn (drawn, at, at));
    }

    juce::ValueTree state ("Gater");
    gate.saveExtraState (state);
    EXPECT_TRUE (state.hasProperty ("prob0"));
    EXPECT_TRUE (state.hasProperty ("prob15"));
    reloaded.restoreExtraState (state);

    EXPECT_TRUE (samePixels (renderOf (loaded), renderOf (drawn)));
    // The fixture's own sequence was never drawn on, so this rules out that the two pictures match
    // merely because both show the initial chances.
    EXPECT_FALSE (samePixels (renderOf (loaded), renderOf (editor)));

    // Set only after the comparisons, since the highlighted step would make the two pictures
    // differ.
    gate.chances.setActiveStep (9);
    saveArtifact (drawn.createComponentSnapshot (drawn.getLocalBounds()), "ChanceSequenceUI");
}
