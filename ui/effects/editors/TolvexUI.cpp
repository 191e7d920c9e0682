#include "ui/effects/editors/TolvexUI.h"

#include "effects/tolvex/TolvexProcessor.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    using P = TolvexProcessor::ParameterIndex;

    // Strip sliders, the gaps round the modulation column and the room the right side keeps.
    constexpr int stripSize = 15, columnGap = 4, chartRightInset = 19, waveBottomInset = 30;

    // The modulation column holds five knobs, the envelope row four sliders.
    constexpr int modulationKnobs = 5, envelopeSliders = 4;

    const juce::Colour triggerModeColour (0xff008000), trackModeColour (0xff0000ff);

    MidiParam* parameterOf (TolvexProcessor& p, int index)
    {
        return p.ObjectWithParamArray::getParameter (index);
    }
}

TolvexUI::TolvexUI (TolvexProcessor& processorToEdit)
    : processor (processorToEdit),
      envGraph (processorToEdit.follower, parameterOf (processorToEdit, P::thresholdIndex)),
      modeButton (parameterOf (processorToEdit, P::modeIndex))
{
    chart = std::make_unique<BrickWallChart> (processor.autoFilter);
    addAndMakeVisible (*chart);
    chart->showFilterTypeSelector();

    addAndMakeVisible (envGraph);
    addAndMakeVisible (modeButton);
    modeButton.setColour (juce::TextButton::buttonOnColourId, triggerModeColour);
    modeButton.setColour (juce::TextButton::buttonColourId, trackModeColour);
    modeButton.setTooltip ("Mode\nCause the envelope to track constantly, or trigger full ADSR on crossing threshold");

    adsrGraph = std::make_unique<ADSR_GenGraph> (processor.follower.generator);
    addAndMakeVisible (*adsrGraph);

    auto& lfo = processor.autoFilter.lfoEffect;
    waveGraph = std::make_unique<WaveGeneratorGraph> (&lfo.lfo);
    waveGraph->xParam = lfo.ObjectWithParamArray::getParameter (WaveGenProcessor::freqIndex);
    waveGraph->yParam = lfo.ObjectWithParamArray::getParameter (WaveGenProcessor::ampIndex);
    addAndMakeVisible (*waveGraph);
    waveGraph->refreshWaveform();
    waveGraph->waveformBox.setVisible (true);
    waveGraph->hideBoxWhileDragging = true;

    addParameterSliders (*this, processor, sliders);

    for (int i = P::mixModIndex; i <= P::lfoAmpModIndex; ++i)
        if (auto* knob = sliders[i])
            knob->alwaysKnob = true;

    labelSlider (sliders, P::attackIndex, "A");
    labelSlider (sliders, P::decayIndex, "D");
    labelSlider (sliders, P::sustainIndex, "S");
    labelSlider (sliders, P::releaseIndex, "R");

    // The chart's pad already drives the filter's "Freq" and "Res", whose value objects
    // "Base" and "Res" share.

    if (auto* mode = parameterOf (processor, P::modeIndex))
        mode->sendValueChangedMessageToListeners (mode->getUnitValue());

    setSize (defaultWidth, defaultHeight);
}

TolvexUI::~TolvexUI()
{
    removeChildComponent (&envGraph);
    waveGraph.reset();
    chart.reset();
    adsrGraph.reset();
}

void TolvexUI::resized()
{
    const auto w = getWidth(), h = getHeight();

    envGraph.setBounds (stripSize, 0, w / 3, 2 * h / 3);
    placeSlider (sliders, P::thresholdIndex, { 0, envGraph.getY(), stripSize, envGraph.getHeight() });

    const auto columnX = envGraph.getRight() + columnGap;
    const auto knobHeight = h / modulationKnobs;

    for (int k = 0; k < modulationKnobs; ++k)
        placeSlider (sliders, P::mixModIndex + k, { columnX, k * knobHeight, w / 6, knobHeight });

    modeButton.setBounds (0, envGraph.getBottom() + columnGap, envGraph.getWidth() + stripSize, stripSize);
    modeButton.toFront (false);

    adsrGraph->setBounds (0, modeButton.getBottom(), envGraph.getRight(), h - stripSize - modeButton.getBottom());

    const auto q = adsrGraph->getWidth() * 0.25;

    for (int k = 0; k < envelopeSliders; ++k)
        placeSlider (sliders, P::attackIndex + k, { (int) (k * q), adsrGraph->getBottom(), (int) q, stripSize });

    const auto resX = columnX + w / 6 + columnGap;
    placeSlider (sliders, P::resIndex, { resX, 0, stripSize, 2 * h / 3 - stripSize });

    const auto chartX = resX + stripSize;
    chart->setBounds (chartX, 0, w - chartX - chartRightInset, 2 * h / 3 - stripSize);
    placeSlider (sliders, P::baseIndex, { chart->getX(), chart->getBottom(), chart->getWidth(), stripSize });

    const auto waveY = chart->getBottom() + stripSize + columnGap;
    waveGraph->setBounds (chart->getX(), waveY, chart->getWidth(), h - waveY - waveBottomInset);
    placeSlider (sliders, P::lfoFreqIndex, { waveGraph->getX(), waveGraph->getBottom(), waveGraph->getWidth(), stripSize });
    placeSlider (sliders, P::lfoAmpIndex, { waveGraph->getX() - stripSize, waveGraph->getY(), stripSize, waveGraph->getHeight() });

    const auto halfWidth = waveGraph->getWidth() / 2;
    const auto lowRow = waveGraph->getBottom() + stripSize;
    placeSlider (sliders, P::skewIndex, { waveGraph->getX(), lowRow, halfWidth, stripSize });
    placeSlider (sliders, P::phaseIndex, { waveGraph->getX() + halfWidth, lowRow, halfWidth, stripSize });

    placeSlider (sliders, P::mixIndex, { w - stripSize, 0, stripSize, h });
}
