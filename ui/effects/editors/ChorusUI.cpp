/*
 * Shows a chorus effect's parameters under its LFO's wave graph and paints the current sweep over
 * that graph. The constructor makes the sliders and hands the graph its two pad parameters before
 * setting the size that triggers the layout. On painting, the effect's shown delay, modulation and
 * ring length go through markerX(), which turns an offset in samples into a pixel or into nothing.
 */
#include "ui/effects/editors/ChorusUI.h"

#include "effects/chorus/ChorusProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

#include <cmath>

namespace
{
    // The sliders stand this far into the graph's lower edge, so their labels meet it.
    constexpr int sliderOverlap = 4;

    // A bar moves 20 pixels per panel width of offset measured against the ring.
    constexpr double markerScale = 20.0;

    // The row of the four sliders that have a place ("Stereo" has none).
    constexpr int placedSliders = 4;

    const juce::Colour modulationMarkerColour (0xff9acd32), delayMarkerColour (0xffff0000);
}

ChorusUI::ChorusUI (ChorusProcessor& processorToEdit)
    : processor (processorToEdit),
      waveGraph (&processorToEdit.getLfo().lfo)
{
    addParameterSliders (*this, processor, sliders);

    auto& lfo = processor.getLfo();
    waveGraph.xParam = lfo.ObjectWithParamArray::getParameter (WaveGenProcessor::freqIndex);
    waveGraph.yParam = lfo.ObjectWithParamArray::getParameter (WaveGenProcessor::ampIndex);
    addAndMakeVisible (waveGraph);

    setSize (defaultWidth, defaultHeight);
}

ChorusUI::~ChorusUI()
{
    removeChildComponent (&waveGraph);
}

void ChorusUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    waveGraph.setBounds (0, 0, w, h / 2);

    // At 250 × 150 each slider is 62 wide and 71 high from y 71; the integer division leaves two
    // pixels free at the right.
    const auto q = w / placedSliders;
    const auto t = h / 2 - sliderOverlap;

    for (int k = 0; k < placedSliders; ++k)
        placeSlider (sliders, k, { k * q, t, q, t });

    for (auto* slider : sliders)
        slider->updateNameLabel();
}

std::optional<int> ChorusUI::markerX (int width, double offset, int ringLength) noexcept
{
    if (ringLength <= 0 || ! std::isfinite (offset))
        return {};

    // For a width of 250, a ring of 48000 and an offset of 480, the shift is 50 and the bar stands
    // at 175; -480 gives 75.
    const auto shift = std::trunc (markerScale * ((double) width / ringLength) * offset);

    // This also keeps the cast below within the range of int.
    if (std::abs (shift) > (double) width)
        return {};

    return width / 2 + (int) shift;
}

void ChorusUI::paintOverChildren (juce::Graphics& g)
{
    const auto delay = processor.getShownDelay();

    // Written as a negation so that NaN is turned away along with negative delays.
    if (! (delay >= 0.0))
        return;

    const auto w = getWidth();
    const auto ringLength = processor.getShownRingLength();
    const auto modulationX = markerX (w, processor.getShownModulation(), ringLength);
    const auto delayX = markerX (w, delay, ringLength);

    // The bars appear together or not at all, the white one included.
    if (! modulationX || ! delayX)
        return;

    g.setColour (juce::Colours::white);
    g.fillRect (w / 2, 0, 1, markerHeight);
    g.setColour (modulationMarkerColour);
    g.fillRect (*modulationX, 0, 1, markerHeight);
    g.setColour (delayMarkerColour);
    g.fillRect (*delayX, 0, 1, markerHeight);
}
