/*
 * Draws two-value sliders as a bar with the chosen range and a mark at either end, hands the other
 * linear styles to the framework, and paints nothing for rotary ones.
 */
#include "base/style/StyleSheet.h"

namespace
{
    constexpr float rangeCornerSize = 4.0f;
    constexpr float rangeEndThickness = 3.0f;
    constexpr juce::uint8 rangeTrackAlpha = 128;
    constexpr juce::uint8 disabledRangeAlpha = 64;
}

void StyleSheet::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                   float sliderPos, float minSliderPos, float maxSliderPos,
                                   juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The vertical two-value style takes the same branch: the framework passes its thumb
    // positions along the slider's own axis, and the bar is drawn with them as they come.
    if (style != juce::Slider::TwoValueHorizontal && style != juce::Slider::TwoValueVertical)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // The bar takes the middle half of the height: at y 0 and height 24 it runs from 6 to 18.
    const juce::Rectangle<float> track ((float) x, (float) (y + height / 4), (float) width, (float) (height / 2));
    g.setColour (slider.findColour (schemeDeepBackgroundId).withAlpha (rangeTrackAlpha));
    g.fillRoundedRectangle (track, rangeCornerSize);

    const auto textColour = slider.findColour (schemeTextId);
    const auto enabled = slider.isEnabled();
    const auto range = textColour.withAlpha (enabled ? rangeTrackAlpha : disabledRangeAlpha);
    // On a disabled slider the range fades to a quarter opaque, while the ends stay half opaque in
    // a darker colour and so remain distinct from it.
    const auto ends = enabled ? range : textColour.withMultipliedBrightness (0.5f).withAlpha (rangeTrackAlpha);

    g.setColour (range);
    g.fillRoundedRectangle (track.withX (minSliderPos).withWidth (maxSliderPos - minSliderPos), rangeCornerSize);

    // The end marks come after the range so that they lie over its rounded corners.
    g.setColour (ends);
    g.drawLine (minSliderPos, (float) y, minSliderPos, (float) (y + height), rangeEndThickness);
    g.drawLine (maxSliderPos, (float) y, maxSliderPos, (float) (y + height), rangeEndThickness);
}

// The empty body replaces the framework's own dial, so a rotary slider shows only what is painted
// elsewhere.
void StyleSheet::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}
