/*
 * Checks the style sheet's slider drawing: nothing for rotary sliders, its own range bar for
 * two-value sliders, and the framework's look for the single-value linear styles. Each test paints
 * a slider into an image by calling the draw method directly, with thumb positions given in
 * pixels, so the slider's own values play no part in them. The last test needs no expected pixels,
 * as it compares with a stock LookAndFeel_V4.
 */
#include "WidgetTestSupport.h"

namespace
{
    class StyleSheetSlidersTest  : public WidgetFixture
    {
    protected:
        juce::Image rangeBar (juce::Slider& slider)
        {
            return drawn (100, 20, [&] (juce::Graphics& g)
            {
                // The range runs from x = 20 to x = 80, with 50 as the current position.
                sheet.drawLinearSlider (g, 0, 0, 100, 20, 50.0f, 20.0f, 80.0f, juce::Slider::TwoValueHorizontal, slider);
            });
        }
    };

    TEST_F (StyleSheetSlidersTest, RotarySlidersDrawNothing)
    {
        juce::Slider rotary (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        rotary.setBounds (0, 0, 50, 50);

        EXPECT_TRUE (isBlank (drawn (50, 50, [&] (juce::Graphics& g)
        {
            sheet.drawRotarySlider (g, 0, 0, 50, 50, 0.5f, 1.0f, 5.0f, rotary);
        })));
    }

    TEST_F (StyleSheetSlidersTest, TwoValueSliderDrawsTheRangeBar)
    {
        juce::Slider range (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
        range.setBounds (0, 0, 100, 20);
        const auto text = sheet.findColour (StyleSheet::schemeTextId);

        const auto enabled = rangeBar (range);
        // Column 10 lies left of the range and shows the bare track at half alpha. Row 2 is empty
        // there but painted at x = 20, where the range begins.
        EXPECT_TRUE (near (enabled.getPixelAt (10, 10), sheet.findColour (StyleSheet::schemeDeepBackgroundId).withAlpha ((juce::uint8) 128), 3));
        EXPECT_EQ (enabled.getPixelAt (5, 2).getAlpha(), 0);
        EXPECT_TRUE (near (enabled.getPixelAt (20, 2), text.withAlpha ((juce::uint8) 128), 3));

        range.setEnabled (false);
        const auto disabled = rangeBar (range);
        // Disabling halves the brightness at the range's end and keeps its alpha, while the middle
        // of the bar turns fainter.
        EXPECT_TRUE (near (disabled.getPixelAt (20, 2), text.withMultipliedBrightness (0.5f).withAlpha ((juce::uint8) 128), 3));
        EXPECT_LT (disabled.getPixelAt (50, 10).getAlpha(), enabled.getPixelAt (50, 10).getAlpha());
    }

    TEST_F (StyleSheetSlidersTest, SingleValueLinearSlidersLookAsTheFrameworkDraws)
    {
        juce::LookAndFeel_V4 framework;

        // Copying these colours leaves the drawing itself as the only thing that can differ.
        for (auto id : { juce::Slider::backgroundColourId, juce::Slider::trackColourId, juce::Slider::thumbColourId })
            framework.setColour (id, sheet.findColour (id));

        for (auto style : { juce::Slider::LinearHorizontal, juce::Slider::LinearVertical, juce::Slider::LinearBar })
        {
            juce::Slider slider (style, juce::Slider::NoTextBox);
            slider.setBounds (0, 0, 120, 120);

            const auto drawWith = [&] (juce::LookAndFeel_V4& look)
            {
                // The slider looks up its colours through its current look, so it must be switched
                // along with the drawing one.
                slider.setLookAndFeel (&look);
                return drawn (120, 120, [&] (juce::Graphics& g)
                {
                    look.drawLinearSlider (g, 0, 0, 120, 120, 70.0f, 0.0f, 120.0f, style, slider);
                });
            };

            const auto ours = drawWith (sheet);
            const auto theirs = drawWith (framework);
            slider.setLookAndFeel (nullptr);

            // Two blank images would also be equal, so this keeps the comparison meaningful.
            EXPECT_FALSE (isBlank (ours)) << (int) style;
            EXPECT_TRUE (samePixels (ours, theirs)) << (int) style;
        }
    }
}
