/*
 * Draws a graphic equaliser as a row of bars and turns mouse strokes across the panel into band
 * values. The bars only paint: their own mouse handlers are empty, and the panel listens to its
 * children, so presses and drags on a bar end up in setBandsFromMouse. That method finds the band
 * from the horizontal position, the value from the vertical one, and writes the parameter, which
 * the bars read back when they paint. The last band and value are kept between events to join up a
 * fast drag.
 */
#include "ui/effects/editors/GraphicEQUI.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"
#include "effects/graphic_eq/GraphicEQProcessor.h"
#include "ui/effects/graphs/PadEditing.h"

#include <cmath>

namespace
{
    // The bars and the spectrum fill the panel inside this border.
    constexpr int border = 4;

    // Bars narrower or lower than this draw nothing.
    constexpr int smallestBar = 10;

    // The column's fill and outline opacities, and the outline's saturation.
    constexpr juce::uint8 fillAlpha = 38, outlineAlpha = 178;
    constexpr float outlineSaturation = 0.5f;

    // Hue drift: across the panel, and with the value.
    constexpr float hueAcrossPanel = 0.15f, hueWithValue = 0.1f;
}

//==============================================================================
GraphicEQUI::EQSlider::EQSlider (MidiParam* parameter)
    : VL_Slider (parameter)
{
    hideNameLabel();
}

int GraphicEQUI::EQSlider::columnTop (float proportion, int height) noexcept
{
    // The upper limit of height − 2 leaves a line one pixel high at value 0: in a bar 142 high the
    // top is held at 140, and paint draws 142 − 140 − 1. At 0.25 the top is (int) (0.75 × 142) =
    // 106.
    const auto v = finiteProportion (proportion);
    return juce::jlimit (0, juce::jmax (0, height - 2), (int) ((1.0f - v) * (float) height));
}

void GraphicEQUI::EQSlider::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (w < smallestBar || h < smallestBar)
        return;

    hideNameLabel();

    const auto* parameter = getMidiParam();
    const auto v = parameter != nullptr ? finiteProportion (parameter->getProportion()) : 0.0f;
    const auto top = columnTop (v, h);

    const auto parentWidth = getParentComponent() != nullptr ? getParentWidth()
                                                             : ScreenGeometry::of (*this).displayArea.getWidth();
    // The hue offset grows with the bar's x position: halfway across the parent it is 0.075 of a
    // turn.
    const auto positionHue = (float) getX() * hueAcrossPanel / (float) juce::jmax (1, parentWidth);

    const auto base = findColour (StyleSheet::schemeOutlineId);
    // Brightness runs from 0.5 at value 0 to 1 at full value, so 0.25 gives 0.625.
    const auto c1 = juce::Colour::fromHSV (base.getHue(), base.getSaturation(), 0.5f + 0.5f * v, base.getFloatAlpha());
    const auto c2 = c1.withRotatedHue (hueWithValue * v + positionHue);

    const juce::Rectangle<float> column (1.0f, (float) top, (float) (w - 2), (float) (h - top - 1));
    // The opacity is a uint8 and so counts from 0 to 255: 38 is about 15 per cent. A float here
    // would be read as 0 to 1.
    g.setColour (c2.withAlpha (fillAlpha));
    g.fillRect (column);

    g.setColour (juce::Colour::fromHSV (c2.getHue(), outlineSaturation, c2.getBrightness(), 1.0f).withAlpha (outlineAlpha));
    g.drawRect (column, 1.0f);
}

//==============================================================================
GraphicEQUI::GraphicEQUI (GraphicEQProcessor& processorToEdit)
    : processor (processorToEdit),
      spectrumView (processorToEdit.analyser)
{
    // Every parameter gets a slider, even those ahead of the first band, so that slider and
    // parameter indices agree. The ones ahead are given no bounds in resized, stay at size zero
    // and draw nothing.
    for (int i = 0; i < processor.ObjectWithParamArray::getNumParameters(); ++i)
    {
        auto* slider = sliders.add (new EQSlider (processor.ObjectWithParamArray::getParameter (i)));
        addAndMakeVisible (slider);
        slider->hideNameLabel();
    }

    addAndMakeVisible (spectrumView);
    spectrumView.setFade (0.0f);

    // The flag extends the listening to nested children, without which a press on a bar would not
    // reach the panel.
    addMouseListener (this, true);
    setSize (defaultWidth, defaultHeight);
}

GraphicEQUI::~GraphicEQUI()
{
    removeMouseListener (this);
}

int GraphicEQUI::numBands() const noexcept
{
    return juce::jmax (0, processor.ObjectWithParamArray::getNumParameters() - GraphicEQProcessor::firstBandIndex);
}

void GraphicEQUI::resized()
{
    const auto inner = getLocalBounds().reduced (border);
    spectrumView.setBounds (inner);

    const auto n = numBands();

    if (n == 0)
        return;

    // The width stays fractional and each position is worked out from k, so rounding doesn't add
    // up along the row. With ten bands in 442 pixels a bar is 44.2 wide and the last starts at 397
    // + 4 = 401.
    const auto barWidth = (float) inner.getWidth() / (float) n;

    for (int k = 0; k < n; ++k)
        if (auto* slider = sliders[GraphicEQProcessor::firstBandIndex + k])
            slider->setBounds ((int) ((float) k * barWidth) + border, border, (int) barWidth, inner.getHeight());
}

void GraphicEQUI::paint (juce::Graphics& g)
{
    updateShiftedColours();

    // The box fills the panel; its rim's hue follows the panel's place in its parent.
    drawPanelBox (g, getLocalBounds().toFloat(), findColour (StyleSheet::schemeDeepBackgroundId), (float) getX());
}

//==============================================================================
int GraphicEQUI::bandAt (float x) const noexcept
{
    const auto n = numBands();
    const auto inner = getWidth() - 2 * border;

    if (n == 0 || inner <= 0)
        return -1;

    // With ten bands on a panel 450 wide, x = 100 gives 96 / 442 × 10 = 2.17, so band 2. The
    // limits catch positions outside the border.
    return juce::jlimit (0, n - 1, (int) ((x - (float) border) / (float) inner * (float) n));
}

void GraphicEQUI::setBandsFromMouse (const juce::MouseEvent& e, bool isDrag)
{
    // An event from a bar carries the bar's coordinates, so x is converted to the panel's before
    // the lookup.
    const auto band = bandAt (e.getEventRelativeTo (this).position.x);

    if (band < 0 || getHeight() <= 0)
        return;

    // The height is read where the event was delivered (a bar's top lies 4 pixels lower).
    const auto v = juce::jlimit (0.0f, 1.0f, 1.0f - e.position.y / (float) getHeight());

    // Only a drag is joined to the event before it; a press starts a new stroke wherever the last
    // one ended. From band 2 at 0.2 to band 5 at 0.8, the loop sets band 3 to 0.4 and band 4 to
    // 0.6, and band 5 follows below.
    if (isDrag && lastBand >= 0 && std::abs (band - lastBand) > 1)
    {
        const auto step = band > lastBand ? 1 : -1;
        const auto span = (float) std::abs (band - lastBand);

        for (int k = lastBand + step; k != band; k += step)
            setBand (k, juce::jmap ((float) std::abs (k - lastBand) / span, lastValue, v));
    }

    setBand (band, v);
    lastBand = band;
    lastValue = v;
}

void GraphicEQUI::setBand (int band, float proportion)
{
    if (auto* parameter = processor.ObjectWithParamArray::getParameter (GraphicEQProcessor::firstBandIndex + band))
        parameter->setNormalisedValue (proportion, true, 0.0);
}
