#include "ui/effects/editors/TremoloUI.h"

#include "effects/tremolo/TremoloProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    // The sliders' thickness and the gaps around the graph.
    constexpr int stripSize = 20, topRowGap = 5, sideGap = 5;
}

TremoloUI::TremoloUI (TremoloProcessor& processorToEdit)
    : waveGraph (&processorToEdit.lfoEffect.lfo)
{
    addParameterSliders (*this, processorToEdit, sliders);

    for (auto* slider : sliders)
        slider->updateNameLabel();

    auto& lfo = processorToEdit.lfoEffect;
    waveGraph.xParam = lfo.ObjectWithParamArray::getParameter (WaveGenProcessor::freqIndex);
    waveGraph.yParam = lfo.ObjectWithParamArray::getParameter (WaveGenProcessor::ampIndex);
    addAndMakeVisible (waveGraph);

    setSize (defaultWidth, defaultHeight);
    setTooltip ("Tremolo\nA tremolo makes the level pulse with the LFO, in time with the song.");
}

TremoloUI::~TremoloUI()
{
    removeChildComponent (&waveGraph);
}

void TremoloUI::resized()
{
    using P = TremoloProcessor::ParameterIndex;
    const auto w = getWidth(), h = getHeight();
    const auto half = w / 2;
    const auto top = stripSize + topRowGap;

    placeSlider (sliders, P::skewIndex, { stripSize, 0, half - stripSize - sideGap, stripSize });
    placeSlider (sliders, P::mixIndex, { half + stripSize + sideGap, 0, half - stripSize - sideGap, stripSize });
    placeSlider (sliders, P::depthIndex, { 0, top, stripSize, h - top - stripSize });

    waveGraph.setBounds (stripSize, top, w - stripSize - sideGap, h - top - stripSize);
    placeSlider (sliders, P::freqIndex, { waveGraph.getX(), waveGraph.getBottom(), waveGraph.getWidth(), stripSize });
}
