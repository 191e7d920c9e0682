#include "ui/effects/editors/SweptDelayUI.h"

#include "effects/base/SweptDelayEffect.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    // The sliders' thickness, and the gaps that keep the two pads apart and under the top row.
    constexpr int stripSize = 20, topRowGap = 5, padGap = 5, sliderGap = 10;
}

SweptDelayUI::SweptDelayUI (SweptDelayEffect& effect, MidiParam* waveX, MidiParam* waveY, int w, int h)
    : waveGraph (&effect.lfoEffect.lfo),
      goniometer (effect.scopeFifos[0], effect.scopeFifos[1])
{
    addParameterSliders (*this, effect, sliders);

    for (auto* slider : sliders)
        slider->updateNameLabel();

    waveGraph.xParam = waveX;
    waveGraph.yParam = waveY;
    addAndMakeVisible (waveGraph);

    addAndMakeVisible (goniometer);
    goniometer.setXYParameters (effect.ObjectWithParamArray::getParameter (feedbackIndex),
                                effect.ObjectWithParamArray::getParameter (spreadIndex));

    setSize (w, h);
}

SweptDelayUI::~SweptDelayUI()
{
    removeChildComponent (&goniometer);
    removeChildComponent (&waveGraph);
}

void SweptDelayUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto padHeight = h - stripSize - topRowGap - stripSize;
    const auto half = w / 2;

    placeSlider (sliders, warpIndex, { stripSize, 0, half - stripSize - padGap, stripSize });
    placeSlider (sliders, mixIndex, { half + stripSize + padGap, 0, half - stripSize - padGap, stripSize });

    const auto top = stripSize + topRowGap;
    placeSlider (sliders, depthIndex, { 0, top, stripSize, padHeight });

    waveGraph.setBounds (stripSize, top, half - stripSize - padGap, padHeight);
    placeSlider (sliders, freqIndex, { waveGraph.getX(), waveGraph.getBottom(), waveGraph.getWidth(), stripSize });

    const juce::Rectangle<int> spread (waveGraph.getRight() + sliderGap, top, stripSize, padHeight);
    placeSlider (sliders, spreadIndex, spread);

    goniometer.setBounds (spread.getRight(), top, w - spread.getRight(), padHeight);
    placeSlider (sliders, feedbackIndex, { goniometer.getX(), goniometer.getBottom(), goniometer.getWidth(), stripSize });
}
